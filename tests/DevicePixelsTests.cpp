/*
 * Checks the cache of drawn device pixels. It holds one image for an exact device area, scale and
 * generation. A change to any of the three makes it stale, and so does forgetting it. Drawing it
 * through a fractional scale must put each kept pixel on exactly one screen pixel.
 */
#include "editor/DevicePixels.h"

#include "helpers/ImageComparison.h"

#include <gtest/gtest.h>

namespace
{
    /** An opaque image whose every pixel differs from its neighbours, so that any
        resampling or shift shows.
    */
    juce::Image patternImage (juce::Rectangle<int> area)
    {
        // The image is as large as the device area. It is not cleared, because the loop below sets
        // every pixel.
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 37), (juce::uint8) (y * 59), (juce::uint8) ((x ^ y) * 11)));

        return image;
    }
}

//==============================================================================
TEST (DevicePixels, KeptPixelsAreCurrentOnlyForTheAreaScaleAndGenerationTheyWereMadeFor)
{
    const juce::Rectangle<int> area (4, 7, 61, 31);

    DevicePixels pixels;
    EXPECT_FALSE (pixels.isCurrent (area, 1.5f, 3)) << "nothing kept yet";

    pixels.keep (DevicePixels::makeTransparentImage (area), area, 1.5f, 3);
    EXPECT_TRUE (pixels.isCurrent (area, 1.5f, 3));

    // Each row changes exactly one of the three keys, so each key must stale the image on its own.
    const struct { const char* change; juce::Rectangle<int> area; float scale; int generation; } changes[] = {
        { "moved on the device", area.translated (1, 0), 1.5f, 3 },
        { "resized",             area.withWidth (60),    1.5f, 3 },
        { "another scale",       area,                   2.0f, 3 },
        { "another generation",  area,                   1.5f, 4 },
    };

    for (const auto& c : changes)
        EXPECT_FALSE (pixels.isCurrent (c.area, c.scale, c.generation)) << c.change;

    pixels.forget();
    EXPECT_FALSE (pixels.isCurrent (area, 1.5f, 3)) << "forgotten";
}

TEST (DevicePixels, KeptPixelsAreCopiedOneToOneToTheirPlaceAtAFractionalScale)
{
    constexpr auto scale = 1.5f;
    juce::Component window;
    juce::Component child;
    window.setBounds (0, 0, 200, 100);
    window.addAndMakeVisible (child);
    child.setBounds (3, 5, 40, 20);

    const auto origin = DevicePixels::originInTopLevel (child);
    ASSERT_EQ (origin, juce::Point<int> (3, 5));

    // The child's origin falls between device pixels: its area grows to whole ones.
    const auto area = DevicePixels::deviceArea (child.getLocalBounds() + origin, scale);
    // Worked through: 3 × 1.5 = 4.5 and 5 × 1.5 = 7.5 round down to 4 and 7; the far edges, 43 ×
    // 1.5 = 64.5 and 25 × 1.5 = 37.5, round up to 65 and 38, giving 61 by 31.
    ASSERT_EQ (area, juce::Rectangle<int> (4, 7, 61, 31));

    DevicePixels pixels;
    const auto pattern = patternImage (area);
    pixels.keep (pattern, area, scale);

    juce::Image screen (juce::Image::ARGB, 300, 150, true, juce::SoftwareImageType());
    {
        juce::Graphics g (screen);
        // The same transforms a window's context applies on its way to the child. The child's
        // origin lands at 4.5, 7.5 on the screen image, between device pixels.
        g.addTransform (juce::AffineTransform::scale (scale));
        g.addTransform (juce::AffineTransform::translation (origin.toFloat()));
        pixels.draw (g, child);
    }

    // The comparison is exact, so the kept image must be copied unscaled onto the whole-pixel
    // area.
    EXPECT_TRUE (testing_helpers::sameImages (screen.getClippedImage (area), pattern));
    // The screen starts cleared to transparent, so any alpha just outside the area would mean the
    // draw spilled past it.
    EXPECT_EQ (screen.getPixelAt (area.getX() - 1, area.getY()).getAlpha(), 0) << "nothing drawn beside the area";
    EXPECT_EQ (screen.getPixelAt (area.getX(), area.getBottom()).getAlpha(), 0) << "nothing drawn below the area";
}

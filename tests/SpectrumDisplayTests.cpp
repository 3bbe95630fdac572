/*
 * Tests SpectrumDisplay, which draws a frame of levels as a filled curve with an outline, tinted
 * by its CardKind. Frames come in through setData as a pointer and a count; the display keeps the
 * values, exposed by getLevels, and paints from them. Renders are judged by pixel alpha, as rows
 * that are fully transparent or fully covered, or by matching an image drawn from plain levels.
 * The last test checks that a new frame of the same size allocates no memory after the first.
 */
#include "editor/SpectrumDisplay.h"

#include "helpers/AllocationCounter.h"
#include "helpers/ComponentRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    using testing_helpers::sameImages;

    // Frame length used by most tests; the points span the width whatever the count.
    constexpr int numLevels = 256;

    // A fresh display on each call, so the image depends only on the kind, the levels, the size
    // and the scale.
    juce::Image render (CardKind kind, const std::vector<float>& levels, int width = 190, int height = 43,
                        float scale = 1.0f)
    {
        SpectrumDisplay display (kind);
        display.setSize (width, height);
        display.setData (levels.data(), (int) levels.size());
        return testing_helpers::renderComponent (display, scale);
    }
    int alphaAt (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getAlpha();
    }

    // A row counts as transparent only if every pixel has alpha 0; a partly drawn row fails both
    // this and rowIsCovered.
    bool rowIsTransparent (const juce::Image& image, int y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (alphaAt (image, x, y) != 0)
                return false;

        return true;
    }

    bool rowIsCovered (const juce::Image& image, int y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (alphaAt (image, x, y) == 0)
                return false;

        return true;
    }
}

//==============================================================================
TEST (SpectrumDisplayDrawing, DrawsNothingBeforeTheFirstFrame)
{
    // Sizes down to 1 by 1 and render scales 1 and 2 check that a display with no frame draws
    // nothing at any size.
    for (const auto& size : { juce::Point<int> (190, 43), juce::Point<int> (1, 1), juce::Point<int> (400, 300) })
    {
        for (const auto scale : { 1.0f, 2.0f })
        {
            SpectrumDisplay display (CardKind::snap);
            display.setSize (size.x, size.y);
            EXPECT_TRUE (testing_helpers::isFullyTransparent (testing_helpers::renderComponent (display, scale)))
                << size.toString() << " at " << scale;
        }
    }
}

TEST (SpectrumDisplayDrawing, AnEmptyFrameDrawsNothing)
{
    const std::vector<float> levels (numLevels, 1.0f);

    SpectrumDisplay display (CardKind::vocal);
    display.setSize (190, 43);
    display.setData (levels.data(), numLevels);
    // A count of 0 after a full frame must clear it rather than keep the old levels.
    display.setData (levels.data(), 0);
    EXPECT_TRUE (testing_helpers::isFullyTransparent (testing_helpers::renderComponent (display)));

    // A null pointer with a positive count counts as an empty frame.
    display.setData (nullptr, 12);
    EXPECT_TRUE (display.getLevels().isEmpty());
    EXPECT_TRUE (testing_helpers::isFullyTransparent (testing_helpers::renderComponent (display)));

    // A negative count likewise draws nothing.
    display.setData (levels.data(), -3);
    EXPECT_TRUE (testing_helpers::isFullyTransparent (testing_helpers::renderComponent (display)));
}

TEST (SpectrumDisplayDrawing, FullLevelsFillTheWholeDisplayWithTheOutlineOnTop)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = render (CardKind::vocal, std::vector<float> (numLevels, 1.0f), 190, 43, scale);

        for (int y = 0; y < image.getHeight(); ++y)
            ASSERT_TRUE (rowIsCovered (image, y)) << "row " << y << " at " << scale;

        // Outline at the top, strongest fill below it, nearly transparent at the bottom.
        const auto middle = image.getWidth() / 2;
        // In the middle column, the outline in row 0 is above alpha 0x80, the middle row is below
        // 0x4c and the bottom row is at most 0x08, so the fill fades toward the bottom.
        EXPECT_GT (alphaAt (image, middle, 0), 0x80);
        EXPECT_LT (alphaAt (image, middle, image.getHeight() / 2), 0x4c);
        EXPECT_LE (alphaAt (image, middle, image.getHeight() - 1), 0x08);
        // Row 2 x scale + 1 lies just under the outline and must be stronger than the middle row.
        EXPECT_GT (alphaAt (image, middle, 2 * (int) scale + 1), alphaAt (image, middle, image.getHeight() / 2));
    }
}

TEST (SpectrumDisplayDrawing, ZeroLevelsLeaveOnlyTheOutlineAlongTheBottom)
{
    const auto image = render (CardKind::snap, std::vector<float> (numLevels, 0.0f));

    for (int y = 0; y < image.getHeight() - 1; ++y)
        ASSERT_TRUE (rowIsTransparent (image, y)) << "row " << y;

    // Zero levels put the curve on the last row, so only its outline is drawn, across the whole
    // width.
    EXPECT_TRUE (rowIsCovered (image, image.getHeight() - 1));
}

TEST (SpectrumDisplayDrawing, LevelsOutsideTheRangeAreDrawnClampedButKept)
{
    std::vector<float> mixed (numLevels), clamped (numLevels);

    for (int i = 0; i < numLevels; ++i)
    {
        // The levels cycle below 0, above 1, then inside the range; clamped holds the same values
        // limited to 0..1.
        mixed[(size_t) i] = i % 3 == 0 ? -0.5f : (i % 3 == 1 ? 1.7f : 0.25f);
        clamped[(size_t) i] = juce::jlimit (0.0f, 1.0f, mixed[(size_t) i]);
    }

    SpectrumDisplay display (CardKind::cut);
    display.setSize (190, 43);
    display.setData (mixed.data(), numLevels);

    ASSERT_EQ (display.getLevels().size(), numLevels);

    // getLevels returns the values as given, not clamped.
    for (int i = 0; i < numLevels; ++i)
        EXPECT_EQ (display.getLevels()[i], mixed[(size_t) i]);

    // The drawing must equal one made from the clamped values.
    EXPECT_TRUE (sameImages (testing_helpers::renderComponent (display), render (CardKind::cut, clamped)));
}

TEST (SpectrumDisplayDrawing, UndrawableLevelsCountAsZero)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    std::vector<float> odd (numLevels, 0.5f), plain (numLevels, 0.5f);
    // NaN and negative infinity must draw like 0, and positive infinity like 1, the top of the
    // range.
    odd[10] = nan;               plain[10] = 0.0f;
    odd[20] = infinity;          plain[20] = 1.0f;
    odd[30] = -infinity;         plain[30] = 0.0f;

    EXPECT_TRUE (sameImages (render (CardKind::vocal, odd), render (CardKind::vocal, plain)));
}

TEST (SpectrumDisplayDrawing, PointsSpanTheWidthFromEdgeToEdge)
{
    // Three levels: point 1 sits at half the width, so the falling edge from
    // (0, 0) to (45, 40) crosses the middle row at x = 22.5.
    const auto image = render (CardKind::vocal, { 1.0f, 0.0f, 0.0f }, 90, 40);
    // Pixels on either side of x 22.5 in row 20 show where the falling edge lies.
    EXPECT_GT (alphaAt (image, 20, 20), 0);
    EXPECT_EQ (alphaAt (image, 25, 20), 0);

    // The last point reaches the right edge: a ramp up to it fills the last column.
    std::vector<float> rising (numLevels, 0.0f);
    rising.back() = 1.0f;
    // With 256 levels over 200 pixels, the last point sits at x 199, so the final column is filled
    // at row 5 while column 197, before the steep rise, stays empty.
    const auto ramp = render (CardKind::vocal, rising, 200, 40);
    EXPECT_GT (alphaAt (ramp, 199, 5), 0);
    EXPECT_EQ (alphaAt (ramp, 197, 5), 0);
}

TEST (SpectrumDisplayDrawing, OneValueIsAFlatLineAcrossTheWidth)
{
    // A single level of 0.5 puts the line at row 20 of 40: rows 0 to 18 stay empty and rows 20 to
    // 39 are filled, with row 19 left unchecked.
    const auto image = render (CardKind::snap, { 0.5f }, 100, 40);

    for (int y = 0; y < 19; ++y)
        ASSERT_TRUE (rowIsTransparent (image, y)) << "row " << y;

    for (int y = 20; y < 40; ++y)
        ASSERT_TRUE (rowIsCovered (image, y)) << "row " << y;

    EXPECT_GT (alphaAt (image, 0, 20), 0x80) << "the outline starts at the left edge";
    EXPECT_GT (alphaAt (image, 99, 20), 0x80) << "and runs to the right edge";
}

TEST (SpectrumDisplayDrawing, TheCardKindChoosesTheColour)
{
    struct Case { CardKind kind; juce::uint32 colour; };

    // Values outside the three kinds are drawn gold too.
    const Case cases[] = {
        { CardKind::vocal, 0xffd4a017 }, { static_cast<CardKind> (7), 0xffd4a017 }, { static_cast<CardKind> (-1), 0xffd4a017 },
        { CardKind::snap, 0xff4ecf8c }, { CardKind::cut, 0xffe05555 },
    };

    for (const auto& c : cases)
    {
        // Full levels cover the display, so every sampled point lies in drawn area; each must be
        // within 6 of the kind's colour on each RGB channel.
        const auto image = render (c.kind, std::vector<float> (numLevels, 1.0f));
        const juce::Colour expected (c.colour);

        // Fill and outline share the colour, so every drawn pixel carries it.
        for (const auto& point : { juce::Point<int> (95, 0), juce::Point<int> (10, 5), juce::Point<int> (180, 15) })
        {
            const auto pixel = image.getPixelAt (point.x, point.y);
            EXPECT_NEAR (pixel.getRed(), expected.getRed(), 6) << "kind " << (int) c.kind << " at " << point.toString();
            EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 6) << "kind " << (int) c.kind << " at " << point.toString();
            EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 6) << "kind " << (int) c.kind << " at " << point.toString();
        }

        // The top-centre alpha must lie within 0x20 of a 0.6 and 0.4 mix of two alphas, where the
        // outline sits on the fill.
        EXPECT_NEAR (image.getPixelAt (95, 0).getAlpha(), 0xd9 * 0.6 + 0x4c * 0.4, 0x20);
    }
}

//==============================================================================
TEST (SpectrumDisplayData, ANewFrameReplacesTheOldOneEntirely)
{
    const std::vector<float> full (numLevels, 1.0f);
    const std::vector<float> small { 0.0f, 0.5f, 0.25f };

    SpectrumDisplay display (CardKind::vocal);
    display.setSize (190, 43);
    display.setData (full.data(), numLevels);
    // A smaller frame after a full one cuts the levels to 3 and draws as if it were the only
    // frame.
    display.setData (small.data(), (int) small.size());

    ASSERT_EQ (display.getLevels().size(), 3);
    EXPECT_EQ (display.getLevels()[1], 0.5f);
    EXPECT_TRUE (sameImages (testing_helpers::renderComponent (display), render (CardKind::vocal, small)));
}

TEST (SpectrumDisplayData, EqualSizedFramesAllocateNothingAfterTheFirst)
{
    std::vector<float> levels (numLevels, 0.3f);

    SpectrumDisplay display (CardKind::vocal);
    display.setSize (190, 43);
    display.setData (levels.data(), numLevels);

    // Counting starts after the first frame, so storing the initial levels is not counted; the ten
    // same-size frames after it must allocate nothing.
    const AllocationCounter counter;

    for (int frame = 0; frame < 10; ++frame)
    {
        levels[(size_t) frame] = 0.9f;
        display.setData (levels.data(), numLevels);
    }

    EXPECT_EQ (counter.getCount(), 0u);
    // levels[9] was changed before the last frame, showing that the stored values were replaced.
    EXPECT_EQ (display.getLevels()[9], 0.9f);
}

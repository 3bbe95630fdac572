#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace testing_helpers
{
    enum class Channels { argb, rgb };

    /** True when every channel of the two colours (or only red, green and blue) is
        within the tolerance.
    */
    inline bool coloursNear (juce::Colour a, juce::Colour b, int tolerance, Channels channels = Channels::argb)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance
            && (channels == Channels::rgb || std::abs (a.getAlpha() - b.getAlpha()) <= tolerance);
    }

    /** The smallest rectangle holding every pixel where two images of one size differ. */
    inline juce::Rectangle<int> areaOfDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
        juce::Rectangle<int> area;

        for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
            for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
                if (pixelsA.getPixelColour (x, y) != pixelsB.getPixelColour (x, y))
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

        return area;
    }

    /** True when the two images have the same size and the same pixels. */
    inline bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        return a.getBounds() == b.getBounds() && areaOfDifference (a, b).isEmpty();
    }

    /** The largest difference of any channel of any pixel outside the ignored area; -1 when
        the sizes differ.
    */
    inline int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> ignored = {})
    {
        if (a.getBounds() != b.getBounds())
            return -1;

        const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
        auto largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                if (ignored.contains (x, y))
                    continue;

                const auto ca = pixelsA.getPixelColour (x, y);
                const auto cb = pixelsB.getPixelColour (x, y);
                largest = juce::jmax (largest, std::abs (ca.getRed() - cb.getRed()), std::abs (ca.getGreen() - cb.getGreen()),
                                      std::abs (ca.getBlue() - cb.getBlue()));
                largest = juce::jmax (largest, std::abs (ca.getAlpha() - cb.getAlpha()));
            }
        }

        return largest;
    }

    /** True when some pixel of the area is within the tolerance of the colour. */
    inline bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (coloursNear (image.getPixelAt (x, y), colour, tolerance))
                    return true;

        return false;
    }

    /** True when every pixel of the image is fully transparent. */
    inline bool isFullyTransparent (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (pixels.getPixelColour (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    /** The brightest pixel of an area: in text over a dark background, a pixel fully
        covered by a glyph, that is the text's own colour.
    */
    inline juce::Colour brightestPixel (const juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Colour brightest;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > brightest.getPerceivedBrightness())
                    brightest = image.getPixelAt (x, y);

        return brightest;
    }
}

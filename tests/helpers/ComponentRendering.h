#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_helpers
{
    /** Paints a component (and its children) into an ARGB image with JUCE's software
        renderer, at the given scale, over a transparent background.
    */
    inline juce::Image renderComponent (juce::Component& component, float scale = 1.0f)
    {
        const auto width = juce::roundToInt ((float) component.getWidth() * scale);
        const auto height = juce::roundToInt ((float) component.getHeight() * scale);
        juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    /** Writes an image as PNG, creating the folder; returns false when it can't. */
    inline bool savePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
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

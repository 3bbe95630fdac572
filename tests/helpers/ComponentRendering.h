#pragma once

#include "ImageComparison.h"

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

    /** Where editor tests leave pictures to look at, beside the test program. */
    inline juce::File renderFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getChildFile ("editor-renders");
    }
}

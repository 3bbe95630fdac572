#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Writes an image as an 8-bit, non-interlaced PNG with one image-data chunk:
    truecolour (type 2) for an RGB image, truecolour with alpha (type 6) for an
    ARGB one. The embedded images are checked for exactly that layout, which
    JUCE's own writer doesn't promise.
*/
class PngFile final
{
public:
    /** Returns false, with the reason on stderr, when the file can't be written. */
    static bool write (const juce::Image& image, const juce::File& file);

private:
    PngFile() = delete;
};

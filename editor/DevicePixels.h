#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Pixels kept as the window's device pixels, with what they were made for: the area
    they cover on the device, the pixel scale and the generation of whatever they show.
    Copied back one to one, at any display scale, where JUCE would resample an image
    kept in logical pixels on every paint.

    The kept child components, the skin and the result panel all keep their pixels
    this way, and make them anew on the same test.
*/
class DevicePixels final
{
public:
    //==============================================================================
    DevicePixels() = default;

    /** True when pixels are kept for this area, pixel scale and generation. */
    bool isCurrent (juce::Rectangle<int> wantedArea, float wantedScale, int wantedGeneration = 0) const noexcept;

    /** Keeps an image made for this area, pixel scale and generation, and returns it to
        be drawn into.
    */
    juce::Image& keep (juce::Image newImage, juce::Rectangle<int> newArea, float newScale, int newGeneration = 0);

    /** Drops the kept pixels: they are made anew before they are drawn next. */
    void forget();

    const juce::Image& getImage() const noexcept       { return image; }

    /** Where the kept pixels lie, in device pixels of the top-level window. */
    juce::Rectangle<int> getArea() const noexcept      { return area; }

    /** From logical pixels whose origin lies at this point of the top-level window into
        the kept image, at the kept pixel scale or at the scales given.
    */
    juce::AffineTransform fromLogical (juce::Point<int> origin) const noexcept;
    juce::AffineTransform fromLogical (juce::Point<int> origin, float scaleX, float scaleY) const noexcept;

    /** Copies the kept pixels one to one to their place, from a context whose origin is
        the given component's.
    */
    void draw (juce::Graphics& g, const juce::Component& component) const;

    //==============================================================================
    /** Where a component's origin lies in its top-level window, whose own origin sits on
        a device pixel.
    */
    static juce::Point<int> originInTopLevel (const juce::Component& component);

    /** The device pixels that an area given in logical pixels covers at a pixel scale. */
    static juce::Rectangle<int> deviceArea (juce::Rectangle<int> logicalArea, float pixelScale);

    /** A transparent image of device pixels. Transparent rather than opaque: what is kept
        may not cover every pixel fully, and must blend with what lies beneath it exactly
        as if drawn there.
    */
    static juce::Image makeTransparentImage (juce::Rectangle<int> imageArea);

private:
    //==============================================================================
    juce::Image image;
    juce::Rectangle<int> area;
    float scale = 0.0f;
    int generation = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicePixels)
};

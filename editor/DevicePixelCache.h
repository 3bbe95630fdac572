#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Keeps a child component's pixels between paints, like JUCE's own buffering, but
    as the window's device pixels, so that they are copied back one to one: at a
    fractional display scale JUCE resamples its kept image on every paint, which
    costs more than drawing the child again.

    The static helpers place device-pixel images for the skin and the result panel
    the same way.
*/
class DevicePixelCache final : public juce::CachedComponentImage
{
public:
    //==============================================================================
    explicit DevicePixelCache (juce::Component& componentToKeep);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    //==============================================================================
    /** Where a component's origin lies in its top-level window, whose own origin sits on
        a device pixel.
    */
    static juce::Point<int> originInTopLevel (const juce::Component& component);

    /** The device pixels that an area given in logical pixels covers at a pixel scale. */
    static juce::Rectangle<int> deviceArea (juce::Rectangle<int> area, float pixelScale);

    /** A transparent image of device pixels. Transparent rather than opaque: what is kept
        may not cover every pixel fully, and must blend with what lies beneath it exactly
        as if drawn there.
    */
    static juce::Image makeDeviceImage (juce::Rectangle<int> deviceArea);

    /** Copies an image of device pixels one to one to a place given in device pixels of
        the top-level window, from a context whose origin is the given component's: no
        resampling at any display scale.
    */
    static void drawDevicePixels (juce::Graphics& g, const juce::Component& component, const juce::Image& image,
                                  juce::Point<int> devicePosition, float pixelScale);

private:
    //==============================================================================
    juce::Component& owner;
    juce::Image image;
    juce::Rectangle<int> imageArea;     // in the window's device pixels
    float imageScale = 0.0f;
    bool valid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicePixelCache)
};

#pragma once

#include "editor/DevicePixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Keeps a child component's pixels between paints, like JUCE's own buffering, but
    as the window's device pixels, so that they are copied back one to one: at a
    fractional display scale JUCE resamples its kept image on every paint, which
    costs more than drawing the child again.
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

private:
    //==============================================================================
    juce::Component& owner;
    DevicePixels pixels;
    int generation = 0;     // one more on each repaint of the owner: pixels kept before are stale

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicePixelCache)
};

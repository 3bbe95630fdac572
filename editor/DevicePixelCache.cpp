#include "editor/DevicePixelCache.h"

DevicePixelCache::DevicePixelCache (juce::Component& componentToKeep)
    : owner (componentToKeep)
{
}

bool DevicePixelCache::invalidateAll()
{
    ++generation;
    return true;
}

bool DevicePixelCache::invalidate (const juce::Rectangle<int>&)
{
    ++generation;
    return true;
}

void DevicePixelCache::releaseResources()
{
    pixels.forget();
}

void DevicePixelCache::paint (juce::Graphics& g)
{
    // The window's origin sits on a device pixel; the child's may not.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto origin = DevicePixels::originInTopLevel (owner);
    const auto area = DevicePixels::deviceArea (owner.getLocalBounds() + origin, pixelScale);

    if (! pixels.isCurrent (area, pixelScale, generation))
    {
        juce::Graphics kept (pixels.keep (DevicePixels::makeTransparentImage (area), area, pixelScale, generation));
        kept.addTransform (pixels.fromLogical (origin));
        owner.paintEntireComponent (kept, true);
    }

    // As JUCE draws its own kept images: at the component's alpha.
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    pixels.draw (g, owner);
}

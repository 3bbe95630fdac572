#include "editor/DevicePixelCache.h"

DevicePixelCache::DevicePixelCache (juce::Component& componentToKeep)
    : owner (componentToKeep)
{
}

bool DevicePixelCache::invalidateAll()
{
    valid = false;
    return true;
}

bool DevicePixelCache::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void DevicePixelCache::releaseResources()
{
    image = {};
    valid = false;
}

void DevicePixelCache::paint (juce::Graphics& g)
{
    // The window's origin sits on a device pixel; the child's may not.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto origin = originInTopLevel (owner);
    const auto area = deviceArea (owner.getLocalBounds() + origin, pixelScale);

    if (! valid || image.isNull() || pixelScale != imageScale || area != imageArea)
    {
        image = makeDeviceImage (area);
        imageArea = area;
        imageScale = pixelScale;
        valid = true;

        juce::Graphics kept (image);
        kept.addTransform (juce::AffineTransform::translation (origin.toFloat()).scaled (pixelScale)
                                                                               .translated ((float) -area.getX(), (float) -area.getY()));
        owner.paintEntireComponent (kept, true);
    }

    // As JUCE draws its own kept images: at the component's alpha.
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    drawDevicePixels (g, owner, image, area.getPosition(), pixelScale);
}

//==============================================================================
juce::Point<int> DevicePixelCache::originInTopLevel (const juce::Component& component)
{
    return component.getTopLevelComponent()->getLocalPoint (&component, juce::Point<int>());
}

juce::Rectangle<int> DevicePixelCache::deviceArea (juce::Rectangle<int> area, float pixelScale)
{
    if (pixelScale == 1.0f)
        return area;

    return (area.toFloat() * pixelScale).getSmallestIntegerContainer();
}

juce::Image DevicePixelCache::makeDeviceImage (juce::Rectangle<int> area)
{
    return juce::Image (juce::Image::ARGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()),
                        true, juce::SoftwareImageType());
}

void DevicePixelCache::drawDevicePixels (juce::Graphics& g, const juce::Component& component, const juce::Image& image,
                                         juce::Point<int> devicePosition, float pixelScale)
{
    // Back to the top-level window's origin, then to device pixels: the scale and its
    // inverse multiply to exactly one, so the renderer copies the image instead of
    // resampling it.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / pixelScale)
                        .translated ((-originInTopLevel (component)).toFloat()));
    g.drawImageAt (image, devicePosition.x, devicePosition.y);
}

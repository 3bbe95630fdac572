/*
 * Keeps one image in device pixels together with the area, pixel scale and generation it was drawn
 * for. A caller checks isCurrent with the values of this paint. On a mismatch it makes an image
 * with makeTransparentImage for the deviceArea, stores it with keep, draws into it through
 * fromLogical, and later copies it back with draw.
 */
#include "editor/DevicePixels.h"

bool DevicePixels::isCurrent (juce::Rectangle<int> wantedArea, float wantedScale, int wantedGeneration) const noexcept
{
    // Every value must match exactly, the float scale included. After forget the image is invalid,
    // so the next check fails whatever the other values are.
    return image.isValid() && wantedArea == area && wantedScale == scale && wantedGeneration == generation;
}

juce::Image& DevicePixels::keep (juce::Image newImage, juce::Rectangle<int> newArea, float newScale, int newGeneration)
{
    image = std::move (newImage);
    area = newArea;
    scale = newScale;
    generation = newGeneration;
    // Returns the stored member rather than the argument, so a Graphics built on it paints into
    // the kept pixels.
    return image;
}

void DevicePixels::forget()
{
    image = {};
}

juce::AffineTransform DevicePixels::fromLogical (juce::Point<int> origin) const noexcept
{
    return fromLogical (origin, scale, scale);
}

juce::AffineTransform DevicePixels::fromLogical (juce::Point<int> origin, float scaleX, float scaleY) const noexcept
{
    // The origin is applied first, then the scale, then the area's corner is subtracted. With
    // origin (10, 10), scale 1.5 and the area at (15, 15), logical (0, 0) lands on image pixel (0,
    // 0).
    return juce::AffineTransform::translation (origin.toFloat()).scaled (scaleX, scaleY)
                                                                .translated ((float) -area.getX(), (float) -area.getY());
}

void DevicePixels::draw (juce::Graphics& g, const juce::Component& component) const
{
    // Back to the top-level window's origin, then to device pixels: the scale and its
    // inverse multiply to exactly one, so the renderer copies the image instead of
    // resampling it.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale)
                        .translated ((-originInTopLevel (component)).toFloat()));
    g.drawImageAt (image, area.getX(), area.getY());
}

//==============================================================================
juce::Point<int> DevicePixels::originInTopLevel (const juce::Component& component)
{
    return component.getTopLevelComponent()->getLocalPoint (&component, juce::Point<int>());
}

juce::Rectangle<int> DevicePixels::deviceArea (juce::Rectangle<int> logicalArea, float pixelScale)
{
    if (pixelScale == 1.0f)
        return logicalArea;

    // For example, (10, 10, 101, 51) at 1.5 becomes (15, 15, 151.5, 76.5), which rounds outwards
    // to (15, 15, 152, 77).
    return (logicalArea.toFloat() * pixelScale).getSmallestIntegerContainer();
}

juce::Image DevicePixels::makeTransparentImage (juce::Rectangle<int> imageArea)
{
    // An empty area still gets a 1 by 1 image. The cleared flag makes every pixel start fully
    // transparent.
    return juce::Image (juce::Image::ARGB, juce::jmax (1, imageArea.getWidth()), juce::jmax (1, imageArea.getHeight()),
                        true, juce::SoftwareImageType());
}

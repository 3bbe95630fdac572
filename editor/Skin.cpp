/*
 * Holds the window's artwork and a cached copy rendered at device resolution, tinted, for a given
 * window size and pixel scale. getPixels rebuilds the cache only when the size or scale changes.
 * Each rebuild, and each drop, raises the generation, so holders of pixels derived from the skin
 * can tell that theirs are stale. draw fetches the pixels at the context's scale and puts them on
 * screen.
 */
#include "editor/Skin.h"

Skin::Skin (juce::Image artworkToUse)
    : artwork (std::move (artworkToUse))
{
}

void Skin::drop()
{
    artwork = {};
    pixels = {};
    // Raising the generation tells holders of copies made from the old pixels that they are out of
    // date.
    ++generation;
}

juce::Image Skin::makeDeviceImage (juce::Rectangle<int> area, float pixelScale)
{
    // At least 1x1 pixels, cleared, as a software image.
    return juce::Image (juce::Image::ARGB,
                        juce::jmax (1, juce::roundToInt ((float) area.getWidth() * pixelScale)),
                        juce::jmax (1, juce::roundToInt ((float) area.getHeight() * pixelScale)),
                        true, juce::SoftwareImageType());
}

void Skin::drawDevicePixels (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    // When the image already matches the area it is drawn one-to-one; otherwise it is stretched to
    // fill the area.
    if (image.getWidth() == area.getWidth() && image.getHeight() == area.getHeight())
        g.drawImageAt (image, area.getX(), area.getY());
    else
        g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

const juce::Image& Skin::getPixels (juce::Rectangle<int> window, float pixelScale)
{
    // With no artwork, the cache is returned as it stands, which is null after drop.
    if (! artwork.isValid())
        return pixels;

    const auto width = juce::jmax (1, juce::roundToInt ((float) window.getWidth() * pixelScale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) window.getHeight() * pixelScale));

    // The cache is rebuilt only when it is missing, or when the scale or device size differs from
    // what it was built for.
    if (pixels.isNull() || pixelsScale != pixelScale || pixels.getWidth() != width || pixels.getHeight() != height)
    {
        pixels = makeDeviceImage (window, pixelScale);
        pixelsScale = pixelScale;
        ++generation;

        juce::Graphics g (pixels);
        // Scales logical window coordinates up to the device size, so the artwork is drawn once at
        // full resolution.
        g.addTransform (juce::AffineTransform::scale ((float) width / (float) window.getWidth(),
                                                      (float) height / (float) window.getHeight()));
        g.drawImage (artwork, window.toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0x2205030e));
        // A tint is laid over the whole artwork.
        g.fillRect (window);
    }

    return pixels;
}

void Skin::draw (juce::Graphics& g, juce::Rectangle<int> window)
{
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    drawDevicePixels (g, getPixels (window, pixelScale), window);
}

#include "editor/Background.h"

#include "editor/DrawingHelpers.h"

Background::Background (juce::Image skinArtwork, juce::Image logo)
    : artwork (std::move (skinArtwork)), logoImage (std::move (logo))
{
}

void Background::dropSkin()
{
    artwork = {};
    pixels = {};
    ++generation;
}

//==============================================================================
void Background::windowResized()
{
    // The first size of a window is drawn at full quality straight away.
    resizing = pixels.isValid();
    ticksSinceResize = 0;
}

bool Background::settle()
{
    if (! resizing || ++ticksSinceResize < ticksToSettle)
        return false;

    resizing = false;

    if (! pixelsMadeQuickly)
        return false;

    pixels = {};
    ++generation;
    return true;
}

//==============================================================================
juce::Rectangle<int> Background::deviceArea (juce::Rectangle<int> area, float pixelScale)
{
    if (pixelScale == 1.0f)
        return area;

    return (area.toFloat() * pixelScale).getSmallestIntegerContainer();
}

juce::Image Background::makeDeviceImage (juce::Rectangle<int> area)
{
    return juce::Image (juce::Image::ARGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()),
                        true, juce::SoftwareImageType());
}

void Background::drawDevicePixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> devicePosition,
                                   float pixelScale)
{
    // Back to device pixels: the scale and its inverse multiply to exactly one, so the
    // renderer copies the image instead of resampling it.
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / pixelScale));
    g.drawImageAt (image, devicePosition.x, devicePosition.y);
}

const juce::Image& Background::getSkinPixels (juce::Rectangle<int> window, float pixelScale)
{
    if (! artwork.isValid())
        return pixels;

    const auto area = deviceArea (window, pixelScale);

    if (pixels.isNull() || pixelsScale != pixelScale || pixels.getBounds() != area.withZeroOrigin())
    {
        pixels = makeDeviceImage (area);
        pixelsScale = pixelScale;
        pixelsMadeQuickly = resizing;
        ++generation;

        juce::Graphics g (pixels);
        g.setImageResamplingQuality (resizing ? juce::Graphics::lowResamplingQuality
                                              : juce::Graphics::mediumResamplingQuality);
        g.addTransform (juce::AffineTransform::scale ((float) area.getWidth() / (float) window.getWidth(),
                                                      (float) area.getHeight() / (float) window.getHeight()));
        g.drawImage (artwork, window.toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0x2205030e));
        g.fillRect (window);
    }

    return pixels;
}

void Background::draw (juce::Graphics& g, const EditorLayout& layout, float animationPhase)
{
    if (! hasSkin())
    {
        drawScene (g, layout, animationPhase);
        return;
    }

    const juce::Rectangle<int> window (layout.width, layout.height);
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    drawDevicePixels (g, getSkinPixels (window, pixelScale), {}, pixelScale);
}

void Background::drawScene (juce::Graphics& g, const EditorLayout& layout, float animationPhase) const
{
    drawBackgroundScene (g, layout.width, layout.height, layout.uiScale, animationPhase);

    // The logo as a faint watermark below the buttons, where there is room for it.
    const auto W = (float) layout.width;
    const auto T = [] (float value) { return (int) value; };
    const auto top = layout.factButton.getBottom();
    const auto free = layout.height - top;

    if (free > 80 && logoImage.isValid())
    {
        const auto iw = (float) logoImage.getWidth();
        const auto ih = (float) logoImage.getHeight();
        auto lw = juce::jmin (0.7f * W, 1.6f * (float) free);
        auto lh = ih * lw / iw;

        if (lh > 0.9f * (float) free)
        {
            lh = 0.9f * (float) free;
            lw = iw * lh / ih;
        }

        const auto x = (W - lw) * 0.5f;
        const auto y = (float) top + ((float) free - lh) * 0.5f;

        g.setOpacity (0.06f);
        g.drawImageWithin (logoImage, T (x), T (y), T (lw), T (lh), juce::RectanglePlacement::centred);
        g.setOpacity (1.0f);
    }
}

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

juce::Image Background::makeDeviceImage (juce::Rectangle<int> area, float pixelScale)
{
    return juce::Image (juce::Image::ARGB,
                        juce::jmax (1, juce::roundToInt ((float) area.getWidth() * pixelScale)),
                        juce::jmax (1, juce::roundToInt ((float) area.getHeight() * pixelScale)),
                        true, juce::SoftwareImageType());
}

void Background::drawDevicePixels (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    if (image.getWidth() == area.getWidth() && image.getHeight() == area.getHeight())
        g.drawImageAt (image, area.getX(), area.getY());
    else
        g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

const juce::Image& Background::getSkinPixels (juce::Rectangle<int> window, float pixelScale)
{
    if (! artwork.isValid())
        return pixels;

    const auto width = juce::jmax (1, juce::roundToInt ((float) window.getWidth() * pixelScale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) window.getHeight() * pixelScale));

    if (pixels.isNull() || pixelsScale != pixelScale || pixels.getWidth() != width || pixels.getHeight() != height)
    {
        pixels = makeDeviceImage (window, pixelScale);
        pixelsScale = pixelScale;
        ++generation;

        juce::Graphics g (pixels);
        g.addTransform (juce::AffineTransform::scale ((float) width / (float) window.getWidth(),
                                                      (float) height / (float) window.getHeight()));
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
    drawDevicePixels (g, getSkinPixels (window, pixelScale), window);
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

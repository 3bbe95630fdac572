/*
 * Draws an editor's backdrop: skin artwork under a fixed tint, cached at device resolution, or,
 * without a skin, a drawn scene with a faint logo. getSkinPixels rebuilds the cache only when the
 * window's device area or scale changes. During a live resize, which windowResized marks, it makes
 * a fast nearest-pixel stretch of the pre-tinted artwork. settle counts calls after the last
 * resize and, once it reaches ticksToSettle, drops a quick copy so the next draw rebuilds it at
 * full quality. generation goes up whenever the cached pixels are replaced or dropped.
 */
#include "editor/Background.h"

#include "editor/BackgroundScene.h"

#include <cstring>
#include <vector>

namespace
{
    // Used by both tintInto's arithmetic and the full-quality fillRect, so quick and full frames
    // get the same tint.
    constexpr juce::uint32 skinTint = 0x2205030e;

    /** The artwork under its tint, opaque: what every pixel of a quick stretch copies. */
    template <typename SourcePixel>
    void tintInto (const juce::Image::BitmapData& source, juce::Image::BitmapData& destination)
    {
        const auto tint = juce::Colour (skinTint).getPixelARGB();
        // getPixelARGB gives premultiplied channels, so each output channel is the tint plus the
        // source scaled by (256 - alpha) / 256; with alpha 64, keep is 192 and a source channel of
        // 200 becomes tint + 150.
        const auto keep = 256u - (juce::uint32) tint.getAlpha();

        for (int y = 0; y < source.height; ++y)
        {
            for (int x = 0; x < source.width; ++x)
            {
                // Any source alpha is ignored; every output pixel is written opaque.
                const auto& pixel = *reinterpret_cast<const SourcePixel*> (source.getPixelPointer (x, y));
                reinterpret_cast<juce::PixelRGB*> (destination.getPixelPointer (x, y))
                    ->setARGB (255,
                               (juce::uint8) (tint.getRed() + ((pixel.getRed() * keep) >> 8)),
                               (juce::uint8) (tint.getGreen() + ((pixel.getGreen() * keep) >> 8)),
                               (juce::uint8) (tint.getBlue() + ((pixel.getBlue() * keep) >> 8)));
            }
        }
    }

    /** An RGB image stretched over another by its nearest pixels, a row at a time: a
        few milliseconds where the renderer's resample takes tens. Good enough for the
        frames of a live resize.
    */
    void stretchQuickly (const juce::Image& source, juce::Image& destination)
    {
        const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (destination, juce::Image::BitmapData::writeOnly);

        // Source columns are worked out once per call. For source width 4 and destination width
        // 10, x = 0 maps to 0.2, so 0, and x = 9 maps to 3.8, so 3; jmin guards the last column
        // against rounding.
        std::vector<int> columns ((size_t) to.width);

        for (int x = 0; x < to.width; ++x)
            columns[(size_t) x] = juce::jmin (from.width - 1, (int) (((double) x + 0.5) * from.width / to.width));

        // Starts at -1 so the first row is always sampled, never copied.
        auto previousRow = -1;

        for (int y = 0; y < to.height; ++y)
        {
            const auto row = juce::jmin (from.height - 1, (int) (((double) y + 0.5) * from.height / to.height));
            auto* line = to.getLinePointer (y);

            // Growing the picture repeats whole rows.
            if (row == previousRow)
            {
                // Copies the destination row already written, which is cheaper than sampling it
                // again.
                std::memcpy (line, to.getLinePointer (y - 1), (size_t) (to.width * to.pixelStride));
                continue;
            }

            previousRow = row;
            // Both images must be RGB; each caller creates them in that format.
            const auto* sourcePixels = reinterpret_cast<const juce::PixelRGB*> (from.getLinePointer (row));
            auto* pixels = reinterpret_cast<juce::PixelRGB*> (line);

            for (int x = 0; x < to.width; ++x)
                pixels[x] = sourcePixels[columns[(size_t) x]];
        }
    }

    // Returns false at the first pixel that is not fully opaque. The caller checks for ARGB first,
    // because the pixels are read as PixelARGB.
    bool coversEveryPixel (const juce::Image& image)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                if (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getAlpha() != 255)
                    return false;

        return true;
    }
}

Background::Background (juce::Image skinArtwork, juce::Image logo)
    : backgroundImage (std::move (skinArtwork)), logoImage (std::move (logo))
{
}

// generation goes up so that anything keyed to it sees the skin has gone.
void Background::dropSkin()
{
    backgroundImage = {};
    tintedArtwork = {};
    pixels.forget();
    ++generation;
}

//==============================================================================
void Background::windowResized()
{
    // The first size of a window is drawn at full quality straight away.
    resizing = pixels.getImage().isValid();
    // A resize that goes on restarts the countdown, so quick frames keep being used until it
    // stops.
    ticksSinceResize = 0;
}

bool Background::settle()
{
    // Because of the pre-increment, this returns true only on the call that brings the count to
    // ticksToSettle, and only once per resize.
    if (! resizing || ++ticksSinceResize < ticksToSettle)
        return false;

    resizing = false;

    // Full-quality pixels already fit the final size and are kept.
    if (pixelsMadeQuickly)
    {
        pixels.forget();
        ++generation;
    }

    return true;
}

//==============================================================================
const juce::Image& Background::getTintedArtwork()
{
    // Built once, at the artwork's own size, until dropSkin clears it. Single-channel artwork is
    // converted to ARGB first so the template reads colour pixels.
    if (tintedArtwork.isNull())
    {
        tintedArtwork = juce::Image (juce::Image::RGB, backgroundImage.getWidth(), backgroundImage.getHeight(), false, juce::SoftwareImageType());
        const auto colour = backgroundImage.getFormat() == juce::Image::SingleChannel ? backgroundImage.convertedToFormat (juce::Image::ARGB)
                                                                                      : backgroundImage;
        const juce::Image::BitmapData source (colour, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData destination (tintedArtwork, juce::Image::BitmapData::writeOnly);

        if (colour.getFormat() == juce::Image::RGB)
            tintInto<juce::PixelRGB> (source, destination);
        else
            tintInto<juce::PixelARGB> (source, destination);
    }

    return tintedArtwork;
}

const juce::Image& Background::getSkinPixels (const juce::Component& windowComponent, float pixelScale)
{
    if (! backgroundImage.isValid())
        return pixels.getImage();

    const auto window = windowComponent.getLocalBounds();
    const auto origin = DevicePixels::originInTopLevel (windowComponent);
    // The window's area in device pixels, offset by where it sits in its top-level component.
    const auto area = DevicePixels::deviceArea (window + origin, pixelScale);

    if (! pixels.isCurrent (area, pixelScale))
    {
        // Records how this frame was made, so settle knows whether to rebuild it.
        pixelsMadeQuickly = resizing;
        ++generation;

        if (resizing)
        {
            // Opaque, so that it is copied rather than blended.
            auto& quick = pixels.keep (juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false,
                                                    juce::SoftwareImageType()),
                                       area, pixelScale);
            stretchQuickly (getTintedArtwork(), quick);
        }
        else
        {
            // Stretched over every pixel of the area, whatever the rounding at the edges.
            auto& image = pixels.keep (DevicePixels::makeTransparentImage (area), area, pixelScale);
            juce::Graphics g (image);
            // Maps logical window coordinates onto the device area; a window 400 wide with an area
            // 800 wide scales x by 2.
            g.addTransform (pixels.fromLogical (origin, (float) area.getWidth() / (float) window.getWidth(),
                                                (float) area.getHeight() / (float) window.getHeight()));
            g.drawImage (backgroundImage, window.toFloat(), juce::RectanglePlacement::stretchToFit);
            g.setColour (juce::Colour (skinTint));
            g.fillRect (window);
        }

        // Where nothing shows through, a copy draws what a blend would, for less.
        if (pixels.getImage().getFormat() == juce::Image::ARGB && coversEveryPixel (pixels.getImage()))
            pixels.keep (pixels.getImage().convertedToFormat (juce::Image::RGB), area, pixelScale);
    }

    return pixels.getImage();
}

void Background::draw (juce::Graphics& g, const juce::Component& window, const EditorLayout& layout, float animationPhase)
{
    if (! hasSkin())
    {
        drawScene (g, layout, animationPhase);
        return;
    }

    // Brings the cache up to date for this context's physical scale before drawing it.
    getSkinPixels (window, g.getInternalContext().getPhysicalPixelScaleFactor());
    pixels.draw (g, window);
}

void Background::drawScene (juce::Graphics& g, const EditorLayout& layout, float animationPhase) const
{
    drawBackgroundScene (g, layout.width, layout.height, layout.uiScale, animationPhase);

    // The logo as a faint watermark below the buttons, where there is room for it.
    const auto W = (float) layout.width;
    // Truncates toward zero.
    const auto T = [] (float value) { return (int) value; };
    const auto top = layout.factButton.getBottom();
    const auto free = layout.height - top;

    if (free > 80 && logoImage.isValid())
    {
        const auto iw = (float) logoImage.getWidth();
        const auto ih = (float) logoImage.getHeight();
        // The logo's width is capped at 70% of the editor width and at 1.6 times the free height.
        // If the height that follows exceeds 90% of the free height, the height is capped there
        // and the width rescaled to keep the aspect. For example, W 500, free 200 and a 400×100
        // logo give lw 320 and lh 80, so x is 90 and y is top + 60.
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
        // Restores full opacity so that later drawing on g is not faded.
        g.setOpacity (1.0f);
    }
}

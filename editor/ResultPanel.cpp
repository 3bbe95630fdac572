/*
 * Draws the last analysis result as a panel with a halo, placed and sized by the window layout.
 * Its bounds are the panel grown by the halo reach and clipped to the window, while drawing
 * happens in window coordinates. paint either draws straight through a translation, or, when
 * keeping pixels over the skin, builds a device-resolution patch of the skin with the panel drawn
 * on top and reuses it. The patch is rebuilt when the area, the pixel scale or the skin's
 * generation changes. show, applyLayout and setKeepingPixels drop the patch, so new content or
 * geometry is always drawn fresh. applyLayout supplies the panel rectangle and scale that
 * paintPanel needs.
 */
#include "editor/ResultPanel.h"

#include "editor/DevicePixels.h"
#include "editor/DrawingHelpers.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"

#include <cmath>

namespace
{
    // The halo spreads 22 pixels at scale 1, both in the bounds set by applyLayout and in the fill
    // drawn by paintPanel.
    float haloReach (float uiScale) noexcept    { return 22.0f * uiScale; }
}

//==============================================================================
ResultPanel::ResultPanel (Background& windowBackground)
    : background (windowBackground)
{
    // Mouse clicks pass through to whatever is under the panel.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

ResultPanel::~ResultPanel() = default;

void ResultPanel::show (const FrequencyAnalysis::Result& newResult)
{
    // Uses Result::operator==, which compares all eight fields. An equal result keeps the patch
    // and only makes the panel visible again.
    if (newResult != result)
    {
        result = newResult;
        forgetPixels();
        repaint();
    }

    // Called even when the result is unchanged, so a hidden panel reappears as it was.
    setVisible (true);
}

void ResultPanel::hide()
{
    setVisible (false);
}

void ResultPanel::forgetPixels()
{
    pixels.forget();
}

void ResultPanel::setKeepingPixels (bool shouldKeep)
{
    // The patch is dropped whichever way the flag goes. Turning keeping off frees it, and turning
    // it back on draws it afresh.
    keepingPixels = shouldKeep;
    forgetPixels();
}

void ResultPanel::applyLayout (const EditorLayout& layout)
{
    const auto window = juce::Rectangle<int> (layout.width, layout.height);
    // The panel grown by the halo reach, rounded outwards to whole pixels and clipped to the
    // window. At scale 1 a panel at (100, 50, 400, 80) gives (78, 28, 444, 124).
    const auto area = layout.resultPanelBounds.toFloat().expanded (haloReach (layout.uiScale))
                          .getSmallestIntegerContainer().getIntersection (window);

    setBounds (area);
    // The panel rectangle stays in window coordinates; paintPanel draws in them.
    panel = layout.resultPanelBounds;
    uiScale = layout.uiScale;
    // The size or scale may have changed, so the patch is drawn again on the next paint.
    forgetPixels();
}

//==============================================================================
void ResultPanel::paint (juce::Graphics& g)
{
    auto* window = getParentComponent();

    // Without keeping, without a skin, with no parent window or with empty bounds, the panel is
    // drawn directly each time.
    if (! keepingPixels || ! background.hasSkin() || window == nullptr || getLocalBounds().isEmpty())
    {
        // Shifts the origin so window coordinates passed to paintPanel land in this component.
        g.addTransform (juce::AffineTransform::translation ((float) -getX(), (float) -getY()));
        paintPanel (g);
        return;
    }

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The skin's pixels for the whole window at the device scale this context draws at.
    const auto& skinPixels = background.getSkinPixels (*window, pixelScale);
    const auto skinArea = background.getSkinArea();
    const auto windowOrigin = DevicePixels::originInTopLevel (*window);
    // This component's bounds, moved into top-level coordinates and converted to device pixels,
    // identify the patch.
    const auto area = DevicePixels::deviceArea (getBoundsInParent() + windowOrigin, pixelScale);

    // The area, pixel scale and skin generation are compared with those the kept patch was made
    // with.
    if (! pixels.isCurrent (area, pixelScale, background.getGeneration()))
    {
        // The panel over a copy of the skin beneath it, so drawing the patch back
        // replaces that part of the skin.
        juce::Graphics patch (pixels.keep (DevicePixels::makeTransparentImage (area), area, pixelScale,
                                           background.getGeneration()));
        // Copies the skin under the patch first, offset by where the skin area sits relative to
        // the patch.
        patch.drawImageAt (skinPixels, skinArea.getX() - area.getX(), skinArea.getY() - area.getY());
        // Maps the window's logical coordinates into the patch, so paintPanel draws in the same
        // place as in the direct path.
        patch.addTransform (pixels.fromLogical (windowOrigin));
        paintPanel (patch);
    }

    // Draws the patch, new or kept.
    pixels.draw (g, *this);
}

void ResultPanel::paintPanel (juce::Graphics& g) const
{
    const auto s = uiScale;
    // R turns each scaled offset into whole pixels through EditorLayout::roundHalfAway.
    const auto R = [] (float value) { return EditorLayout::roundHalfAway (value); };
    const auto P = panel;
    const auto area = P.toFloat();
    const auto transparent = juce::Colours::transparentBlack;

    const auto halo = area.expanded (haloReach (s));
    // A radial gradient from the halo's centre out to its top edge, so its radius is half the
    // halo's height; everything beyond that is transparent. A 124-pixel-high halo fades out 62
    // pixels from the centre.
    g.setGradientFill (juce::ColourGradient (Palette::gold().withAlpha ((juce::uint8) 0x2e), halo.getCentreX(), halo.getCentreY(),
                                             transparent, halo.getCentreX(), halo.getY(), true));
    g.fillRect (halo);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xc6161334), area.getX(), area.getY(),
                                             juce::Colour (0xda070611), area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, 7.0f * s);

    g.setGradientFill (makeGoldGradient (area, 0.7f));
    // The border is inset half a pixel and its stroke grows with the scale.
    g.drawRoundedRectangle ({ area.getX() + 0.5f, area.getY() + 0.5f,
                              (float) juce::jmax (P.getWidth() - 1, 0), (float) juce::jmax (P.getHeight() - 1, 0) },
                            7.0f * s, 1.4f * s);

    const auto tx = P.getX() + R (12.0f * s);
    const auto ty = P.getY() + R (10.0f * s);
    // An air-band note is always gold; otherwise the in-key flag chooses green or red.
    const auto verdict = result.resultAirBand ? Palette::gold()
                                              : (result.resultInKey ? Palette::inKeyGreen() : Palette::outOfKeyRed());

    const auto noteFont = Fonts::plain (36.0f * s);
    // The note name's width is measured so the frequency can follow right after it. At scale 1
    // with the panel at x 100 and a name 50 wide: tx 112, fx 176, bx 272.
    const auto nw = (int) std::ceil (Fonts::stringWidth (noteFont, result.resultNoteName));
    g.setFont (noteFont);
    g.setColour (verdict);
    g.drawText (result.resultNoteName, juce::Rectangle<int> (tx, ty, nw + R (4.0f * s), R (38.0f * s)).toFloat(),
                juce::Justification::left, true);

    const auto fx = tx + nw + R (14.0f * s);
    g.setFont (Fonts::plain (18.0f * s));
    g.drawText (result.resultFrequency, juce::Rectangle<int> (fx, ty + R (8.0f * s), R (90.0f * s), R (24.0f * s)).toFloat(),
                juce::Justification::left, true);

    // Without a key there is no verdict to show: only the air band, which belongs to
    // the note, keeps its badge.
    const auto bx = fx + R (96.0f * s);

    // A badge appears when a key is selected, or when the note is in the air band even with no
    // key.
    if (result.keySelected || result.resultAirBand)
    {
        const auto badge = juce::Rectangle<int> (bx, ty + R (8.0f * s), R (88.0f * s), R (22.0f * s)).toFloat();
        // The air-band label takes precedence over the in-key verdict, matching the colour choice
        // above.
        const auto label = result.resultAirBand ? "AIR BAND" : (result.resultInKey ? "IN KEY" : "OUT OF KEY");

        g.setColour (verdict.withAlpha (0.12f));
        g.fillRoundedRectangle (badge, 3.0f * s);
        g.setColour (verdict.withAlpha (0.5f));
        g.drawRoundedRectangle (badge, 3.0f * s, 1.0f);

        g.setFont (Fonts::plain (9.5f * s));
        g.setColour (verdict);
        g.drawText (label, badge, juce::Justification::centred, true);
    }

    g.setFont (Fonts::plain (10.5f * s));
    g.setColour (Palette::greyText());

    // The cents keep their place to the right of the badge's slot even when no badge is drawn.
    if (result.resultCents.isNotEmpty())
        g.drawText (result.resultCents, juce::Rectangle<int> (bx + R (88.0f * s) + R (6.0f * s), ty + R (10.0f * s),
                                                              R (80.0f * s), R (16.0f * s)).toFloat(),
                    juce::Justification::left, true);

    // With no key, resultKeyText already holds the prompt that analyse put there. With a key, the
    // line joins the degree or the out-of-key verdict with the key text.
    const auto secondLine = ! result.keySelected ? result.resultKeyText
                          : result.resultInKey   ? result.resultDegree + " of " + result.resultKeyText + "   -   safe to boost"
                                                 : "Out of key in " + result.resultKeyText + "   -   cut candidate";

    // The line spans the panel less 12 scaled pixels on each side.
    g.drawText (secondLine, juce::Rectangle<int> (tx, ty + R (44.0f * s), P.getWidth() - R (24.0f * s), R (14.0f * s)).toFloat(),
                juce::Justification::left, true);
}

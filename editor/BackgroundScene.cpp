/*
 * Paints the no-artwork background scene in layers, each over the ones before it, inside the
 * rectangle (0, 0, width, height). Most sizes are fractions of the width, the height or the
 * shorter side, so the scene keeps its proportions at any window size. Header sizes follow uiScale
 * instead. The phase drives the slow pulse and the two counter-rotations of the emblem, so
 * repainting with a growing phase animates the scene.
 */
#include "editor/BackgroundScene.h"

#include "editor/DrawingHelpers.h"
#include "editor/Palette.h"

#include <cmath>

void drawBackgroundScene (juce::Graphics& g, int width, int height, float uiScale, float phase)
{
    const auto sceneWidth = (float) width;
    const auto sceneHeight = (float) height;
    const auto shorterSide = juce::jmin (sceneWidth, sceneHeight);
    const juce::Rectangle<int> bounds (0, 0, width, height);
    // Rounded rather than truncated, unlike the other scaled lengths below; the header's fill,
    // glow and ribbon all measure from it.
    const auto headerHeight = (int) std::roundf (86.0f * uiScale);
    const auto truncated = [] (float value) { return (int) value; };
    const auto transparent = juce::Colours::transparentBlack;

    // Each layer covers the whole area. The gradient's transparent stops alone decide where the
    // layer shows.
    const auto fillWith = [&] (const juce::ColourGradient& gradient)
    {
        g.setGradientFill (gradient);
        g.fillRect (bounds);
    };

    // A soft glow around a point given as fractions of the width and height.
    const auto paintNebula = [&] (float fractionX, float fractionY, juce::Colour colour)
    {
        const auto x = fractionX * sceneWidth;
        const auto y = fractionY * sceneHeight;
        // Radial: opaque at the point, transparent 0.55 of the shorter side away; at 800 by 600
        // that radius is 330.
        fillWith (juce::ColourGradient (colour, x, y, transparent, x, y - 0.55f * shorterSide, true));
    };

    juce::ColourGradient sky (juce::Colour (0xff171033), 0.5f * sceneWidth, 0.0f, juce::Colour (0xff050409), 0.5f * sceneWidth, sceneHeight, false);
    sky.addColour (0.42, juce::Colour (0xff0d0a20));
    sky.addColour (0.64, juce::Colour (0xff241733));
    sky.addColour (0.82, juce::Colour (0xff0a0712));
    fillWith (sky);

    // The stars fill only the top 72 percent; at a height of 600 that is 432 pixels, which ends
    // below the horizon.
    drawStarfield (g, { 0, 0, width, truncated (0.72f * sceneHeight) }, phase);

    paintNebula (0.06f, 0.10f, juce::Colour (0x243a2a7a));
    paintNebula (0.94f, 0.14f, juce::Colour (0x1c2a6a8a));
    paintNebula (0.90f, 0.90f, Palette::gold().withAlpha ((juce::uint8) 0x1e));
    paintNebula (0.10f, 0.92f, juce::Colour (0x18b0408a));

    // The pyramid band ends on the horizon: at a height of 600 the horizon is 420, the band is 96
    // high, and it spans 324 to 420.
    const auto horizon = truncated (0.7f * sceneHeight);
    const auto pyramidHeight = truncated (0.16f * sceneHeight);
    drawPyramids (g, { 0, horizon - pyramidHeight, width, pyramidHeight }, juce::Colour (0xff0b0814).withAlpha (0.85f));

    const juce::Point<float> emblemCentre (0.5f * sceneWidth, 0.58f * sceneHeight);
    // Swings between 0 and 1, one cycle every 2π / 0.6 (about 10.5) units of phase.
    const auto pulse = 0.5f + 0.5f * std::sin (0.6f * phase);

    // With the pulse, the glow's alpha runs from 0.2 to 0.25 and its radius from 0.46 to 0.49 of
    // the shorter side.
    juce::ColourGradient emblemGlow (Palette::gold().withAlpha (0.2f + 0.05f * pulse), emblemCentre.x, emblemCentre.y,
                                     transparent, emblemCentre.x, emblemCentre.y - (0.46f + 0.03f * pulse) * shorterSide, true);
    emblemGlow.addColour (0.5, juce::Colours::blueviolet.withAlpha (0.06f));
    fillWith (emblemGlow);

    // The inner figure turns one way, the rings the other.
    g.saveState();
    // Each rotation is bracketed by saveState and restoreState so it turns only its own figure
    // about the emblem centre, not the layers drawn later.
    g.addTransform (juce::AffineTransform::rotation (-0.05f * phase, emblemCentre.x, emblemCentre.y));
    drawMetatronsCube (g, emblemCentre, 0.135f * shorterSide, Palette::gold().withAlpha (0.045f), 0.8f);
    g.restoreState();

    g.saveState();
    g.addTransform (juce::AffineTransform::rotation (0.035f * phase, emblemCentre.x, emblemCentre.y));
    drawRingsAndSpokes (g, emblemCentre, 0.42f * shorterSide, Palette::gold(), 0.06f);
    g.restoreState();

    // The radius runs from the centre to the top-left corner. The first 62 percent stays clear and
    // then darkens to half-opaque black at the edges.
    juce::ColourGradient vignette (transparent, 0.5f * sceneWidth, 0.46f * sceneHeight, juce::Colours::black.withAlpha ((juce::uint8) 0x80),
                                   0.0f, 0.0f, true);
    vignette.addColour (0.62, transparent);
    fillWith (vignette);

    // A small Flower of Life in each bottom corner.
    const auto ornament = 0.05f * shorterSide;
    const auto ornamentColour = Palette::gold().withAlpha (0.18f);
    // Each ornament is centred 1.1 ornament sizes in from its bottom corner, with a radius of half
    // an ornament.
    drawFlowerOfLife (g, { 1.1f * ornament, sceneHeight - 1.1f * ornament }, 0.5f * ornament, 2, ornamentColour, 0.7f);
    drawFlowerOfLife (g, { sceneWidth - 1.1f * ornament, sceneHeight - 1.1f * ornament }, 0.5f * ornament, 2, ornamentColour, 0.7f);

    // Drawn after the scene, so the header bar hides whatever stars and nebulae fall under it.
    g.setColour (Palette::dark());
    g.fillRect (0, 0, width, headerHeight);

    const auto glowHeight = truncated (90.0f * uiScale);
    g.setGradientFill (juce::ColourGradient (Palette::gold().withAlpha (0.06f), 0.5f * sceneWidth, 0.0f,
                                             transparent, 0.5f * sceneWidth, (float) glowHeight, true));
    g.fillRect (0, 0, width, glowHeight);

    // Never thinner than 3 pixels: at uiScale 0.5 the 2 pixels become 3. It sits along the bottom
    // edge of the header.
    const auto ribbon = juce::jmax (truncated (4.0f * uiScale), 3);
    drawBrandRibbon (g, { 0, headerHeight - ribbon, width, ribbon });

    g.setGradientFill (makeGoldGradient (bounds.toFloat(), 0.35f));
    // The border is at least 1 pixel thick; at uiScale 1.5 it is truncated to 1.
    g.drawRect (bounds, truncated (juce::jmax (uiScale, 1.0f)));
}

/*
 * Turns a window size into the rectangle of every control, each from fixed fractions of the width
 * and height rounded with roundHalfAway, plus a uiScale used for insets. Fractions does the
 * rounding. box rounds position and size separately; span rounds the four edges, so pieces sharing
 * an edge fraction meet without a gap or overlap. The key row, the spectrum strips and the
 * reference rows are worked out from other values rather than given directly.
 */
#include "editor/EditorLayout.h"

#include <cmath>

namespace
{
    constexpr auto roundHalfAway = EditorLayout::roundHalfAway;

    /** Fractions of the window's width (x) and height (y), rounded to pixels. */
    struct Fractions
    {
        float W, H;

        int x (float fraction) const noexcept   { return roundHalfAway (fraction * W); }
        int y (float fraction) const noexcept   { return roundHalfAway (fraction * H); }

        /** Position and size each a fraction of its own, rounded on its own. */
        juce::Rectangle<int> box (float left, float top, float width, float height) const noexcept
        {
            return { x (left), y (top), x (width), y (height) };
        }

        /** The area between four rounded edges. */
        juce::Rectangle<int> span (float left, float top, float right, float bottom) const noexcept
        {
            return juce::Rectangle<int>::leftTopRightBottom (x (left), y (top), x (right), y (bottom));
        }
    };
}

EditorLayout EditorLayout::forSize (int width, int height)
{
    EditorLayout layout;
    layout.width = width;
    layout.height = height;

    const Fractions f { (float) width, (float) height };

    auto s = juce::jmin (f.W / (float) baseWidth, f.H / (float) baseHeight);
    // The smaller of the width and height ratios to baseWidth by baseHeight, held between 0.7 and
    // 2.8.
    s = 0.7f > s ? 0.7f : juce::jmin (2.8f, s);
    layout.uiScale = s;

    layout.logoBounds       = f.box (0.04f, 0.0f, 0.24f, 0.17f);
    layout.creditBounds     = f.box (0.27f, 0.178f, 0.46f, 0.018f);

    layout.keyHeading       = f.box (0.058f, 0.198f, 0.40f, 0.018f);
    layout.keyLabel         = f.box (0.52f, 0.198f, 0.42f, 0.018f);
    layout.clearButton      = f.box (0.845f, 0.30f, 0.10f, 0.015f);

    // Twelve equal buttons between two edges, a few pixels apart.
    const auto left = f.x (0.058f);
    const auto gap = juce::jmax (2, f.x (0.006f));
    // Example at width 1000, with twelve keys: left is 58 and gap is 6, so each button is (948 -
    // 66 - 58) / 12 = 68 wide. Integer division can leave up to 11 pixels unused before the right
    // edge.
    const auto buttonWidth = (f.x (0.948f) - 11 * gap - left) / numKeys;
    const auto keyRow = f.span (0.058f, 0.222f, 0.948f, 0.292f);

    for (int i = 0; i < numKeys; ++i)
        layout.keyButtons[(size_t) i] = keyRow.withX (left + i * (buttonWidth + gap)).withWidth (buttonWidth);

    layout.frequencyHeading = f.box (0.06f, 0.30f, 0.40f, 0.016f);
    layout.frequencyInput   = f.span (0.06f, 0.317f, 0.486f, 0.403f);
    layout.listenButton     = f.span (0.785f, 0.33f, 0.939f, 0.39f);
    layout.hintLabel        = f.box (0.06f, 0.407f, 0.55f, 0.016f);

    layout.resultPanelBounds = f.span (0.06f, 0.423f, 0.939f, 0.563f);
    layout.analysisHeading  = f.box (0.06f, 0.568f, 0.5f, 0.018f);
    layout.snapCard         = f.span (0.06f, 0.585f, 0.34f, 0.773f);
    layout.cutCard          = f.span (0.347f, 0.585f, 0.651f, 0.773f);
    layout.vocalCard        = f.span (0.661f, 0.585f, 0.948f, 0.773f);

    // Each strip runs along the bottom of its card, inset at the sides and the bottom.
    const auto stripHeight = (layout.snapCard.getHeight() * 32) / 100;
    // The strip height comes from the snap card alone, and all three cards share the same top and
    // bottom fractions. At height 1000 the cards are 188 tall, giving 60 pixel strips. With
    // uiScale 1 these sit 8 pixels above each card's bottom and 10 in from each side.
    const auto sideInset = roundHalfAway (10.0f * s);
    const auto bottomInset = roundHalfAway (8.0f * s);
    const auto stripFor = [=] (juce::Rectangle<int> card)
    {
        // Trimming the bottom inset first makes removeFromBottom take the strip from just above
        // it.
        return card.withTrimmedBottom (bottomInset).removeFromBottom (stripHeight).reduced (sideInset, 0);
    };

    layout.snapSpectrum     = stripFor (layout.snapCard);
    layout.cutSpectrum      = stripFor (layout.cutCard);
    layout.vocalSpectrum    = stripFor (layout.vocalCard);

    layout.chartButton      = f.span (0.06f, 0.779f, 0.948f, 0.841f);
    layout.factButton       = f.span (0.253f, 0.856f, 0.485f, 0.92f);
    layout.donateButton     = f.span (0.514f, 0.856f, 0.746f, 0.92f);

    // Six numbers centred at 0.10, 0.26 ... 0.90 of the width.
    const auto rowWidth = f.x (0.10f);

    for (int i = 0; i < numReferenceRows; ++i)
    {
        // Example at width 1000: rowWidth is 100, so row 0 is centred at 100 and starts at 50, and
        // row 5 is centred at 900.
        const auto centre = roundHalfAway (((float) i * 0.16f + 0.1f) * f.W);
        layout.referenceRowBounds[(size_t) i] = { centre - rowWidth / 2, f.y (0.93f), rowWidth, f.y (0.028f) };
    }

    return layout;
}

#include "editor/SpectrumDisplay.h"

#include <cmath>
#include <cstring>

namespace
{
    /** A NaN level is drawn as 0: a NaN coordinate would reach the rasteriser's
        float-to-int conversions.
    */
    float drawnLevel (float level) noexcept
    {
        return std::isnan (level) ? 0.0f : juce::jlimit (0.0f, 1.0f, level);
    }
}

//==============================================================================
SpectrumDisplay::SpectrumDisplay (CardKind cardKind)
    : kind (cardKind)
{
}

SpectrumDisplay::~SpectrumDisplay() = default;

//==============================================================================
void SpectrumDisplay::setData (const float* newLevels, int count)
{
    if (newLevels == nullptr || count < 0)
        count = 0;

    // Silent or muted input gives the same frame again and again: nothing to redraw.
    if (count == levels.size() && (count == 0 || std::memcmp (levels.begin(), newLevels, sizeof (float) * (size_t) count) == 0))
        return;

    levels.clearQuick();
    levels.addArray (newLevels, count);
    repaint();
}

//==============================================================================
void SpectrumDisplay::paint (juce::Graphics& g)
{
    const auto n = levels.size();

    if (n == 0)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto c = Palette::forCard (kind);

    // A single value has no width of its own: it is drawn as a flat line across
    // the display at that level.
    const auto numPoints = juce::jmax (n, 2);
    const auto pointAt = [this, n, numPoints, w, h] (int i)
    {
        const auto level = levels.getUnchecked (juce::jmin (i, n - 1));
        return juce::Point<float> ((float) i * w / (float) (numPoints - 1), h - drawnLevel (level) * h);
    };

    juce::Path fill;
    juce::Path outline;
    fill.startNewSubPath (0.0f, h);

    for (int i = 0; i < numPoints; ++i)
    {
        const auto point = pointAt (i);
        fill.lineTo (point);

        if (i == 0)
            outline.startNewSubPath (point);
        else
            outline.lineTo (point);
    }

    fill.lineTo (w, h);
    fill.closeSubPath();

    g.setGradientFill (juce::ColourGradient (c.withAlpha ((juce::uint8) 0x4c), 0.0f, 0.0f,
                                             c.withAlpha ((juce::uint8) 0x05), 0.0f, h, false));
    g.fillPath (fill);

    g.setColour (c.withAlpha ((juce::uint8) 0xd9));
    g.strokePath (outline, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

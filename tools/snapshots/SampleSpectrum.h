#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

/** A voice-like frame of 256 levels for review pictures: a falling slope, a few
    harmonic peaks and a little ripple, the same on every run.
*/
inline std::vector<float> makeSampleSpectrum()
{
    std::vector<float> levels (256);
    juce::Random random (1234);

    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto x = (float) i / 255.0f;
        auto level = 0.62f - 0.45f * x;

        for (const auto peak : { 0.18f, 0.31f, 0.40f, 0.47f, 0.58f })
            level += 0.28f * std::exp (-std::pow ((x - peak) / 0.012f, 2.0f)) * (1.1f - x);

        levels[i] = juce::jlimit (0.0f, 1.0f, level + 0.05f * (random.nextFloat() - 0.5f));
    }

    return levels;
}

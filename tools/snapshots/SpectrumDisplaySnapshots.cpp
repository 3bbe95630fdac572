#include "SnapshotRegistry.h"

#include "editor/SpectrumDisplay.h"

#include <cmath>
#include <vector>

namespace
{
    /** A voice-like frame: falling slope, a few harmonic peaks, a little ripple. */
    std::vector<float> plausibleSpectrum()
    {
        std::vector<float> levels (256);
        juce::Random random (99);

        for (size_t i = 0; i < levels.size(); ++i)
        {
            const auto x = (float) i / 255.0f;
            auto level = 0.6f - 0.5f * x;

            for (const auto peak : { 0.15f, 0.27f, 0.36f, 0.44f, 0.52f, 0.66f })
                level += 0.3f * std::exp (-std::pow ((x - peak) / 0.01f, 2.0f)) * (1.1f - x);

            levels[i] = juce::jlimit (0.0f, 1.0f, level + 0.06f * (random.nextFloat() - 0.5f));
        }

        return levels;
    }

    // The three displays at their sizes in the editor's base layout.
    struct SpectrumDisplaySnapshots
    {
        SpectrumDisplaySnapshots()
        {
            const std::tuple<const char*, int, int> displays[] { { "Snap", 1, 190 }, { "Cut", 2, 208 }, { "Vocal", 0, 196 } };

            for (const auto& [name, mode, width] : displays)
            {
                SnapshotRegistry::Entry ("SpectrumDisplay_" + juce::String (name), [mode = mode, width = width]
                {
                    auto display = std::make_unique<SpectrumDisplay> (mode);
                    const auto levels = plausibleSpectrum();
                    display->setData (levels.data(), (int) levels.size());
                    display->setSize (width, 43);
                    return std::unique_ptr<juce::Component> (std::move (display));
                });
            }
        }
    };

    const SpectrumDisplaySnapshots spectrumDisplaySnapshots;
}

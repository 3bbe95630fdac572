#include "SampleSpectrum.h"
#include "SnapshotRegistry.h"

#include "editor/SpectrumDisplay.h"

#include <cmath>
#include <vector>

namespace
{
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
                    const auto levels = makeSampleSpectrum();
                    display->setData (levels.data(), (int) levels.size());
                    display->setSize (width, 43);
                    return std::unique_ptr<juce::Component> (std::move (display));
                });
            }
        }
    };

    const SpectrumDisplaySnapshots spectrumDisplaySnapshots;
}

/*
 * Registers one snapshot per card kind showing a spectrum display filled with the sample spectrum.
 * Each display is 43 px high, at widths 190, 208 and 196. These are the strip sizes the card
 * snapshots overlay.
 */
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
            const std::tuple<const char*, CardKind, int> displays[] { { "Snap", CardKind::snap, 190 }, { "Cut", CardKind::cut, 208 },
                                                                   { "Vocal", CardKind::vocal, 196 } };

            for (const auto& [name, kind, width] : displays)
            {
                // kind and width are copied into the lambda because displays is local and gone
                // once this constructor returns, long before the factory runs.
                SnapshotRegistry::Entry ("SpectrumDisplay_" + juce::String (name), [kind = kind, width = width]
                {
                    auto display = std::make_unique<SpectrumDisplay> (kind);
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

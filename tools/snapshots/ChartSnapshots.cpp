#include "SnapshotRegistry.h"

#include "editor/ChartContent.h"

namespace
{
    // The chart of one sharp key, of the key spelled with E#, and of all keys, each at
    // a width below the smallest scale, at the smallest scale, at its natural width
    // and wider than natural.
    struct ChartSnapshots
    {
        ChartSnapshots()
        {
            const std::pair<int, const char*> keys[] { { 7, "G" }, { 6, "FsharpGflat" }, { -1, "AllKeys" } };

            for (const auto& [key, keyName] : keys)
            {
                for (auto width : { 560, 592, 1076, 2000 })
                {
                    const auto name = "ChartContent_" + juce::String (keyName) + "_w" + juce::String (width);

                    const SnapshotRegistry::Entry entry (name, [key = key, width]
                    {
                        auto chart = std::make_unique<ChartContent>();
                        chart->setKey (key);
                        chart->setAvailableWidth (width);
                        return std::unique_ptr<juce::Component> (std::move (chart));
                    });
                }
            }
        }
    };

    const ChartSnapshots chartSnapshots;
}

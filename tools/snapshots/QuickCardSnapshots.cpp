/*
 * Registers three snapshots for each example card: the card showing only its hint, the card filled
 * with sample texts, and the card with a spectrum strip laid over its lower part on the dark
 * background. The snapshots are registered when quickCardSnapshots is constructed at static
 * initialization. Each registered factory builds a new component from its entry in examples, and
 * the factories hold references into that namespace-scope array for the life of the program.
 */
#include "SampleSpectrum.h"
#include "SnapshotRegistry.h"

#include "editor/Palette.h"
#include "editor/QuickCard.h"
#include "editor/SpectrumDisplay.h"

#include <cmath>
#include <vector>

namespace
{
    struct CardExample
    {
        const char* name;
        CardKind kind;
        int width;
        const char* hint;
        const char* title;
        const char* value;
        const char* subtitle;
        const char* detail;
    };

    // The three cards at their sizes in the editor's base layout, with texts the
    // analysis gives for 440 Hz in C.
    const CardExample examples[] {
        { "Snap", CardKind::snap, 210, "Select your key for the nearest in-key snap.",
          "In Key Snap", "A4", "440.00", "6th of C  -  safe to boost" },
        { "Cut", CardKind::cut, 228, "Select your key for the nearest cut candidate.",
          "Nearest Cut Candidate", "G#/Ab4", "415.30", "Out of key  -  24 Hz away" },
        { "Vocal", CardKind::vocal, 216, "Type a frequency to see the vocal context.",
          "Vocal Context", "Mud Zone", "", "Boxy buildup lives here. Cut 250-400 Hz if the vocal sounds cloudy." },
    };

    // Shared by every card and by the spectrum strip placement in CardWithSpectrum, so changing it
    // moves the strip too.
    constexpr int cardHeight = 136;

    std::unique_ptr<QuickCard> makeCard (const CardExample& example, bool withContent)
    {
        auto card = std::make_unique<QuickCard> (example.kind);

        // withContent picks between the filled texts and the placeholder hint; the example's width
        // is kept either way.
        if (withContent)
            card->setContent (example.title, example.value, example.subtitle, example.detail);
        else
            card->setPlaceholder (example.hint);

        card->setSize (example.width, cardHeight);
        return card;
    }

    /** A card with its spectrum laid over it as the editor does, on the dark background. */
    class CardWithSpectrum final : public juce::Component
    {
    public:
        // The frame is 20 px wider and taller than the card, and resized places the card at (10,
        // 10), leaving a 10 px margin of dark background on every side.
        explicit CardWithSpectrum (const CardExample& example)
            : card (makeCard (example, true)),
              spectrum (example.kind)
        {
            const auto levels = makeSampleSpectrum();
            spectrum.setData (levels.data(), (int) levels.size());

            addAndMakeVisible (*card);
            addAndMakeVisible (spectrum);
            setSize (example.width + 20, cardHeight + 20);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (Palette::dark());
        }

        void resized() override
        {
            card->setTopLeftPosition (10, 10);
            // Integer math gives a strip 32% of the card height: 136 * 32 / 100 = 43, matching the
            // 43 px height of the standalone display snapshots. For Snap the strip is 190 px wide
            // (210 - 20) at y = 10 + 136 - 8 - 43 = 95, so its bottom sits 8 px above the card's
            // bottom edge.
            const auto strip = (cardHeight * 32) / 100;
            spectrum.setBounds (card->getX() + 10, card->getY() + cardHeight - 8 - strip, card->getWidth() - 20, strip);
        }

    private:
        std::unique_ptr<QuickCard> card;
        SpectrumDisplay spectrum;
    };

    struct QuickCardSnapshots
    {
        QuickCardSnapshots()
        {
            for (const auto& example : examples)
            {
                const juce::String name (example.name);

                // Names come out as, for example, QuickCard_Snap_Placeholder,
                // QuickCard_Snap_Content and QuickCard_Snap_WithSpectrum.
                SnapshotRegistry::Entry ("QuickCard_" + name + "_Placeholder", [&example]
                {
                    return std::unique_ptr<juce::Component> (makeCard (example, false));
                });

                SnapshotRegistry::Entry ("QuickCard_" + name + "_Content", [&example]
                {
                    return std::unique_ptr<juce::Component> (makeCard (example, true));
                });

                SnapshotRegistry::Entry ("QuickCard_" + name + "_WithSpectrum", [&example]
                {
                    return std::unique_ptr<juce::Component> (std::make_unique<CardWithSpectrum> (example));
                });
            }
        }
    };

    const QuickCardSnapshots quickCardSnapshots;
}

#include "SnapshotRegistry.h"

#include "editor/FactCard.h"

#include <cstring>

namespace
{
    /** The trivia fact with the longest text: the fullest body a trivia card draws. */
    std::pair<const char*, const char*> longestFact()
    {
        auto longest = getTriviaFacts().front();

        for (const auto& fact : getTriviaFacts())
            if (std::strlen (fact.second) > std::strlen (longest.second))
                longest = fact;

        return longest;
    }

    // The two cards at the sizes the editor gives them.
    const SnapshotRegistry::Entry triviaCard ("FactCard_Trivia", []
    {
        const auto [title, text] = longestFact();
        auto card = std::make_unique<FactCard> (juce::String (title), juce::String (text));
        card->setSize (440, 280);
        return std::unique_ptr<juce::Component> (std::move (card));
    });

    const SnapshotRegistry::Entry referenceToneCard ("FactCard_ReferenceTone", []
    {
        const auto& tone = getReferenceTones().front();
        auto card = std::make_unique<FactCard> (tone.first + " Hz", tone.second);
        card->setSize (370, 200);
        return std::unique_ptr<juce::Component> (std::move (card));
    });
}

#pragma once

#include "editor/EditorLayout.h"
#include "editor/QuickCard.h"
#include "editor/SpectrumDisplay.h"
#include "model/FrequencyAnalysis.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The third step of the window: the heading and the three quick cards (the snap
    to the nearest in-key note, the nearest note to cut, the vocal band), each with
    a live spectrum strip along its bottom.
*/
class CardStrip final : public juce::Component
{
public:
    //==============================================================================
    CardStrip();
    ~CardStrip() override;

    /** Shows the three cards of an analysis. */
    void show (const FrequencyAnalysis& analysis);

    /** Empties the three cards, as a new strip shows them: frames without text. */
    void clear();

    /** Shows one spectrum frame in all three strips. */
    void showSpectrum (const float* levels, int count);

    /** Takes the places of the cards and strips, and the cards' size factor, from the
        window's layout.
    */
    void applyLayout (const EditorLayout& layout);

    //==============================================================================
    juce::Label analysisHeading;

    QuickCard snapCard { CardKind::snap };
    QuickCard cutCard { CardKind::cut };
    QuickCard vocalCard { CardKind::vocal };

    // Over the lower part of each card, so added after the cards.
    SpectrumDisplay snapSpectrum { CardKind::snap };
    SpectrumDisplay cutSpectrum { CardKind::cut };
    SpectrumDisplay vocalSpectrum { CardKind::vocal };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CardStrip)
};

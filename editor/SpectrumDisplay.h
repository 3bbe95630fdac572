#pragma once

#include "editor/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The small live spectrum along the bottom of a quick card: a filled area under a
    curve in the card's colour, drawn from one frame of levels across the whole width.

    Levels are kept exactly as given and limited to 0..1 only when drawn. Nothing is
    drawn until the first frame arrives; after that the last frame stays up.
*/
class SpectrumDisplay final : public juce::Component
{
public:
    //==============================================================================
    /** Drawn in the colour of the card it runs along. */
    explicit SpectrumDisplay (CardKind cardKind);
    ~SpectrumDisplay() override;

    //==============================================================================
    /** Replaces the frame with count values read from newLevels, then repaints; a
        frame equal to the one shown changes nothing and repaints nothing. The storage
        is reused when it is large enough, so equal-sized frames allocate nothing
        after the first. A count of 0 or less (or no pointer) leaves an empty frame,
        which draws nothing.
    */
    void setData (const float* newLevels, int count);

    /** The frame as it was given, unclamped. */
    const juce::Array<float>& getLevels() const noexcept { return levels; }

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    const CardKind kind;
    juce::Array<float> levels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumDisplay)
};

#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

//==============================================================================
/**
    Judges the detector and the listening display on recorded instruments: sampled
    notes of the General MIDI sound font rendered by fluidsynth, every semitone of each
    instrument's range held for 1.5 s, clean and in white noise. Synthetic signals miss
    what real recordings carry: a bow's noise, a choir's ensemble, a string decaying into
    its second harmonic. Skipped, with a line that says so, when fluidsynth or the font
    is not installed.
*/
class InstrumentEvaluation final
{
public:
    explicit InstrumentEvaluation() = default;

    void recordedInstruments();

private:
    /** One instrument of the font: its program and the notes of its range. */
    struct Instrument
    {
        const char* name;
        int program;
        int lowestNote, highestNote;
    };

    /** An instrument's notes rendered one after another, with each held note's true pitch. */
    struct Rendering
    {
        std::vector<float> samples;
        std::vector<int> notes;
        std::vector<std::optional<double>> truePitch;   // none where it could not be measured
    };

    static std::optional<Rendering> render (const Instrument& instrument, const juce::File& font, const juce::File& folder);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentEvaluation)
};

#pragma once

#include "helpers/EditorListening.h"

#include <functional>
#include <string>
#include <vector>

//==============================================================================
/**
    Judges what the frequency box shows while listening: the real processor driven with
    a sung vowel in 512-sample host blocks and a timer every 33 ms, once with the box
    rule the timer had before it had a pitch tracker and once with the real editor. Also
    the detector through the processor's own capture at every common host rate.
*/
class DisplayEvaluation final
{
public:
    explicit DisplayEvaluation();

    void hostRates();
    void steadyTones();
    void steps();
    void vibratoLine();

private:
    /** One way of turning a signal into what the box shows on every tick. */
    struct NamedDisplay
    {
        std::string name;
        std::function<testing_helpers::DisplayTrace (const std::vector<float>& signal, double rate)> run;
    };

    std::vector<NamedDisplay> rules;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayEvaluation)
};

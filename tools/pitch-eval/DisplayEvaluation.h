#pragma once

#include "helpers/PitchDisplaySimulation.h"

#include <functional>
#include <string>
#include <vector>

//==============================================================================
/**
    Judges what the frequency box shows while listening: the real processor driven with
    a sung vowel in 512-sample host blocks and the editor's timer every 33 ms, for each
    rule that turns the published detections into the box. Also the detector through
    the processor's own capture at every common host rate.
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
    struct NamedRule
    {
        std::string name;
        std::function<testing_helpers::DisplayRule()> make;
    };

    std::vector<NamedRule> rules;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayEvaluation)
};

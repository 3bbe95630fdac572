#include "DisplayEvaluation.h"
#include "FrameEvaluation.h"
#include "InstrumentEvaluation.h"
#include "VowelEvaluation.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>

//==============================================================================
// Prints the figures for the pitch road's known faults, for Tonalith's detector and its
// display beside aubio's yin and yinfft. With no arguments every section runs; otherwise
// only the named ones: onsets, quiet, band, rates, noise, steady, steps, vibrato, vowels, held, missing, plucked, instruments.
int main (int argc, char* argv[])
{
    // The display figures drive a real editor.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    FrameEvaluation frames;
    DisplayEvaluation display;
    VowelEvaluation vowels;
    InstrumentEvaluation instruments;

    const std::map<std::string, std::function<void()>> sections {
        { "onsets",  [&] { frames.onsetsAfterSilence(); } },
        { "quiet",   [&] { frames.quietVoicesAndNoise(); } },
        { "band",    [&] { frames.topOfTheRange(); } },
        { "rates",   [&] { display.hostRates(); } },
        { "noise",   [&] { frames.tonesInNoise(); } },
        { "steady",  [&] { display.steadyTones(); } },
        { "steps",   [&] { display.steps(); } },
        { "vibrato", [&] { display.vibratoLine(); } },
        { "vowels",  [&] { vowels.sungVowels(); } },
        { "held",    [&] { vowels.heldNotes(); } },
        { "missing", [&] { frames.missingFundamental(); } },
        { "plucked", [&] { frames.pluckedAndStruck(); } },
        { "instruments", [&] { instruments.recordedInstruments(); } },
    };

    const char* order[] = { "onsets", "quiet", "band", "rates", "noise", "steady", "steps", "vibrato", "vowels", "held", "missing", "plucked", "instruments" };

    if (argc <= 1)
    {
        for (const auto* name : order)
            sections.at (name)();

        return 0;
    }

    for (int i = 1; i < argc; ++i)
    {
        const auto section = sections.find (argv[i]);

        if (section == sections.end())
        {
            std::fprintf (stderr, "unknown section '%s'\n", argv[i]);
            return 2;
        }

        section->second();
    }

    return 0;
}

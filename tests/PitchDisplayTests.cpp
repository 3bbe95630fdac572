#include "helpers/EditorListening.h"
#include "helpers/PitchSignals.h"
#include "helpers/SungVowels.h"

#include <gtest/gtest.h>

#include <algorithm>

// The listening display as a whole: a real processor fed a sung vowel in 512-sample host
// blocks, and the real editor's timer every 33 ms of simulated time, its tracker deciding
// the box. The times below are simulated, not measured.

using namespace testing_helpers;
using namespace testing_helpers::display_measures;
using pitch_signals::makeVowel;
using pitch_signals::noteFrequency;

namespace
{
    constexpr double rate = 44100.0;
    constexpr double peak = -12.0;
}

//==============================================================================
TEST (PitchDisplay, ASteadyNoteIsShownWithinThreeCentsHoweverItWasReached)
{
    // The box used to keep a value up to 1 % (17 cents) off when the note was reached
    // from a neighbour.
    for (auto note : { 48, 60, 69, 81 })
    {
        for (auto interval : { 0, -1, 2 })
        {
            const auto change = 0.4 + 0.0013 * note;
            const auto changeSample = (int) (change * rate);
            const auto frequency = noteFrequency (note);
            const auto before = noteFrequency (note + interval);
            auto signal = makeVowel ((int) ((change + 1.2) * rate), rate,
                                     [=] (int i) { return i < changeSample ? before : frequency; }, peak);

            if (interval == 0)
                std::fill (signal.begin(), signal.begin() + changeSample, 0.0f);

            const auto trace = simulateEditorDisplay (signal, rate);
            EXPECT_LE (worstError (trace, change + 0.5, change + 1.2, frequency), 3.0) << "note " << note << " from " << interval;
        }
    }
}

TEST (PitchDisplay, AfterAStepTheBoxIsWithinTenCentsOfTheNewNoteWithin150Milliseconds)
{
    for (auto semitones : { 1, -1, 2, -2 })
    {
        std::vector<double> latencies;

        for (int position = 0; position < 12; ++position)
        {
            const auto stepTime = 0.7 + position * 0.033 / 12.0;
            const auto stepSample = (int) (stepTime * rate);
            const auto from = noteFrequency (64);
            const auto to = noteFrequency (64 + semitones);
            const auto signal = makeVowel ((int) ((stepTime + 0.5) * rate), rate, [=] (int i) { return i < stepSample ? from : to; }, peak);

            const auto onset = (double) stepSample / rate;
            latencies.push_back (settleTime (simulateEditorDisplay (signal, rate), onset, onset + 0.5, to, 10.0));
        }

        std::sort (latencies.begin(), latencies.end());
        EXPECT_LE (latencies[latencies.size() / 2], 0.150) << semitones << " semitones";
        EXPECT_LE (latencies.back(), 0.200) << semitones << " semitones";
    }
}

TEST (PitchDisplay, ASungLineWithVibratoNeitherJumpsAnOctaveNorFlickers)
{
    // +/-50 cents at 6 Hz, centred on the note or 15 cents off it: the readings cross into
    // the neighbouring notes, the name on the box must not.
    const int line[] = { 60, 62, 64, 65, 67, 64, 60 };
    constexpr double noteLength = 0.6;

    for (auto offset : { 0.0, 15.0, -15.0 })
    {
        const auto pitchAt = [&] (double time)
        {
            const auto index = std::min ((int) (time / noteLength), (int) std::size (line) - 1);
            return noteFrequency (line[index] + (offset + 50.0 * std::sin (juce::MathConstants<double>::twoPi * 6.0 * time)) / 100.0);
        };

        const auto signal = makeVowel ((int) (noteLength * std::size (line) * rate), rate, [&] (int i) { return pitchAt (i / rate); }, peak);
        const auto trace = simulateEditorDisplay (signal, rate);

        EXPECT_EQ (readingsAnOctaveOff (trace, pitchAt), 0) << offset;

        for (size_t note = 0; note < std::size (line); ++note)
        {
            const auto start = (double) note * noteLength;
            EXPECT_EQ (noteChanges (trace, start + 0.25, start + noteLength), 0) << "offset " << offset << ", note " << note;
            EXPECT_EQ (nearestNoteNumber (trace.box[(size_t) ((start + noteLength - 0.01) / 0.033) - 1]), line[note]) << offset;
        }
    }
}

TEST (PitchDisplay, AHeldNoteIsShownThroughAShortNoisyGap)
{
    // A held A3 drowned for a moment by noise as loud as the voice: the blocks in the gap
    // have sound but no pitch. The note stays shown, as detected, and comes back unchanged.
    using namespace testing_helpers::sung_vowels;

    Phrase phrase;
    phrase.notes = { 57.0 };
    phrase.noteSeconds = { 2.0 };
    auto voice = sing (phrase, rate, peak);

    for (auto gapSeconds : { 0.15, 0.3 })
    {
        auto signal = voice.samples;
        const auto gapStart = (size_t) (1.0 * rate);
        const auto gapLength = (size_t) (gapSeconds * rate);
        const auto noise = pitch_signals::makeNoise ((int) gapLength, pitch_signals::NoiseColour::white, peak - 6.0, 9);

        for (size_t i = 0; i < gapLength; ++i)
            signal[gapStart + i] = noise[i];

        EditorHarness h;
        h.processor.prepareToPlay (rate, 512);
        h.click (h.editor->frequencyEntry.listenButton);

        // What is shown as detected on each tick; 0 while the prompt shows.
        const auto trace = runTicks (h.processor, signal, rate, [&]
        {
            h.tick();
            const auto detected = h.editor->frequencyEntry.hintLabel.getText().startsWith ("Listening - detected ");
            return detected ? parseFrequencyText (h.editor->frequencyEntry.frequencyInput.getText()) : 0.0;
        });

        EXPECT_LE (worstError (trace, 0.4, 2.0, noteFrequency (57)), 50.0) << gapSeconds << " s";
        EXPECT_EQ (noteChanges (trace, 0.4, 2.0), 0) << gapSeconds << " s";
    }
}

/*
 * Scores pitch readers against sung recordings whose per-sample sound labels give the truth.
 * makeReaders builds one reader that drives the processor and one for each of aubio's yin and
 * yinfft, and each returns readings keyed by the end sample of a window. Tally::add sorts each
 * reading into right, an octave high or low, wrong or none, and counts readings on voiceless
 * windows as false alarms. sungVowels and heldNotes print those counts as percentages per voice
 * and vowel, clean and with white noise added.
 */
#include "VowelEvaluation.h"

#include "AubioPitch.h"

#include "helpers/PitchDisplaySimulation.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
    using namespace testing_helpers::sung_vowels;
    using testing_helpers::pitch_signals::centsBetween;

    // The rate and block size match the processor's host feed, and the window length is the
    // detector's own block, so the aubio readers judge windows of the same length.
    constexpr double rate = 44100.0;
    constexpr int hostBlockSize = 512;
    constexpr int windowSize = PitchDetector::blockSize;
    constexpr int phrasesPerVowel = 12;

    // Formats a share as a six-wide figure with one decimal so the columns line up, for example 3
    // of 8 gives "  37.5"; a zero total prints 0.0 instead of dividing by zero.
    std::string percent (int count, int total)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%6.1f", total > 0 ? 100.0 * count / total : 0.0);
        return text;
    }

    // True only if none of the windowSize samples ending at end is labelled voice; end must be at
    // least windowSize.
    bool holdsNoVoice (const Recording& recording, size_t end)
    {
        for (auto i = end - windowSize; i < end; ++i)
            if (recording.sounds[i] == Sound::voice)
                return false;

        return true;
    }
}

//==============================================================================
void VowelEvaluation::Tally::add (const Recording& recording, const Readings& readings, double lowestPitch, double highestPitch)
{
    // Each reading is judged on the window of windowSize samples that ends at its key.
    for (const auto& [end, reading] : readings)
    {
        // Windows without a steady pitch fall through to the voiceless check below; a window that
        // touches voice but has no steady pitch is counted nowhere.
        if (const auto truth = steadyPitchOf (recording, end, windowSize))
        {
            // Out-of-range windows are skipped outright, neither voiced nor voiceless, which is
            // how one case's tally is narrowed to a pitch band.
            if (*truth < lowestPitch || *truth > highestPitch)
                continue;

            // Within 50 cents of a target; with a true pitch of 200 Hz, a reading of 400 Hz is
            // about 1200 cents off and so not right, but it is near 2 × 200 and counts as an
            // octave high.
            const auto near = [&] (double target) { return reading.has_value() && std::abs (centsBetween (*reading, target)) <= 50.0; };

            // The order matters: a reading is tested against the true pitch before either octave,
            // so each window lands in exactly one count.
            if (! reading.has_value())
                ++none;
            else if (near (*truth))
                ++right;
            else if (near (2.0 * *truth))
                ++octaveHigh;
            else if (near (0.5 * *truth))
                ++octaveLow;
            else
                ++wrong;
        }
        else if (lowestPitch <= 0.0 && holdsNoVoice (recording, end))
        {
            // Voiceless windows are counted only when no lower bound is given, so band-limited
            // tallies, and heldNotes, which passes 1.0, never record false alarms.
            ++unvoiced;
            falseAlarms += reading.has_value() ? 1 : 0;
        }
    }
}

// The processor's reader comes first; heldNotes takes the front entry and relies on that order.
std::vector<VowelEvaluation::Reader> VowelEvaluation::makeReaders()
{
    std::vector<Reader> readers;

    // As the editor reads it: the processor's own capture, detectPitch, and a reading only
    // with a positive confidence.
    readers.push_back ({ "Tonalith", [] (const std::vector<float>& samples)
    {
        // Readings come from the helper that feeds the whole recording to the processor in
        // hostBlockSize blocks.
        return testing_helpers::readEveryHandOff (samples, rate, hostBlockSize);
    } });

    // The lambda captures the string literal's pointer, which stays valid after the loop ends.
    for (const auto* method : { "yin", "yinfft" })
    {
        readers.push_back ({ std::string ("aubio ") + method, [method] (const std::vector<float>& samples)
        {
            // A fresh aubio object is made for each recording, so no state carries over from the
            // previous one.
            AubioPitch aubio (method, windowSize, windowSize, rate);
            Readings readings;

            // Window ends step by one host block from windowSize up to the recording's length, so
            // a recording shorter than windowSize gives no readings.
            for (size_t end = windowSize; end <= samples.size(); end += hostBlockSize)
                readings.emplace_back (end, aubio.detect (samples.data() + end - windowSize));

            return readings;
        } });
    }

    return readers;
}

//==============================================================================
void VowelEvaluation::sungVowels()
{
    std::printf ("\n== 6. Sung vowels: %d phrases per vowel of glottal pulses (jitter, shimmer, vibrato, glides, breath)\n", phrasesPerVowel);
    std::printf ("     through five formants, at 44.1 kHz through the processor in 512-sample blocks, read after every\n");
    std::printf ("     hand-off; aubio on the same windows. Shares of the windows of voice alone that move by 150 cents at\n");
    std::printf ("     most (not across a glide): right = within 50 cents of the window's mean pitch, oct+ / oct- = an octave\n");
    std::printf ("     high / low, none = no reading; false = windows of breath, silence or noise alone with a reading.\n");
    std::printf ("     White noise at the SNR to the voice's RMS over the whole recording.\n");
    std::printf ("  %-26s %-36s %-22s %-22s\n", "", "clean", "20 dB SNR", "10 dB SNR");
    std::printf ("  %-26s %s\n", "", " right   oct+   oct-   none  false   right   none  false   right   none  false");

    // The signal-to-noise ratios in dB for the two noisy column groups, in the order the header
    // prints them.
    const double ratios[] = { 20.0, 10.0 };

    struct Case
    {
        Voice voice;
        Vowel vowel;
        juce::int64 seed;
    };

    std::vector<Case> cases;

    for (auto voice : { Voice::male, Voice::female })
        for (auto vowel : { Vowel::a, Vowel::i, Vowel::u })
            cases.push_back ({ voice, vowel, 1000 + 10 * (int) voice + (int) vowel });

    for (const auto& reader : makeReaders())
    {
        std::printf ("  %s:\n", reader.name.c_str());
        // Each band tally is fed by only one of the six cases; the bands pick out the high end of
        // the male /a/ phrases and the low end of the male /u/ ones.
        Tally maleAHigh, maleULow;
        // Index 0 sums the clean shares right and indexes 1 and 2 the noisy ones, one term per
        // case, averaged after the loop.
        double rightSums[3] {};

        for (const auto& c : cases)
        {
            const auto clean = singPhrases (c.vowel, c.voice, phrasesPerVowel, rate, c.seed);
            const auto cleanReadings = reader.read (clean.samples);
            Tally tally;
            tally.add (clean, cleanReadings);
            rightSums[0] += 100.0 * tally.right / tally.voiced();

            std::string cells = percent (tally.right, tally.voiced()) + " " + percent (tally.octaveHigh, tally.voiced()) + " "
                              + percent (tally.octaveLow, tally.voiced()) + " " + percent (tally.none, tally.voiced()) + " "
                              + percent (tally.falseAlarms, tally.unvoiced);

            // The band tallies reuse the clean readings already taken instead of reading the
            // recording again.
            if (c.voice == Voice::male && c.vowel == Vowel::a)
                maleAHigh.add (clean, cleanReadings, 320.0, 480.0);

            if (c.voice == Voice::male && c.vowel == Vowel::u)
                maleULow.add (clean, cleanReadings, 120.0, 160.0);

            for (size_t r = 0; r < std::size (ratios); ++r)
            {
                // Each ratio gets noise on a fresh copy of the clean recording, so noise from the
                // 20 dB pass never adds to the 10 dB pass.
                auto noisy = clean;
                // The noise seed differs from the phrase seed but is the same for every reader, so
                // all readers hear identical noise.
                addNoise (noisy, ratios[r], c.seed + 1);
                Tally noisyTally;
                noisyTally.add (noisy, reader.read (noisy.samples));
                rightSums[r + 1] += 100.0 * noisyTally.right / noisyTally.voiced();
                cells += " " + percent (noisyTally.right, noisyTally.voiced()) + " " + percent (noisyTally.none, noisyTally.voiced())
                       + " " + percent (noisyTally.falseAlarms, noisyTally.unvoiced);
            }

            const auto label = std::string (nameOf (c.voice)) + " " + nameOf (c.vowel);
            std::printf ("    %-24s %s\n", label.c_str(), cells.c_str());
        }

        // The mean is over the six voice and vowel cases, each weighted equally whatever its
        // window count.
        const auto count = (double) cases.size();
        std::printf ("    %-24s %6.1f %-27s %6.1f %-13s %6.1f\n", "mean of the vowels", rightSums[0] / count, "", rightSums[1] / count, "",
                     rightSums[2] / count);

        // The band rows print right, both octaves and none, then the number of voiced windows in
        // the band.
        for (const auto& [label, tally] : { std::make_pair ("male /a/ at 320-480 Hz", maleAHigh), std::make_pair ("male /u/ at 120-160 Hz", maleULow) })
            std::printf ("    %-24s %s %s %s %s   (%d windows)\n", label, percent (tally.right, tally.voiced()).c_str(),
                         percent (tally.octaveHigh, tally.voiced()).c_str(), percent (tally.octaveLow, tally.voiced()).c_str(),
                         percent (tally.none, tally.voiced()).c_str(), tally.voiced());
    }
}

//==============================================================================
void VowelEvaluation::heldNotes()
{
    std::printf ("\n== 6b. Every semitone of each voice's range held for 1 s on each vowel (vibrato 60 cents at 5.5 Hz, jitter\n");
    std::printf ("      0.8 %%, shimmer 4 %%), clean and at 20 dB SNR; windows from 0.1 s in, as in 6. Tonalith only\n");
    std::printf ("  %-26s %s\n", "", " right   oct+   oct-  other   none   right   oct+   oct-  other   none");

    // Only the processor's reader is run here.
    const auto reader = makeReaders().front();

    for (auto voice : { Voice::male, Voice::female })
    {
        for (auto vowel : { Vowel::a, Vowel::i, Vowel::u })
        {
            std::string cells;

            // A ratio of 0.0 stands for the clean pass; noise is added only when the ratio is
            // positive.
            for (auto signalToNoise : { 0.0, 20.0 })
            {
                Tally tally;
                const auto [lowest, highest] = rangeOf (voice);

                for (auto note = lowest; note <= highest; ++note)
                {
                    Phrase phrase;
                    phrase.vowel = vowel;
                    phrase.voice = voice;
                    phrase.notes = { (double) note };
                    phrase.noteSeconds = { 1.1 };
                    phrase.vibratoCents = 60.0;
                    phrase.jitter = 0.008;
                    phrase.shimmer = 0.04;
                    phrase.breathiness = voice == Voice::male ? 0.04 : 0.06;
                    // Seeding by note gives each semitone the same jitter and shimmer pattern on
                    // every vowel and at both noise levels.
                    phrase.seed = note;

                    // The swell and the dying away out of the windows judged.
                    auto recording = sing (phrase, rate);
                    // Every label is reset to silence, then only the span from 0.1 s after the
                    // start to 0.1 s before the end is marked voice; at 44.1 kHz that trims 4410
                    // samples from each end.
                    recording.sounds.assign (recording.sounds.size(), Sound::silence);
                    std::fill (recording.sounds.begin() + (long) (0.1 * rate), recording.sounds.end() - (long) (0.1 * rate), Sound::voice);

                    if (signalToNoise > 0.0)
                        addNoise (recording, signalToNoise, note);

                    // Any pitch counts; the edges marked silent are voice, so not a false alarm.
                    tally.add (recording, reader.read (recording.samples), 1.0);
                }

                // Percentages are over voiced windows only; the silent edges never enter the
                // totals.
                const auto total = tally.voiced();
                cells += " " + percent (tally.right, total) + " " + percent (tally.octaveHigh, total) + " " + percent (tally.octaveLow, total)
                       + " " + percent (tally.wrong, total) + " " + percent (tally.none, total);
            }

            const auto label = std::string (nameOf (voice)) + " " + nameOf (vowel);
            std::printf ("    %-24s%s\n", label.c_str(), cells.c_str());
        }
    }
}

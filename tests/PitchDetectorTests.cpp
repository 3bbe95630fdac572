#include "helpers/AllocationCounter.h"
#include "helpers/PitchSignals.h"
#include "helpers/ProcessorFeeding.h"
#include "helpers/SungVowels.h"

#include <gtest/gtest.h>

#include <functional>

using testing_helpers::captureBlock;
using testing_helpers::makeSignal;
using testing_helpers::makeSine;
using testing_helpers::pitch_signals::centsBetween;
using testing_helpers::pitch_signals::makeNoise;
using testing_helpers::pitch_signals::NoiseColour;

namespace
{
    constexpr int blockSize = TonalithAudioProcessor::fftSize;

    std::vector<float> makeSawtooth (double frequency, double sampleRate, float amplitude = 0.5f)
    {
        return makeSignal (blockSize, [=] (int i)
        {
            const auto phase = frequency * i / sampleRate;
            return amplitude * (float) (2.0 * (phase - std::floor (phase + 0.5)));
        });
    }

    /** Detects one block on a processor that has published nothing yet. */
    void detectFresh (TonalithAudioProcessor& processor, const std::vector<float>& block, double sampleRate)
    {
        processor.prepareToPlay (sampleRate, 512);
        processor.detectedFrequency.store (0.0);
        captureBlock (processor, block);
        processor.detectPitch();
    }

    /** A reading within 50 cents of the tone (or the given tolerance), or none at all: never a wrong note. */
    ::testing::AssertionResult isRightOrNone (const PitchDetector::Detection& detection, double tone, double toleranceInCents = 50.0)
    {
        if (detection.outcome != PitchDetector::Outcome::pitch || std::abs (centsBetween (detection.frequency, tone)) <= toleranceInCents)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "read " << detection.frequency << " Hz for " << tone << " Hz";
    }
}

//==============================================================================
TEST (PitchDetector, FindsSinesAcrossTheRange)
{
    const double frequencies[] = { 50.0, 55.0, 61.74, 82.41, 110.0, 146.83, 196.0, 220.0, 261.63, 329.63,
                                   440.0, 523.25, 660.0, 880.0, 1000.0, 1200.0, 1396.91, 1500.0, 1760.0, 2000.0 };

    for (auto rate : { 44100.0, 48000.0 })
    {
        TonalithAudioProcessor processor;

        for (auto frequency : frequencies)
        {
            detectFresh (processor, makeSine (blockSize, frequency, rate), rate);
            const auto detected = processor.detectedFrequency.load();

            ASSERT_GT (processor.pitchConfidence.load(), 0.0f) << frequency << " Hz at " << rate;
            EXPECT_NEAR (centsBetween (detected, frequency), 0.0, 2.0) << frequency << " Hz at " << rate << " gave " << detected;
        }
    }
}

TEST (PitchDetector, FindsTheFundamentalOfSawtoothWaves)
{
    const double frequencies[] = { 55.0, 82.41, 110.0, 196.0, 261.63, 440.0, 587.33, 880.0, 1000.0 };

    for (auto rate : { 44100.0, 48000.0 })
    {
        TonalithAudioProcessor processor;

        for (auto frequency : frequencies)
        {
            detectFresh (processor, makeSawtooth (frequency, rate), rate);
            const auto detected = processor.detectedFrequency.load();

            ASSERT_GT (processor.pitchConfidence.load(), 0.0f) << frequency << " Hz at " << rate;
            EXPECT_NEAR (centsBetween (detected, frequency), 0.0, 10.0) << frequency << " Hz at " << rate << " gave " << detected;
        }
    }
}

TEST (PitchDetector, TheTopOfTheRangeReadsTheToneNotItsLowerOctave)
{
    // Periods of 22 to 29 samples: the band where a range ending at 1500 Hz read the
    // second dip, an octave low, with full confidence.
    PitchDetector detector;

    for (auto rate : { 44100.0, 48000.0 })
    {
        for (double frequency = 1500.0; frequency <= 2000.0; frequency += 25.0)
        {
            for (auto phase : { 0.0, 1.0, 2.0 })
            {
                const auto block = makeSignal (blockSize, [=] (int i)
                {
                    return 0.5f * (float) std::sin (phase + juce::MathConstants<double>::twoPi * frequency * i / rate);
                });

                const auto detection = detector.detect (block.data(), rate);
                ASSERT_EQ (detection.outcome, PitchDetector::Outcome::pitch) << frequency << " Hz at " << rate;
                EXPECT_NEAR (centsBetween (detection.frequency, frequency), 0.0, 3.0) << frequency << " Hz at " << rate;
            }
        }
    }
}

TEST (PitchDetector, AboveTheRangeThereIsNoReadingRatherThanAWrongOctave)
{
    PitchDetector detector;

    for (auto rate : { 44100.0, 48000.0 })
    {
        for (auto frequency : { 2250.0, 2500.0, 3000.0, 3520.0, 4186.0, 6000.0, 9000.0 })
        {
            const auto detection = detector.detect (makeSine (blockSize, frequency, rate).data(), rate);
            EXPECT_EQ (detection.outcome, PitchDetector::Outcome::noPitch) << frequency << " Hz at " << rate << " read "
                                                                           << detection.frequency;
        }
    }
}

TEST (PitchDetector, BelowTheRangeThereIsNoReading)
{
    // The dip of a 40 Hz period still falls at the longest lag: reading 50 Hz would be
    // four semitones off.
    PitchDetector detector;

    for (auto frequency : { 30.0, 40.0, 45.0 })
    {
        const auto detection = detector.detect (makeSawtooth (frequency, 44100.0).data(), 44100.0);
        EXPECT_TRUE (isRightOrNone (detection, frequency));
    }
}

TEST (PitchDetector, AtLowRatesTonesPastWhatTheRateCarriesGiveNoReading)
{
    // Periods of a few samples used to read an octave low (2000 Hz at 11025 Hz as 1003 Hz)
    // or up to half a semitone sharp. Every tone up to the rate's top is read; none above
    // it gives a wrong note, up to the Nyquist frequency.
    const struct { double rate, highestRead; } cases[] = {
        { 8000.0, 1100.0 }, { 11025.0, 1550.0 }, { 16000.0, 2080.0 }, { 22050.0, 2080.0 },
    };

    PitchDetector detector;

    for (const auto& c : cases)
    {
        for (auto frequency = 800.0; frequency < 0.49 * c.rate; frequency *= 1.01)
        {
            for (auto phase : { 0.0, 1.0, 2.0 })
            {
                const auto block = makeSignal (blockSize, [&] (int i)
                {
                    return 0.5f * (float) std::sin (phase + juce::MathConstants<double>::twoPi * frequency * i / c.rate);
                });

                const auto detection = detector.detect (block.data(), c.rate);
                EXPECT_TRUE (isRightOrNone (detection, frequency, 20.0)) << c.rate;

                if (frequency <= c.highestRead)
                {
                    EXPECT_EQ (detection.outcome, PitchDetector::Outcome::pitch) << frequency << " Hz at " << c.rate;
                }
            }
        }
    }
}

//==============================================================================
TEST (PitchDetector, OnsetsAfterDigitalSilenceNeverGiveAWrongNote)
{
    // A note starting anywhere in the block after digital silence. Where the compared
    // window is all zeros, the differences are rounding noise: there must be no reading.
    PitchDetector detector;

    const struct { double rate, tone; } cases[] = {
        { 44100.0, 220.0 }, { 44100.0, 440.0 }, { 44100.0, 880.0 }, { 48000.0, 220.0 }, { 48000.0, 1000.0 },
    };

    for (const auto& c : cases)
    {
        const auto tone = makeSine (blockSize, c.tone, c.rate);
        int readingsOfSilentWindows = 0;

        for (int onset = 0; onset < blockSize; onset += 3)
        {
            auto block = tone;
            std::fill (block.begin(), block.begin() + onset, 0.0f);
            const auto detection = detector.detect (block.data(), c.rate);

            EXPECT_TRUE (isRightOrNone (detection, c.tone)) << "onset at " << onset << ", " << c.tone << " Hz at " << c.rate;

            // The longest compared window at these rates ends at sample 1087.
            if (onset >= 1088 && detection.outcome == PitchDetector::Outcome::pitch)
                ++readingsOfSilentWindows;
        }

        EXPECT_EQ (readingsOfSilentWindows, 0) << c.tone << " Hz at " << c.rate;
    }
}

TEST (PitchDetector, ATonePartlyInTheBlockIsReadOnceTheWindowHoldsIt)
{
    // The partial first period costs a few cents, depending on where the onset falls.
    PitchDetector detector;
    auto block = makeSine (blockSize, 220.0, 44100.0);
    std::fill (block.begin(), block.begin() + 100, 0.0f);

    const auto detection = detector.detect (block.data(), 44100.0);
    ASSERT_EQ (detection.outcome, PitchDetector::Outcome::pitch);
    EXPECT_NEAR (centsBetween (detection.frequency, 220.0), 0.0, 10.0);
}

//==============================================================================
TEST (PitchDetector, QuietTonesAreReadDownToTheGate)
{
    // A sung vowel peaking at -30 dBFS has an RMS near -40 dBFS; the gate is at -60 dBFS RMS.
    const struct { float amplitude; bool read; } cases[] = {
        { 0.03f, true },        // RMS -36.5 dBFS
        { 0.01f, true },        // RMS -46 dBFS
        { 0.0015f, true },      // RMS -59.5 dBFS
        { 0.0013f, false },     // RMS -60.7 dBFS
    };

    TonalithAudioProcessor processor;

    for (const auto& c : cases)
    {
        detectFresh (processor, makeSine (blockSize, 196.0, 44100.0, c.amplitude), 44100.0);

        if (c.read)
        {
            EXPECT_GT (processor.pitchConfidence.load(), 0.0f) << c.amplitude;
            EXPECT_NEAR (centsBetween (processor.detectedFrequency.load(), 196.0), 0.0, 2.0) << c.amplitude;
        }
        else
        {
            EXPECT_EQ (processor.pitchConfidence.load(), 0.0f) << c.amplitude;
            EXPECT_EQ (processor.detectedFrequency.load(), 0.0) << c.amplitude;
        }
    }
}

TEST (PitchDetector, ConfidenceReflectsPeriodicityAndLevel)
{
    // The periods are compared below about 1 kHz: white noise loses most of its weight
    // there, noise that is strongest in the low end does not.
    const auto noisy = [] (float amplitude, double signalToNoise, NoiseColour colour)
    {
        auto block = makeSine (blockSize, 220.0, 44100.0, amplitude);
        const auto noise = makeNoise (blockSize, colour, 20.0 * std::log10 (amplitude / std::sqrt (2.0)) - signalToNoise, 7);

        for (size_t i = 0; i < block.size(); ++i)
            block[i] += noise[i];

        return block;
    };

    const struct { const char* name; std::vector<float> block; float low, high; } cases[] = {
        { "a loud clean tone", makeSine (blockSize, 220.0, 44100.0, 0.5f), 0.99f, 1.0f },
        { "a clean tone at RMS -37 dBFS", makeSine (blockSize, 220.0, 44100.0, 0.02f), 0.99f, 1.0f },
        { "a clean tone at RMS -49 dBFS", makeSine (blockSize, 220.0, 44100.0, 0.005f), 0.34f, 0.36f },
        { "a loud tone at 20 dB SNR in white noise", noisy (0.5f, 20.0, NoiseColour::white), 0.995f, 1.0f },
        { "a loud tone at 0 dB SNR in white noise", noisy (0.5f, 0.0, NoiseColour::white), 0.95f, 0.985f },
        { "a loud tone at 10 dB SNR in brown noise", noisy (0.5f, 10.0, NoiseColour::brown), 0.93f, 0.96f },
    };

    TonalithAudioProcessor processor;

    for (const auto& c : cases)
    {
        detectFresh (processor, c.block, 44100.0);
        EXPECT_GE (processor.pitchConfidence.load(), c.low) << c.name;
        EXPECT_LE (processor.pitchConfidence.load(), c.high) << c.name;
        EXPECT_NEAR (centsBetween (processor.detectedFrequency.load(), 220.0), 0.0, 10.0) << c.name;
    }
}

TEST (PitchDetector, TonesInNoiseAreReadAtTheirPeriod)
{
    // At 10 dB SNR the dip at the period is broad and rippled; its first local minimum
    // lies off the period, its deepest point does not.
    PitchDetector detector;
    juce::Random random (5);

    for (auto tone : { 110.0, 220.0, 440.0, 880.0 })
    {
        int right = 0;
        constexpr int frames = 40;

        for (int frame = 0; frame < frames; ++frame)
        {
            const auto phase = random.nextDouble() * juce::MathConstants<double>::twoPi;
            auto block = makeSignal (blockSize, [=] (int i)
            {
                return 0.5f * (float) std::sin (phase + juce::MathConstants<double>::twoPi * tone * i / 44100.0);
            });

            const auto noise = makeNoise (blockSize, NoiseColour::white, 20.0 * std::log10 (0.5 / std::sqrt (2.0)) - 10.0, random.nextInt64());

            for (size_t i = 0; i < block.size(); ++i)
                block[i] += noise[i];

            const auto detection = detector.detect (block.data(), 44100.0);
            right += (detection.outcome == PitchDetector::Outcome::pitch && std::abs (centsBetween (detection.frequency, tone)) <= 50.0) ? 1 : 0;
        }

        EXPECT_GE (right, frames * 9 / 10) << tone << " Hz";
    }
}

TEST (PitchDetector, RecordedInstrumentsAreReadAtTheirNote)
{
    // What recorded instruments showed: a high note in noise loses its harmonics and half
    // its fundamental to the voice low-pass while the noise below stays; a plucked string
    // late in its note keeps little fundamental beside its second harmonic; a choir's
    // voices drift apart within a period, so no dip reaches the usual threshold.
    using namespace testing_helpers::sung_vowels;
    constexpr double rate = 44100.0;
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;
    juce::Random random (22);

    // Partials at the given amplitudes and random phases, with white noise this far below
    // the tone's RMS (none for 0).
    const auto tone = [&] (double frequency, std::vector<double> partials, double signalToNoise)
    {
        std::vector<double> phases;

        for (size_t h = 0; h < partials.size(); ++h)
            phases.push_back (random.nextDouble() * twoPi);

        auto block = makeSignal (blockSize, [&] (int i)
        {
            double sample = 0.0;

            for (size_t h = 0; h < partials.size(); ++h)
                sample += partials[h] * std::sin (phases[h] + twoPi * frequency * (double) (h + 1) * i / rate);

            return 0.2f * (float) sample;
        });

        if (signalToNoise > 0.0)
        {
            double energy = 0.0;

            for (auto sample : block)
                energy += (double) sample * sample;

            const auto noise = makeNoise (blockSize, NoiseColour::white, 10.0 * std::log10 (energy / blockSize) - signalToNoise,
                                          random.nextInt64());

            for (size_t i = 0; i < block.size(); ++i)
                block[i] += noise[i];
        }

        return block;
    };

    // Eight voices of a choir on one note, each a little off it with its own vibrato,
    // jitter and breath.
    const auto choir = [] (double note)
    {
        std::vector<float> sum;

        for (int voice = 0; voice < 8; ++voice)
        {
            Phrase phrase;
            phrase.notes = { note + 0.12 * (voice - 3.5) / 3.5 };
            phrase.noteSeconds = { 1.0 };
            phrase.vibratoRate = 5.0 + 0.2 * voice;
            phrase.jitter = 0.02;
            phrase.seed = 100 + voice;
            const auto sung = sing (phrase, rate, -30.0);

            sum.resize (sung.samples.size(), 0.0f);

            for (size_t i = 0; i < sung.samples.size(); ++i)
                sum[i] += sung.samples[i];
        }

        return sum;
    };

    struct Case
    {
        const char* name;
        double frequency;
        std::function<std::vector<float> (int frame)> block;
        double share = 0.9;     // of the frames read right at least
    };

    const auto choirOnG2 = choir (43.0);

    const Case cases[] = {
        { "a clarinet's G6 (odd partials) at 10 dB SNR", 1568.0, [&] (int) { return tone (1568.0, { 0.4, 0.0, 1.0, 0.0, 0.7 }, 10.0); } },
        { "a clarinet's A#6 at 10 dB SNR", 1864.7, [&] (int) { return tone (1864.7, { 0.4, 0.0, 1.0, 0.0, 0.7 }, 10.0); } },
        { "a violin's C7 at 10 dB SNR", 2093.0, [&] (int) { return tone (2093.0, { 0.5, 1.0, 0.6, 0.4 }, 10.0); } },
        { "a guitar's E2 whose fundamental has died away", 82.41, [&] (int) { return tone (82.41, { 0.14, 1.0, 0.0, 0.3 }, 0.0); } },
        { "a choir on G2", 98.0, [&] (int frame) {
            const auto start = choirOnG2.begin() + 8192 + 512 * frame;
            return std::vector<float> (start, start + blockSize); }, 0.66 },
    };

    PitchDetector detector;

    for (const auto& c : cases)
    {
        int right = 0, wrong = 0;
        constexpr int frames = 40;

        for (int frame = 0; frame < frames; ++frame)
        {
            const auto detection = detector.detect (c.block (frame).data(), rate);

            if (detection.outcome == PitchDetector::Outcome::pitch)
                (std::abs (centsBetween (detection.frequency, c.frequency)) <= 50.0 ? right : wrong) += 1;
        }

        EXPECT_GE (right, frames * c.share) << c.name << ": " << right << " of " << frames;
        EXPECT_EQ (wrong, 0) << c.name;
    }
}

TEST (PitchDetector, TheRangeEndsAtTheUpperEdgeOfC7)
{
    // A piano's C7 is tuned sharp: 15 cents sharp it has a period under 21 samples at
    // 44.1 kHz. It is read whole; past the edge of C7's band nothing is.
    PitchDetector detector;
    const auto sharpC7 = 2093.005 * std::pow (2.0, 15.0 / 1200.0);
    const auto edge = 2093.005 * std::pow (2.0, 50.0 / 1200.0);

    for (auto rate : { 44100.0, 48000.0 })
    {
        for (auto phase : { 0.0, 0.7, 1.9, 2.6 })
        {
            const auto block = [&] (double frequency)
            {
                return makeSignal (blockSize, [=] (int i)
                {
                    return 0.5f * (float) std::sin (phase + juce::MathConstants<double>::twoPi * frequency * i / rate);
                });
            };

            for (auto frequency : { sharpC7, edge * 0.998 })
            {
                const auto detection = detector.detect (block (frequency).data(), rate);
                ASSERT_EQ (detection.outcome, PitchDetector::Outcome::pitch) << frequency << " Hz at " << rate;
                EXPECT_NEAR (centsBetween (detection.frequency, frequency), 0.0, 5.0) << frequency << " Hz at " << rate;
            }

            for (auto frequency : { edge * 1.004, 2200.0 })
            {
                const auto detection = detector.detect (block (frequency).data(), rate);
                EXPECT_EQ (detection.outcome, PitchDetector::Outcome::noPitch) << frequency << " Hz at " << rate << " read "
                                                                               << detection.frequency;
            }
        }
    }
}

TEST (PitchDetector, SungVowelsAreReadAtTheirPitchNotAnOctaveAway)
{
    // Where the second harmonic sits on the first formant, the half period passed the
    // threshold before the period: a male /a/ near 400 Hz and a male /u/ near 140 Hz read
    // an octave high. In noise the period of a vowel missed the threshold. Sung as a
    // singer sings, with jitter, shimmer, vibrato and breath; windows every 512 samples.
    using namespace testing_helpers::sung_vowels;

    const auto hold = [] (Vowel vowel, Voice voice, double note)
    {
        Phrase phrase;
        phrase.vowel = vowel;
        phrase.voice = voice;
        phrase.notes = { note };
        phrase.noteSeconds = { 1.2 };
        phrase.vibratoCents = 60.0;
        phrase.jitter = 0.008;
        phrase.breathiness = 0.04;
        return sing (phrase, 44100.0);
    };

    const auto inNoise = [] (Recording recording, double signalToNoise)
    {
        addNoise (recording, signalToNoise, 3);
        return recording;
    };

    const struct { const char* name; Recording recording; } cases[] = {
        { "a male /a/ on G4 (392 Hz)", hold (Vowel::a, Voice::male, 67.0) },
        { "a male /a/ on G#4 (415 Hz)", hold (Vowel::a, Voice::male, 68.0) },
        { "a male /u/ near 140 Hz", hold (Vowel::u, Voice::male, 49.5) },
        { "phrases of a male /i/ at 20 dB SNR", inNoise (singPhrases (Vowel::i, Voice::male, 3, 44100.0, 1001), 20.0) },
        { "a female /a/ on A4 at 20 dB SNR", inNoise (hold (Vowel::a, Voice::female, 69.0), 20.0) },
    };

    PitchDetector detector;

    for (const auto& c : cases)
    {
        int right = 0, octaveOff = 0, windows = 0;

        for (size_t end = blockSize; end <= c.recording.samples.size(); end += 512)
        {
            const auto pitch = steadyPitchOf (c.recording, end, blockSize);

            if (! pitch.has_value())
                continue;

            const auto detection = detector.detect (c.recording.samples.data() + end - blockSize, 44100.0);
            const auto read = detection.outcome == PitchDetector::Outcome::pitch;
            right += (read && std::abs (centsBetween (detection.frequency, *pitch)) <= 50.0) ? 1 : 0;
            octaveOff += (read && std::abs (std::abs (centsBetween (detection.frequency, *pitch)) - 1200.0) <= 50.0) ? 1 : 0;
            ++windows;
        }

        ASSERT_GT (windows, 50) << c.name;
        EXPECT_EQ (octaveOff, 0) << c.name;
        EXPECT_GE (right, windows * 97 / 100) << c.name << ": " << right << " of " << windows;
    }
}

TEST (PitchDetector, UnvoicedInputGivesNoReading)
{
    PitchDetector detector;
    const std::pair<const char*, NoiseColour> colours[] = {
        { "white", NoiseColour::white }, { "pink", NoiseColour::pink }, { "brown", NoiseColour::brown }
    };

    EXPECT_EQ (detector.detect (std::vector<float> ((size_t) blockSize, 0.0f).data(), 44100.0).outcome, PitchDetector::Outcome::silence);

    for (const auto& [name, colour] : colours)
    {
        for (auto level : { -10.0, -30.0, -50.0, -59.0 })
        {
            const auto noise = makeNoise (blockSize * 20, colour, level, 11);

            for (int frame = 0; frame < 20; ++frame)
            {
                const auto detection = detector.detect (noise.data() + frame * blockSize, 44100.0);
                EXPECT_NE (detection.outcome, PitchDetector::Outcome::pitch) << name << " noise at " << level << " dBFS read "
                                                                             << detection.frequency;
            }
        }
    }
}

//==============================================================================
TEST (PitchDetector, SilenceClearsBothValues)
{
    for (auto amplitude : { 0.0f, 0.001f })
    {
        TonalithAudioProcessor processor;
        detectFresh (processor, makeSine (blockSize, 220.0, 44100.0), 44100.0);
        ASSERT_GT (processor.detectedFrequency.load(), 0.0);

        captureBlock (processor, makeSine (blockSize, 220.0, 44100.0, amplitude));
        processor.detectPitch();

        EXPECT_EQ (processor.detectedFrequency.load(), 0.0) << amplitude;
        EXPECT_EQ (processor.pitchConfidence.load(), 0.0f) << amplitude;
    }
}

TEST (PitchDetector, TheLevelGateIsInclusiveAtMinus60Decibels)
{
    // A square wave of amplitude a has an RMS of exactly a.
    const auto square = [] (float amplitude)
    {
        return makeSignal (blockSize, [=] (int i) { return (i / 50) % 2 == 0 ? amplitude : -amplitude; });
    };

    TonalithAudioProcessor processor;
    detectFresh (processor, square (0.001f), 44100.0);
    EXPECT_GT (processor.pitchConfidence.load(), 0.0f);

    detectFresh (processor, square (0.00099f), 44100.0);
    EXPECT_EQ (processor.pitchConfidence.load(), 0.0f);
    EXPECT_EQ (processor.detectedFrequency.load(), 0.0);
}

TEST (PitchDetector, RejectionsKeepTheLastFrequency)
{
    const auto noise = [] { juce::Random random (42); return makeSignal (blockSize, [&] (int) { return random.nextFloat() - 0.5f; }); }();

    const struct { const char* name; double rate; std::vector<float> block; } cases[] = {
        { "a constant level", 44100.0, std::vector<float> ((size_t) blockSize, 0.5f) },
        { "white noise", 44100.0, noise },
        { "a tone above the range", 44100.0, makeSine (blockSize, 3000.0, 44100.0) },
        { "a rate of 50 Hz", 50.0, makeSine (blockSize, 10.0, 44100.0) },
        { "a rate of 0 Hz", 0.0, makeSine (blockSize, 10.0, 44100.0) },
        { "a negative rate", -48000.0, makeSine (blockSize, 10.0, 44100.0) },
    };

    for (const auto& c : cases)
    {
        TonalithAudioProcessor processor;
        detectFresh (processor, makeSine (blockSize, 440.0, 44100.0), 44100.0);
        const auto accepted = processor.detectedFrequency.load();
        ASSERT_NEAR (accepted, 440.0, 1.0);

        processor.prepareToPlay (c.rate, 512);
        captureBlock (processor, c.block);
        processor.detectPitch();

        EXPECT_EQ (processor.detectedFrequency.load(), accepted) << c.name;
        EXPECT_EQ (processor.pitchConfidence.load(), 0.0f) << c.name;
    }
}

TEST (PitchDetector, RatesOutsideTheUsableRangeGiveNoReading)
{
    // Rates the processor's capture never hands over, given to the detector directly.
    PitchDetector detector;
    const auto block = makeSine (blockSize, 10.0, 44100.0);

    for (auto rate : { 4.0e6, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (detector.detect (block.data(), rate).outcome, PitchDetector::Outcome::noPitch) << rate;
}

//==============================================================================
TEST (PitchDetector, EachAcceptedBlockIsPublishedAsDetected)
{
    // The display smooths within a note; the processor publishes what it detected.
    const auto block = makeSine (blockSize, 220.0, 44100.0);

    TonalithAudioProcessor reference;
    detectFresh (reference, block, 44100.0);
    const auto raw = reference.detectedFrequency.load();

    for (auto previous : { 210.0, 180.0, 0.0 })
    {
        TonalithAudioProcessor processor;
        captureBlock (processor, block);
        processor.detectedFrequency.store (previous);
        processor.detectPitch();
        EXPECT_EQ (processor.detectedFrequency.load(), raw) << previous;
    }
}

TEST (PitchDetector, DetectionAllocatesNothing)
{
    // Every path: a tone, a vowel whose period search weighs halves and multiples, noise, silence.
    using namespace testing_helpers::sung_vowels;

    Phrase phrase;
    phrase.notes = { 67.0 };
    phrase.noteSeconds = { 0.3 };
    const auto vowel = sing (phrase, 44100.0);

    const std::vector<float> blocks[] = {
        makeSine (blockSize, 220.0, 44100.0),
        std::vector<float> (vowel.samples.begin() + 4096, vowel.samples.begin() + 4096 + blockSize),
        makeNoise (blockSize, NoiseColour::pink, -20.0, 3),
        std::vector<float> ((size_t) blockSize, 0.0f),
    };

    PitchDetector detector;

    for (const auto& block : blocks)
    {
        const AllocationCounter counter;
        detector.detect (block.data(), 44100.0);
        EXPECT_EQ (counter.getCount(), 0u);
    }
}

TEST (PitchDetector, TheSameBlockTwicePublishesTheSameFrequency)
{
    TonalithAudioProcessor processor;
    detectFresh (processor, makeSine (blockSize, 330.0, 48000.0), 48000.0);
    const auto first = processor.detectedFrequency.load();

    processor.detectPitch();
    EXPECT_DOUBLE_EQ (processor.detectedFrequency.load(), first);
}

TEST (PitchDetector, TheLagRangeFollowsTheSampleRate)
{
    // At 8000 Hz the range reaches the top with periods of a few samples, where
    // interpolating the normalised scores is coarser; at 96000 Hz, a rate the capture
    // decimates but the detector still takes, the window holds the longest period.
    const struct { double rate, frequency, toleranceInCents; } cases[] = {
        { 8000.0, 100.0, 2.0 }, { 8000.0, 1000.0, 15.0 }, { 22050.0, 300.0, 2.0 },
        { 96000.0, 440.0, 2.0 }, { 96000.0, 1500.0, 2.0 },
    };

    PitchDetector detector;

    for (const auto& c : cases)
    {
        const auto detection = detector.detect (makeSine (blockSize, c.frequency, c.rate).data(), c.rate);
        ASSERT_EQ (detection.outcome, PitchDetector::Outcome::pitch) << c.frequency << " Hz at " << c.rate;
        EXPECT_NEAR (centsBetween (detection.frequency, c.frequency), 0.0, c.toleranceInCents) << c.frequency << " Hz at " << c.rate;
    }
}

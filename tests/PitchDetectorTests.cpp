#include "helpers/ProcessorFeeding.h"

#include <gtest/gtest.h>

using testing_helpers::captureBlock;
using testing_helpers::makeSignal;
using testing_helpers::makeSine;

namespace
{
    constexpr int blockSize = TonalithAudioProcessor::fftSize;

    double centsBetween (double frequency, double reference)
    {
        return 1200.0 * std::log2 (frequency / reference);
    }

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
}

//==============================================================================
TEST (PitchDetector, FindsSinesAcrossTheRange)
{
    const double frequencies[] = { 50.0, 55.0, 61.74, 82.41, 110.0, 146.83, 196.0, 220.0, 261.63, 329.63,
                                   440.0, 523.25, 660.0, 880.0, 1000.0, 1200.0, 1396.91, 1500.0 };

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

TEST (PitchDetector, ConfidenceFollowsTheLevel)
{
    const struct { float amplitude; float confidence; } cases[] = {
        { 0.5f, 1.0f },          // 4 x RMS 0.354 is limited to 1
        { 0.05f, 0.1414f },      // RMS 0.0354
        { 0.02f, 0.0566f },      // RMS 0.0141
    };

    TonalithAudioProcessor processor;

    for (const auto& c : cases)
    {
        detectFresh (processor, makeSine (blockSize, 220.0, 44100.0, c.amplitude), 44100.0);
        EXPECT_NEAR (processor.pitchConfidence.load(), c.confidence, 1.0e-3f) << c.amplitude;
        EXPECT_NEAR (centsBetween (processor.detectedFrequency.load(), 220.0), 0.0, 2.0) << c.amplitude;
    }
}

//==============================================================================
TEST (PitchDetector, SilenceClearsBothValues)
{
    for (auto amplitude : { 0.0f, 0.005f })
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

TEST (PitchDetector, TheSilenceGateIsInclusiveAtOnePercent)
{
    // A square wave of amplitude a has an RMS of exactly a.
    const auto square = [] (float amplitude)
    {
        return makeSignal (blockSize, [=] (int i) { return (i / 50) % 2 == 0 ? amplitude : -amplitude; });
    };

    TonalithAudioProcessor processor;
    detectFresh (processor, square (0.01f), 44100.0);
    EXPECT_GT (processor.pitchConfidence.load(), 0.0f);

    detectFresh (processor, square (0.0099f), 44100.0);
    EXPECT_EQ (processor.pitchConfidence.load(), 0.0f);
    EXPECT_EQ (processor.detectedFrequency.load(), 0.0);
}

TEST (PitchDetector, RejectionsKeepTheLastFrequency)
{
    const auto noise = [] { juce::Random random (42); return makeSignal (blockSize, [&] (int) { return random.nextFloat() - 0.5f; }); }();

    const struct { const char* name; double rate; std::vector<float> block; } cases[] = {
        { "a constant level", 44100.0, std::vector<float> ((size_t) blockSize, 0.5f) },
        { "white noise", 44100.0, noise },
        { "a rate of 50 Hz", 50.0, makeSine (blockSize, 10.0, 44100.0) },
        { "a rate of 0 Hz", 0.0, makeSine (blockSize, 10.0, 44100.0) },
        { "a negative rate", -48000.0, makeSine (blockSize, 10.0, 44100.0) },
        { "a rate of 4 MHz", 4.0e6, makeSine (blockSize, 10.0, 44100.0) },
        { "an infinite rate", std::numeric_limits<double>::infinity(), makeSine (blockSize, 10.0, 44100.0) },
        { "a rate that is NaN", std::numeric_limits<double>::quiet_NaN(), makeSine (blockSize, 10.0, 44100.0) },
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

//==============================================================================
TEST (PitchDetector, SmoothsOnlyCloseResults)
{
    const auto block = makeSine (blockSize, 220.0, 44100.0);

    TonalithAudioProcessor reference;
    detectFresh (reference, block, 44100.0);
    const auto raw = reference.detectedFrequency.load();

    const struct { double previous; double expected; } cases[] = {
        { 210.0, 210.0 * 0.7 + raw * 0.3 },   // within 15 %
        { 180.0, raw },                      // |220 - 180| = 40 is not below 27
        { 0.0, raw },
    };

    for (const auto& c : cases)
    {
        TonalithAudioProcessor processor;
        captureBlock (processor, block);
        processor.detectedFrequency.store (c.previous);
        processor.detectPitch();
        EXPECT_NEAR (processor.detectedFrequency.load(), c.expected, 1.0e-9) << c.previous;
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
    // At 8000 Hz the range is 50 to 1600 Hz, with periods of a few samples at the top,
    // where interpolating the normalised scores is coarser; at 96000 Hz each lag
    // compares only 128 samples.
    const struct { double rate, frequency, toleranceInCents; } cases[] = {
        { 8000.0, 100.0, 2.0 }, { 8000.0, 1000.0, 15.0 }, { 22050.0, 300.0, 2.0 },
        { 96000.0, 440.0, 2.0 }, { 96000.0, 1500.0, 2.0 },
    };

    for (const auto& c : cases)
    {
        TonalithAudioProcessor processor;
        detectFresh (processor, makeSine (blockSize, c.frequency, c.rate), c.rate);
        EXPECT_NEAR (centsBetween (processor.detectedFrequency.load(), c.frequency), 0.0, c.toleranceInCents)
            << c.frequency << " Hz at " << c.rate;
    }
}

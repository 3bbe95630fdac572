/*
 * Tests for the processor's spectrum analysis. Samples reach it one at a time through
 * captureSample or in blocks through processBlock, and they fill a FIFO. The sample after a full
 * FIFO hands a block both to the spectrum analysis and to the pitch capture. The spectrum hand-off
 * sets spectrumReady and leaves spectrumLevels in place until takeSpectrumFrame copies them out
 * and clears the flag; while the flag stands, further full FIFOs are thrown away. The axis tests
 * check the static mappings from levels to bins and from magnitudes to levels, and the rest check
 * output silencing, allocations and reset.
 */
#include "helpers/AllocationCounter.h"
#include "helpers/ProcessorFeeding.h"

#include <gtest/gtest.h>

#include <limits>

using testing_helpers::feed;
using testing_helpers::makeSignal;
using testing_helpers::makeSine;

namespace
{
    // Read from the processor so the tests follow its FIFO length; each "+ 1" below is the extra
    // sample that triggers the hand-off.
    constexpr int fftSize = TonalithAudioProcessor::fftSize;

    // Copies the levels into a vector so frames can be compared with EXPECT_EQ and kept after the
    // processor that made them is gone.
    std::vector<float> levelsOf (const TonalithAudioProcessor& processor)
    {
        return { std::begin (processor.spectrumLevels), std::end (processor.spectrumLevels) };
    }
}

//==============================================================================
TEST (SpectrumHandOff, NothingIsHandedOverUntilTheSampleAfterTheFifoFills)
{
    TonalithAudioProcessor processor;
    const auto block = makeSignal (fftSize, [] (int i) { return (float) i / fftSize; });

    for (auto sample : block)
        processor.captureSample (sample);

    // Exactly fftSize samples fill the FIFO but hand nothing over; only the following call does.
    EXPECT_FALSE (processor.spectrumReady.load());
    EXPECT_FALSE (processor.pitchBlockReady.load());

    processor.captureSample (0.75f);

    EXPECT_TRUE (processor.spectrumReady.load());
    EXPECT_TRUE (processor.pitchBlockReady.load());

    // The 2049th sample opened the next FIFO: 2047 more fill it, and the one after
    // that hands over a block that starts with it.
    std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};
    // Taking the frame clears spectrumReady, which has to happen before the next FIFO fills, or
    // that FIFO would be discarded unanalysed.
    ASSERT_TRUE (processor.takeSpectrumFrame (frame));

    for (int i = 1; i < fftSize; ++i)
        processor.captureSample (0.0f);

    // Clears the pitch flag left from the first hand-off, so the check after the next sample sees
    // a fresh hand-over rather than the old one.
    processor.pitchBlockReady.exchange (false);
    EXPECT_FALSE (processor.spectrumReady.load());
    processor.captureSample (0.0f);
    EXPECT_TRUE (processor.spectrumReady.load());
    EXPECT_TRUE (processor.pitchBlockReady.load());
}

TEST (SpectrumHandOff, BlockBoundariesDoNotMatter)
{
    // The same samples in blocks of 1, 7, 512 and 4096 give the same frame.
    const auto signal = makeSine (3 * fftSize, 1000.0, 44100.0);
    std::vector<std::vector<float>> frames;

    // Each block size gets a fresh processor, and since no frame is taken each run keeps the frame
    // from its first full FIFO; exact equality means the FIFO position carries across block edges
    // with no sample lost or repeated.
    for (auto blockSize : { 1, 7, 512, 4096 })
    {
        TonalithAudioProcessor processor;
        feed (processor, signal, blockSize);
        ASSERT_TRUE (processor.spectrumReady.load());
        frames.push_back (levelsOf (processor));
    }

    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ (frames[i], frames[0]);
}

TEST (SpectrumHandOff, AFullFifoIsDiscardedWhileTheFrameIsUntaken)
{
    TonalithAudioProcessor processor;
    // fftSize + 1 samples: one full FIFO plus the sample that hands it over.
    feed (processor, makeSine (fftSize + 1, 440.0, 44100.0));
    ASSERT_TRUE (processor.spectrumReady.load());

    const auto levels = levelsOf (processor);
    // Cleared so that a later true can only come from blocks handed over during the loud feed
    // below.
    processor.pitchBlockReady.exchange (false);

    // Ten FIFOs of a louder, higher tone, none of which may reach spectrumLevels while the first
    // frame is untaken.
    feed (processor, makeSine (10 * fftSize, 3000.0, 44100.0, 1.0f));

    EXPECT_EQ (levelsOf (processor), levels);

    // The pitch road has a capture of its own and does not wait for the frame.
    EXPECT_TRUE (processor.pitchBlockReady.load());

    // Once taken, the next full FIFO is analysed again.
    std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};
    ASSERT_TRUE (processor.takeSpectrumFrame (frame));
    EXPECT_TRUE (std::equal (frame.begin(), frame.end(), levels.begin()));
    // A second take finds nothing, since nothing has been analysed since the first.
    EXPECT_FALSE (processor.takeSpectrumFrame (frame));

    // Two FIFOs' worth is enough to fill one and trigger it, wherever the FIFO position stood
    // after the earlier feed.
    feed (processor, makeSine (2 * fftSize, 3000.0, 44100.0, 1.0f));
    EXPECT_TRUE (processor.spectrumReady.load());
    EXPECT_NE (levelsOf (processor), levels);
}

//==============================================================================
TEST (SpectrumAxis, LevelsReadTheirBinsOnTheSkewedAxis)
{
    // Low levels step about one bin at a time while high ones jump many: level 248 reads bin 512
    // and level 255 bin 686, so the last seven steps span 174 bins.
    const struct { int level, bin; } cases[] = {
        { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 8, 6 }, { 16, 13 }, { 32, 26 }, { 64, 57 },
        { 128, 132 }, { 192, 247 }, { 224, 348 }, { 240, 435 }, { 248, 512 }, { 255, 686 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SpectrumAnalyser::binForLevel (c.level), c.bin) << "level " << c.level;
}

TEST (SpectrumAxis, SevenPairsShareABinAndTheAxisRises)
{
    int shared = 0;

    // No adjacent pair may fall; a pair reading the same bin counts as shared, as levels 0 and 1
    // both read bin 0 in the table above.
    for (int k = 1; k < TonalithAudioProcessor::numSpectrumLevels; ++k)
    {
        const auto previous = SpectrumAnalyser::binForLevel (k - 1);
        const auto bin = SpectrumAnalyser::binForLevel (k);
        EXPECT_GE (bin, previous);
        shared += bin == previous ? 1 : 0;
    }

    EXPECT_EQ (shared, 7);
}

TEST (SpectrumAxis, MagnitudesMapToLevels)
{
    // The cases fit a logarithmic scale: from 2048 to 1024 the level drops about 0.0602, and
    // eleven such halvings down to 1.0 give 1 - 11 x 0.0602 ≈ 0.338. Magnitudes at or above 2048,
    // infinity included, clamp to 1, very small ones clamp to 0, and NaN reads as 0 instead of
    // spreading.
    const struct { float magnitude, level; } cases[] = {
        { 2048.0f, 1.0f }, { 4096.0f, 1.0f }, { 1024.0f, 0.9398f }, { 1.0f, 0.3377f },
        { 0.0001f, 0.0f }, { 0.0f, 0.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (SpectrumAnalyser::levelForMagnitude (c.magnitude), c.level, 1.0e-4f) << "magnitude " << c.magnitude;
}

//==============================================================================
TEST (SpectrumFrames, AConstantInputFillsTheLowestLevels)
{
    TonalithAudioProcessor processor;
    feed (processor, std::vector<float> (fftSize + 1, 1.0f));
    ASSERT_TRUE (processor.spectrumReady.load());

    // A constant input puts its energy in bin 0, and levels 0 and 1 both read bin 0, so both sit
    // at the top.
    EXPECT_NEAR (processor.spectrumLevels[0], 1.0f, 1.0e-5f);
    EXPECT_NEAR (processor.spectrumLevels[1], 1.0f, 1.0e-5f);
    // Levels 2 and 3 read bins 1 and 2, which still catch part of it; every level above must stay
    // below level 3.
    EXPECT_NEAR (processor.spectrumLevels[2], 0.94f, 0.005f);
    EXPECT_NEAR (processor.spectrumLevels[3], 0.24f, 0.02f);

    for (int k = 4; k < TonalithAudioProcessor::numSpectrumLevels; ++k)
        EXPECT_LT (processor.spectrumLevels[k], processor.spectrumLevels[3]) << "level " << k;
}

TEST (SpectrumFrames, ASinePeaksAtTheLevelsOfItsBins)
{
    TonalithAudioProcessor processor;
    feed (processor, makeSine (fftSize + 1, 1000.0, 44100.0, 1.0f));
    ASSERT_TRUE (processor.spectrumReady.load());

    // This tone shows as two nearly equal levels near 0.93, so the peak search accepts either one.
    EXPECT_NEAR (processor.spectrumLevels[53], 0.93f, 0.01f);
    EXPECT_NEAR (processor.spectrumLevels[54], 0.93f, 0.01f);

    const auto* peak = std::max_element (std::begin (processor.spectrumLevels), std::end (processor.spectrumLevels));
    const auto peakLevel = (int) (peak - std::begin (processor.spectrumLevels));
    EXPECT_TRUE (peakLevel == 53 || peakLevel == 54) << peakLevel;
}

TEST (SpectrumFrames, SilenceGivesZeroEverywhere)
{
    TonalithAudioProcessor processor;
    // Silence has to give exact zeros, since a zero magnitude maps to level 0.
    feed (processor, std::vector<float> (fftSize + 1, 0.0f));
    ASSERT_TRUE (processor.spectrumReady.load());

    for (auto level : processor.spectrumLevels)
        EXPECT_EQ (level, 0.0f);
}

TEST (SpectrumFrames, NonFiniteInputKeepsEveryLevelInRange)
{
    const float specials[] = { std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::denorm_min() };

    // A fresh processor for each value, so one special sample cannot leak into the next case.
    for (auto special : specials)
    {
        TonalithAudioProcessor processor;
        auto signal = makeSine (fftSize + 1, 440.0, 44100.0);
        // One bad sample inside an otherwise ordinary sine.
        signal[100] = special;
        feed (processor, signal);
        ASSERT_TRUE (processor.spectrumReady.load());

        for (auto level : processor.spectrumLevels)
        {
            EXPECT_GE (level, 0.0f) << special;
            EXPECT_LE (level, 1.0f) << special;
        }

        // Pitch detection runs on the same captured block and must also stay finite and bounded.
        processor.detectPitch();
        EXPECT_TRUE (std::isfinite (processor.detectedFrequency.load()));
        EXPECT_GE (processor.pitchConfidence.load(), 0.0f);
        EXPECT_LE (processor.pitchConfidence.load(), 1.0f);
    }
}

//==============================================================================
TEST (ProcessBlockOutput, EveryChannelIsSilentAfterwards)
{
    // Channel counts from mono to eight, each channel filled with its own nonzero value so that
    // any channel left uncleared shows up.
    for (auto numChannels : { 1, 2, 3, 8 })
    {
        TonalithAudioProcessor processor;
        juce::AudioBuffer<float> buffer (numChannels, 300);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, 0.25f + 0.1f * (float) channel);

        juce::MidiBuffer midi;
        // The processor must pass MIDI through untouched, so this single note-on is still there
        // afterwards.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (channel, i), 0.0f) << numChannels << " channels";

        EXPECT_EQ (midi.getNumEvents(), 1);
        EXPECT_EQ ((*midi.begin()).getMessage().getNoteNumber(), 60);
    }
}

TEST (ProcessBlockOutput, EmptyBuffersChangeNothing)
{
    TonalithAudioProcessor processor;
    // Ten samples short of a full FIFO.
    feed (processor, makeSine (fftSize - 10, 440.0, 44100.0));

    juce::MidiBuffer midi;
    // Zero channels with 512 samples, then two channels with zero samples; both have to count as
    // no input.
    juce::AudioBuffer<float> noChannels (0, 512);
    juce::AudioBuffer<float> noSamples (2, 0);
    processor.processBlock (noChannels, midi);
    processor.processBlock (noSamples, midi);

    // Had either block fed the FIFO, ten samples more would not hand it over.
    for (int i = 0; i < 10; ++i)
        processor.captureSample (0.0f);

    EXPECT_FALSE (processor.spectrumReady.load());
    processor.captureSample (0.0f);
    EXPECT_TRUE (processor.spectrumReady.load());
}

TEST (ProcessBlockOutput, ProcessBlockAllocatesNothing)
{
    TonalithAudioProcessor processor;
    // Prepared for the largest block size used below.
    processor.prepareToPlay (48000.0, 4096);

    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;
    std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};
    const auto signal = makeSine (4096, 440.0, 48000.0);
    int handOffs = 0;

    for (auto blockSize : { 1, 64, 480, 4096 })
    {
        for (int round = 0; round < 12; ++round)
        {
            // The last argument lets the buffer change size without reallocating; setSize runs
            // outside the counted scope in any case.
            buffer.setSize (2, blockSize, false, false, true);
            buffer.copyFrom (0, 0, signal.data(), blockSize);

            std::size_t allocations = 0;
            {
                // Only processBlock is counted.
                const AllocationCounter counter;
                processor.processBlock (buffer, midi);
                allocations = counter.getCount();
            }

            EXPECT_EQ (allocations, 0u) << "block size " << blockSize;

            // Taking each frame frees the slot, so later full FIFOs are analysed inside counted
            // calls instead of being discarded.
            if (processor.takeSpectrumFrame (frame))
                ++handOffs;
        }
    }

    // More than four hand-offs show that the analysis itself, not just sample capture, ran while
    // allocations were counted.
    EXPECT_GT (handOffs, 4);
}

TEST (ProcessBlockOutput, TheAllocationCounterSeesAllocations)
{
    // Allocations inside calls the compiler can't see into, as in processBlock: one
    // through operator new, one through JUCE's HeapBlock (malloc).
    std::size_t allocations = 0;
    juce::String text;
    juce::MemoryBlock block;
    {
        // The counter has to see these allocations, or a zero count in the test above would prove
        // nothing.
        const AllocationCounter counter;
        text = juce::String::repeatedString ("abc", 100);
        block.setSize (1000);
        allocations = counter.getCount();
    }

    EXPECT_GE (allocations, 2u);
}

//==============================================================================
// A host resets the plug-in when playback jumps; what was heard before must not show up
// in the first frame or the first pitch after it.
TEST (ProcessorReset, TheAnalysisStartsAgainFromEmptyBuffers)
{
    TonalithAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    const auto tone = makeSine (fftSize + 1, 440.0, 44100.0, 0.9f);

    // One whole block handed over, and part of the next collected.
    feed (processor, tone);
    // 1500 more samples partly fill the next FIFO, and the reset must throw these away.
    feed (processor, std::vector<float> (tone.begin(), tone.begin() + 1500));
    ASSERT_TRUE (processor.pitchBlockReady.load());
    std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};
    // Takes the pending frame, so the frame taken after the reset can only be a new one.
    ASSERT_TRUE (processor.takeSpectrumFrame (frame));

    {
        const AllocationCounter allocations;
        // In its own counted scope: reset must allocate nothing.
        processor.reset();
        EXPECT_EQ (allocations.getCount(), 0u);
    }

    // The captured block is gone...
    EXPECT_FALSE (processor.pitchBlockReady.load());
    processor.detectPitch();
    // With the captured block gone, detection has nothing to work on and confidence is zero.
    EXPECT_EQ (processor.pitchConfidence.load(), 0.0f);

    // ...and the next frame and block hold only what came after the reset.
    feed (processor, std::vector<float> ((size_t) fftSize + 1, 0.0f));
    // Had the 1500 tone samples survived, this FIFO would have held some of them and the frame's
    // peak would be above zero.
    ASSERT_TRUE (processor.takeSpectrumFrame (frame));
    EXPECT_EQ (*std::max_element (frame.begin(), frame.end()), 0.0f);
    ASSERT_TRUE (processor.pitchBlockReady.exchange (false));
    processor.detectPitch();
    // A block of zeros gives no frequency.
    EXPECT_EQ (processor.detectedFrequency.load(), 0.0);
}

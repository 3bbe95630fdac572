#include "helpers/ProcessorFeeding.h"
#include "processor/StateBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using testing_helpers::feed;
using testing_helpers::makeSine;

namespace
{
    constexpr int fftSize = TonalithAudioProcessor::fftSize;
    using Frame = std::array<float, TonalithAudioProcessor::numSpectrumLevels>;

    /** The frame that one block gives on its own. */
    Frame frameFor (const std::vector<float>& block)
    {
        Frame frame {};
        TonalithAudioProcessor processor;
        auto signal = block;
        signal.push_back (0.0f);
        feed (processor, signal);
        processor.takeSpectrumFrame (frame);
        return frame;
    }

    /** The raw detected pitch of every window the pitch capture can hand over from a
        signal that repeats the two blocks: windows start on hop boundaries.
    */
    std::vector<double> pitchesOfEveryWindow (const std::vector<float>& first, const std::vector<float>& second)
    {
        auto cycle = first;
        cycle.insert (cycle.end(), second.begin(), second.end());
        std::vector<double> pitches;

        for (size_t start = 0; start < cycle.size(); start += (size_t) PitchCapture::hopSize)
        {
            std::vector<float> window ((size_t) fftSize);

            for (size_t i = 0; i < window.size(); ++i)
                window[i] = cycle[(start + i) % cycle.size()];

            TonalithAudioProcessor processor;
            testing_helpers::captureBlock (processor, window);
            processor.detectPitch();
            pitches.push_back (processor.detectedFrequency.load());
        }

        return pitches;
    }
}

//==============================================================================
// The audio path runs on one thread while another takes frames, detects pitches and
// saves and loads the state, as the editor and a host do. The signal alternates
// between two tones a whole block at a time, so every frame must be exactly that of
// one block, and every pitch that of one window the capture hands over: a frame or
// window mixed from two hand-offs shows up as a value that belongs to none of them.
// Run under ThreadSanitizer as well.
TEST (Concurrency, TheAudioPathAndItsConsumersNeverMixBlocks)
{
    const auto low = makeSine (fftSize, 220.0, 44100.0);
    const auto high = makeSine (fftSize, 880.0, 44100.0);
    const auto lowFrame = frameFor (low);
    const auto highFrame = frameFor (high);
    ASSERT_NE (lowFrame, highFrame);
    const auto windowPitches = pitchesOfEveryWindow (low, high);

    TonalithAudioProcessor processor;
    processor.listening = true;
    std::atomic<bool> audioDone { false };
    std::atomic<int> frames { 0 };

    // Like a device, the audio side runs until enough frames were taken (or long enough),
    // giving way between callbacks; it never waits for the consumer.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < 20000 && frames.load() < 60; ++block)
        {
            const auto& tone = block % 2 == 0 ? low : high;

            for (int start = 0; start < fftSize; start += 512)
            {
                buffer.copyFrom (0, 0, tone.data() + start, 512);
                processor.processBlock (buffer, midi);
                std::this_thread::yield();
            }
        }

        audioDone = true;
    });

    int pitches = 0, mixed = 0;
    Frame frame {};
    juce::MemoryBlock state;

    while (! audioDone.load())
    {
        if (processor.takeSpectrumFrame (frame))
        {
            ++frames;
            mixed += (frame != lowFrame && frame != highFrame) ? 1 : 0;
        }

        if (processor.pitchBlockReady.exchange (false))
        {
            processor.detectedFrequency.store (0.0);
            processor.detectPitch();
            const auto pitch = processor.detectedFrequency.load();
            ++pitches;
            mixed += std::find (windowPitches.begin(), windowPitches.end(), pitch) == windowPitches.end() ? 1 : 0;
        }

        processor.selectedKey = frames.load() % 12;
        processor.lastFreqInput.set (juce::String (frames.load()));
        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        std::this_thread::yield();
    }

    audio.join();

    EXPECT_EQ (mixed, 0);
    EXPECT_GT (frames.load(), 10);
    EXPECT_GT (pitches, 10);
}

TEST (Concurrency, StateCallsFromTwoThreadsSeeWholeValues)
{
    TonalithAudioProcessor processor;
    const juce::String texts[] = { "315", juce::String::repeatedString ("2.5k ", 50) };
    std::atomic<bool> done { false };
    processor.lastFreqInput.set (texts[0]);

    std::thread host ([&]
    {
        juce::MemoryBlock block;

        for (int i = 0; i < 2000; ++i)
        {
            processor.getStateInformation (block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        done = true;
    });

    int torn = 0;

    for (int i = 0; ! done.load(); ++i)
    {
        processor.lastFreqInput.set (texts[i % 2]);
        const auto seen = processor.lastFreqInput.get();
        torn += (seen != texts[0] && seen != texts[1]) ? 1 : 0;
    }

    host.join();
    EXPECT_EQ (torn, 0);
}

// A save running beside a load on another thread sees either state whole, never the key
// of one with the text of the other.
TEST (Concurrency, SavesBesideLoadsNeverPairTheKeyOfOneStateWithTheTextOfAnother)
{
    TonalithAudioProcessor processor;
    juce::MemoryBlock states[2];
    StateBlock::write ({ 3, "315" }, states[0]);
    StateBlock::write ({ 9, "2.5k" }, states[1]);
    std::atomic<bool> done { false };

    std::thread loader ([&]
    {
        for (int i = 0; i < 3000; ++i)
            processor.setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());

        done = true;
    });

    int mixed = 0, saves = 0;
    juce::MemoryBlock saved;

    while (! done.load())
    {
        processor.getStateInformation (saved);
        const auto contents = StateBlock::read (saved.getData(), (int) saved.getSize());
        ASSERT_TRUE (contents.has_value());
        ++saves;
        mixed += (contents->selectedKey == 3) != (contents->lastFreqInput == "315") ? 1 : 0;
    }

    loader.join();
    EXPECT_GT (saves, 10);
    EXPECT_EQ (mixed, 0);
}

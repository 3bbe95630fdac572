#include "helpers/ProcessorFeeding.h"

#include <gtest/gtest.h>

#include <thread>

using testing_helpers::feed;
using testing_helpers::makeSine;

namespace
{
    constexpr int fftSize = TonalithAudioProcessor::fftSize;
    using Frame = std::array<float, TonalithAudioProcessor::numSpectrumLevels>;

    /** The frame and the raw detected pitch that one block gives on its own. */
    struct Reference
    {
        Frame frame {};
        double pitch = 0.0;
    };

    Reference referenceFor (const std::vector<float>& block)
    {
        Reference reference;
        TonalithAudioProcessor processor;
        auto signal = block;
        signal.push_back (0.0f);
        feed (processor, signal);
        processor.takeSpectrumFrame (reference.frame);
        processor.detectPitch();
        reference.pitch = processor.detectedFrequency.load();
        return reference;
    }
}

//==============================================================================
// The audio path runs on one thread while another takes frames, detects pitches and
// saves and loads the state, as the editor and a host do. The signal alternates
// between two tones a whole block at a time, so every frame and every pitch must be
// exactly that of one block: a frame or block mixed from two hand-offs shows up as a
// value that belongs to neither. Run under ThreadSanitizer as well.
TEST (Concurrency, TheAudioPathAndItsConsumersNeverMixBlocks)
{
    const auto low = makeSine (fftSize, 220.0, 44100.0);
    const auto high = makeSine (fftSize, 880.0, 44100.0);
    const auto lowReference = referenceFor (low);
    const auto highReference = referenceFor (high);
    ASSERT_NE (lowReference.frame, highReference.frame);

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
            mixed += (frame != lowReference.frame && frame != highReference.frame) ? 1 : 0;
        }

        if (processor.pitchBlockReady.exchange (false))
        {
            processor.detectedFrequency.store (0.0);
            processor.detectPitch();
            const auto pitch = processor.detectedFrequency.load();
            ++pitches;
            mixed += (pitch != lowReference.pitch && pitch != highReference.pitch) ? 1 : 0;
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

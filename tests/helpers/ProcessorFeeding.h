#pragma once

#include "processor/PluginProcessor.h"

#include <cmath>
#include <functional>
#include <vector>

namespace testing_helpers
{
    /** One channel of samples from a function of the sample index. */
    inline std::vector<float> makeSignal (int numSamples, const std::function<float (int)>& sampleAt)
    {
        std::vector<float> samples ((size_t) numSamples);

        for (int i = 0; i < numSamples; ++i)
            samples[(size_t) i] = sampleAt (i);

        return samples;
    }

    inline std::vector<float> makeSine (int numSamples, double frequency, double sampleRate, float amplitude = 0.5f)
    {
        return makeSignal (numSamples, [=] (int i)
        {
            return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        });
    }

    /** Feeds samples to channel 0 of stereo blocks of the given size, as a host would. */
    inline void feed (TonalithAudioProcessor& processor, const std::vector<float>& samples, int blockSize = 512)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
        {
            const auto count = (int) std::min ((size_t) blockSize, samples.size() - start);
            buffer.setSize (2, count, false, false, true);
            buffer.copyFrom (0, 0, samples.data() + start, count);
            buffer.copyFrom (1, 0, samples.data() + start, count);
            processor.processBlock (buffer, midi);
        }
    }

    /** Hands exactly this block to the detector through the real audio path, wherever
        the pitch capture stood before, and leaves pitchBlockReady clear. Only at rates the
        capture does not decimate.
    */
    inline void captureBlock (TonalithAudioProcessor& processor, const std::vector<float>& block)
    {
        constexpr int windowSize = PitchCapture::windowSize;
        constexpr int hopSize = PitchCapture::hopSize;
        jassert ((int) block.size() == windowSize);
        jassert (PitchCapture::decimationFor (processor.sampleRate.load()) == 1);

        // Align: run zeros until a hand-off happens; the sample that set it off is the
        // first of the next hop.
        processor.pitchBlockReady.exchange (false);

        while (! processor.pitchBlockReady.load())
            processor.captureSample (0.0f);

        // Hand-offs follow every hopSize samples; the block ends just before one of them.
        constexpr int hops = windowSize / hopSize + 1;

        for (int i = 1; i < hops * hopSize - windowSize; ++i)
            processor.captureSample (0.0f);

        for (auto sample : block)
            processor.captureSample (sample);

        processor.captureSample (0.0f);
        processor.pitchBlockReady.exchange (false);
    }
}

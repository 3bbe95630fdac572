#include "helpers/ProcessorFeeding.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

namespace
{
    constexpr int fftSize = TonalithAudioProcessor::fftSize;

    // processBlock in 512-sample blocks at the given rate, the frame taken after every
    // hand-off as the editor does; the cost per sample includes one full analysis every
    // 2048 samples and the pitch capture (low-pass and decimation above 88.2 kHz).
    void processBlockPerSample (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        TonalithAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        const auto signal = testing_helpers::makeSine (fftSize, 440.0, rate);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};
        int start = 0;

        for (auto _ : state)
        {
            buffer.copyFrom (0, 0, signal.data() + start, 512);
            processor.processBlock (buffer, midi);
            processor.takeSpectrumFrame (frame);
            start = (start + 512) % fftSize;
        }

        state.SetItemsProcessed (state.iterations() * 512);
        benchmark::DoNotOptimize (frame);
    }

    // One frame of the audio path: 2048 samples captured, handed over, windowed,
    // transformed and mapped to levels.
    void audioPathFrame (benchmark::State& state)
    {
        TonalithAudioProcessor processor;
        const auto signal = testing_helpers::makeSine (fftSize, 440.0, 48000.0);
        juce::AudioBuffer<float> buffer (1, fftSize);
        buffer.copyFrom (0, 0, signal.data(), fftSize);
        juce::MidiBuffer midi;
        std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};

        for (auto _ : state)
        {
            processor.processBlock (buffer, midi);
            processor.takeSpectrumFrame (frame);
            buffer.copyFrom (0, 0, signal.data(), fftSize);
        }

        benchmark::DoNotOptimize (frame);
    }

    // The physical floor of a frame: one real 2048-point FFT by FFTW, out of place.
    void fftwRealFft2048 (benchmark::State& state)
    {
        auto* input = fftwf_alloc_real (fftSize);
        auto* output = fftwf_alloc_complex (fftSize / 2 + 1);
        auto plan = fftwf_plan_dft_r2c_1d (fftSize, input, output, FFTW_MEASURE);
        const auto signal = testing_helpers::makeSine (fftSize, 440.0, 48000.0);
        std::copy (signal.begin(), signal.end(), input);

        for (auto _ : state)
        {
            fftwf_execute (plan);
            benchmark::DoNotOptimize (output);
        }

        fftwf_destroy_plan (plan);
        fftwf_free (output);
        fftwf_free (input);
    }
}

BENCHMARK (processBlockPerSample)->Arg (48000)->Arg (192000);
BENCHMARK (audioPathFrame);
BENCHMARK (fftwRealFft2048);

#include "helpers/ProcessorFeeding.h"

#include <aubio/aubio.h>
#include <benchmark/benchmark.h>

namespace
{
    constexpr int fftSize = TonalithAudioProcessor::fftSize;

    // detectPitch on a captured sine block: sample rate, then tone. A low tone scans
    // more lags before its dip.
    void detectPitch (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        TonalithAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        testing_helpers::captureBlock (processor, testing_helpers::makeSine (fftSize, (double) state.range (1), rate));

        for (auto _ : state)
        {
            processor.detectPitch();
            benchmark::DoNotOptimize (processor.detectedFrequency.load());
        }
    }

    // aubio's yinfft on the same blocks: the reference for a YIN detector's cost.
    void aubioYinFft (benchmark::State& state)
    {
        const auto rate = (uint_t) state.range (0);
        auto* pitch = new_aubio_pitch ("yinfft", (uint_t) fftSize, (uint_t) fftSize, rate);
        auto* input = new_fvec ((uint_t) fftSize);
        auto* output = new_fvec (1);
        const auto block = testing_helpers::makeSine (fftSize, (double) state.range (1), (double) rate);

        for (int i = 0; i < fftSize; ++i)
            fvec_set_sample (input, block[(size_t) i], (uint_t) i);

        for (auto _ : state)
        {
            aubio_pitch_do (pitch, input, output);
            benchmark::DoNotOptimize (fvec_get_sample (output, 0));
        }

        del_fvec (output);
        del_fvec (input);
        del_aubio_pitch (pitch);
    }

    void sameBlocks (benchmark::internal::Benchmark* benchmark)
    {
        benchmark->Args ({ 44100, 220 })->Args ({ 48000, 220 })->Args ({ 44100, 55 })->Args ({ 48000, 1760 })
                 ->Unit (benchmark::kMicrosecond);
    }
}

BENCHMARK (detectPitch)->Apply (sameBlocks);
BENCHMARK (aubioYinFft)->Apply (sameBlocks);

BENCHMARK_MAIN();

#include "helpers/PitchSignals.h"
#include "helpers/ProcessorFeeding.h"
#include "helpers/SungVowels.h"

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

    // detectPitch on a captured block of a sung vowel at 44.1 kHz: a male /a/ on G4, whose
    // second harmonic sits on the first formant, and a female /i/ on E5, above its first.
    void detectPitchOnSungVowel (benchmark::State& state)
    {
        using namespace testing_helpers::sung_vowels;

        Phrase phrase;
        phrase.vowel = state.range (0) == 0 ? Vowel::a : Vowel::i;
        phrase.voice = state.range (0) == 0 ? Voice::male : Voice::female;
        phrase.notes = { state.range (0) == 0 ? 67.0 : 76.0 };
        phrase.noteSeconds = { 0.5 };
        const auto recording = sing (phrase, 44100.0);

        TonalithAudioProcessor processor;
        processor.prepareToPlay (44100.0, 512);
        testing_helpers::captureBlock (processor, std::vector<float> (recording.samples.begin() + 8192, recording.samples.begin() + 8192 + fftSize));

        for (auto _ : state)
        {
            processor.detectPitch();
            benchmark::DoNotOptimize (processor.detectedFrequency.load());
        }
    }

    // detectPitch on a block that takes the second look: a clarinet's G6 (1568 Hz, odd
    // partials) at 10 dB SNR, whose period the first low-pass loses in the noise.
    void detectPitchOnHighNoteInNoise (benchmark::State& state)
    {
        constexpr double rate = 44100.0;
        auto block = testing_helpers::makeSignal (fftSize, [] (int i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * 1568.0 * i / rate;
            return (float) (0.08 * std::sin (phase) + 0.2 * std::sin (3.0 * phase) + 0.14 * std::sin (5.0 * phase));
        });

        double energy = 0.0;

        for (auto sample : block)
            energy += (double) sample * sample;

        const auto noise = testing_helpers::pitch_signals::makeNoise (fftSize, testing_helpers::pitch_signals::NoiseColour::white,
                                                                      10.0 * std::log10 (energy / fftSize) - 10.0, 7);

        for (size_t i = 0; i < block.size(); ++i)
            block[i] += noise[i];

        TonalithAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        testing_helpers::captureBlock (processor, block);

        for (auto _ : state)
        {
            processor.detectPitch();
            benchmark::DoNotOptimize (processor.detectedFrequency.load());
        }
    }

    void sameBlocks (benchmark::internal::Benchmark* benchmark)
    {
        benchmark->Args ({ 44100, 220 })->Args ({ 48000, 220 })->Args ({ 44100, 55 })->Args ({ 48000, 1760 })
                 ->Unit (benchmark::kMicrosecond);
    }
}

BENCHMARK (detectPitch)->Apply (sameBlocks);
BENCHMARK (detectPitchOnSungVowel)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (detectPitchOnHighNoteInNoise)->Unit (benchmark::kMicrosecond);
BENCHMARK (aubioYinFft)->Apply (sameBlocks);

BENCHMARK_MAIN();

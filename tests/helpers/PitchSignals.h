#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace testing_helpers
{
    /** Signals for judging a pitch detector: voiced ones with a known pitch at every
        sample, and unvoiced ones that must give no reading.
    */
    namespace pitch_signals
    {
        inline double centsBetween (double frequency, double reference)
        {
            return 1200.0 * std::log2 (frequency / reference);
        }

        /** The frequency of a MIDI note number, fractions in semitones. */
        inline double noteFrequency (double note)
        {
            return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
        }

        /** Scales samples so that their peak lies at the given level in dBFS. */
        inline std::vector<float> scaledToPeak (const std::vector<double>& samples, double peakDecibels)
        {
            double peak = 0.0;

            for (auto sample : samples)
                peak = std::max (peak, std::abs (sample));

            const auto scale = peak > 0.0 ? std::pow (10.0, peakDecibels / 20.0) / peak : 0.0;
            std::vector<float> result (samples.size());

            for (size_t i = 0; i < samples.size(); ++i)
                result[i] = (float) (samples[i] * scale);

            return result;
        }

        /** A sung vowel "ah": the first 30 harmonics under three formants (700, 1200 and
            2600 Hz), the pitch given per sample in hertz by pitchAt, scaled so that its
            peak is the given level in dBFS.
        */
        template <typename PitchAt>
        std::vector<float> makeVowel (int numSamples, double sampleRate, PitchAt&& pitchAt, double peakDecibels)
        {
            std::vector<double> samples ((size_t) numSamples);
            double phase = 0.0;

            const auto formantGain = [] (double frequency)
            {
                const double formants[][2] = { { 700.0, 1.0 }, { 1200.0, 0.5 }, { 2600.0, 0.25 } };
                double gain = 0.0;

                for (const auto& formant : formants)
                {
                    const auto distance = (frequency - formant[0]) / 130.0;
                    gain += formant[1] / (1.0 + distance * distance);
                }

                return gain + 0.02;
            };

            for (int i = 0; i < numSamples; ++i)
            {
                const auto f0 = pitchAt (i);
                double value = 0.0;

                for (int harmonic = 1; harmonic <= 30 && harmonic * f0 < 0.45 * sampleRate; ++harmonic)
                    value += formantGain (harmonic * f0) / harmonic * std::sin (harmonic * phase);

                phase += juce::MathConstants<double>::twoPi * f0 / sampleRate;
                phase = std::fmod (phase, juce::MathConstants<double>::twoPi * 1.0e6);
                samples[(size_t) i] = value;
            }

            return scaledToPeak (samples, peakDecibels);
        }

        enum class NoiseColour { white, pink, brown };

        /** Noise of the given colour with the given RMS level in dBFS. */
        inline std::vector<float> makeNoise (int numSamples, NoiseColour colour, double rmsDecibels, juce::int64 seed)
        {
            juce::Random random (seed);
            std::vector<double> samples ((size_t) numSamples);
            double b[7] {};
            double brown = 0.0;

            for (auto& sample : samples)
            {
                const auto white = random.nextDouble() * 2.0 - 1.0;

                switch (colour)
                {
                    case NoiseColour::white:
                        sample = white;
                        break;

                    case NoiseColour::pink:
                        // Paul Kellet's filter: within 0.05 dB of -3 dB per octave above 10 Hz at 44.1 kHz.
                        b[0] = 0.99886 * b[0] + white * 0.0555179;
                        b[1] = 0.99332 * b[1] + white * 0.0750759;
                        b[2] = 0.96900 * b[2] + white * 0.1538520;
                        b[3] = 0.86650 * b[3] + white * 0.3104856;
                        b[4] = 0.55000 * b[4] + white * 0.5329522;
                        b[5] = -0.7616 * b[5] - white * 0.0168980;
                        sample = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
                        b[6] = white * 0.115926;
                        break;

                    case NoiseColour::brown:
                        // Leaky integration keeps it from wandering off.
                        brown = 0.998 * brown + 0.05 * white;
                        sample = brown;
                        break;
                }
            }

            double energy = 0.0;

            for (auto sample : samples)
                energy += sample * sample;

            const auto rms = std::sqrt (energy / numSamples);
            const auto scale = rms > 0.0 ? std::pow (10.0, rmsDecibels / 20.0) / rms : 0.0;
            std::vector<float> result ((size_t) numSamples);

            for (size_t i = 0; i < result.size(); ++i)
                result[i] = (float) (samples[i] * scale);

            return result;
        }
    }
}

#pragma once

#include "PitchSignals.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace testing_helpers
{
    /** Sung vowels made the way speech scientists make them: a train of glottal pulses
        with jitter, shimmer, vibrato, legato glides and breath noise, through five formant
        resonators, for /a/, /i/ and /u/ by a male or a female voice. The pitch and the
        kind of sound (voice, breath, silence) are known at every sample.
    */
    namespace sung_vowels
    {
        enum class Vowel { a, i, u };
        enum class Voice { male, female };

        /** What a sample of a recording is. */
        enum class Sound : std::uint8_t { silence, breath, voice };

        struct Formant
        {
            double frequency, bandwidth;
        };

        /** The five formants of a vowel: Peterson and Barney's first three, with fourth and
            fifth formants and bandwidths as formant synthesisers use them.
        */
        inline std::array<Formant, 5> formantsOf (Vowel vowel, Voice voice)
        {
            if (voice == Voice::male)
            {
                switch (vowel)
                {
                    case Vowel::a: return { { { 730, 80 }, { 1090, 90 }, { 2440, 120 }, { 3300, 250 }, { 3750, 200 } } };
                    case Vowel::i: return { { { 270, 60 }, { 2290, 100 }, { 3010, 150 }, { 3500, 250 }, { 4100, 200 } } };
                    case Vowel::u: return { { { 300, 60 }, { 870, 80 }, { 2240, 120 }, { 3300, 250 }, { 3750, 200 } } };
                }
            }

            switch (vowel)
            {
                case Vowel::a: return { { { 850, 90 }, { 1220, 100 }, { 2810, 140 }, { 3800, 250 }, { 4500, 250 } } };
                case Vowel::i: return { { { 310, 70 }, { 2790, 110 }, { 3310, 160 }, { 4200, 250 }, { 4900, 250 } } };
                case Vowel::u: return { { { 370, 70 }, { 950, 90 }, { 2670, 140 }, { 3800, 250 }, { 4500, 250 } } };
            }

            return {};
        }

        inline const char* nameOf (Vowel vowel)    { return vowel == Vowel::a ? "/a/" : vowel == Vowel::i ? "/i/" : "/u/"; }
        inline const char* nameOf (Voice voice)    { return voice == Voice::male ? "male" : "female"; }

        /** The lowest and highest MIDI notes a voice sings here. */
        inline std::pair<int, int> rangeOf (Voice voice)
        {
            return voice == Voice::male ? std::make_pair (43, 71) : std::make_pair (53, 79);
        }

        /** One phrase: notes sung legato on one vowel. */
        struct Phrase
        {
            Vowel vowel = Vowel::a;
            Voice voice = Voice::male;
            std::vector<double> notes;          // MIDI note numbers, fractions in semitones
            std::vector<double> noteSeconds;    // the length of each note, the glide into it included
            double glideSeconds = 0.08;         // from one note to the next, centred on the change
            double vibratoRate = 5.5;           // hertz
            double vibratoCents = 50.0;         // the largest deviation from the note
            double jitter = 0.007;              // standard deviation of a period, as a share of it
            double shimmer = 0.04;              // standard deviation of a pulse's amplitude, as a share of it
            double breathiness = 0.05;          // aspiration noise beside the pulses' slope
            juce::int64 seed = 1;
        };

        /** Samples with what was sung at each of them. */
        struct Recording
        {
            std::vector<float> samples;
            std::vector<double> pitch;          // hertz where voiced, 0 elsewhere
            std::vector<Sound> sounds;

            void append (const Recording& other)
            {
                samples.insert (samples.end(), other.samples.begin(), other.samples.end());
                pitch.insert (pitch.end(), other.pitch.begin(), other.pitch.end());
                sounds.insert (sounds.end(), other.sounds.begin(), other.sounds.end());
            }

            void appendSilence (int count)
            {
                samples.insert (samples.end(), (size_t) count, 0.0f);
                pitch.insert (pitch.end(), (size_t) count, 0.0);
                sounds.insert (sounds.end(), (size_t) count, Sound::silence);
            }
        };

        //==============================================================================
        namespace detail
        {
            inline double gaussian (juce::Random& random)
            {
                const auto u = 1.0 - random.nextDouble();
                return std::sqrt (-2.0 * std::log (u)) * std::cos (juce::MathConstants<double>::twoPi * random.nextDouble());
            }

            /** Klatt's digital resonator, with a gain of one at 0 Hz. */
            struct Resonator
            {
                Resonator (Formant formant, double sampleRate)
                {
                    const auto t = 1.0 / sampleRate;
                    c = -std::exp (-juce::MathConstants<double>::twoPi * formant.bandwidth * t);
                    b = 2.0 * std::exp (-juce::MathConstants<double>::pi * formant.bandwidth * t)
                        * std::cos (juce::MathConstants<double>::twoPi * formant.frequency * t);
                    a = 1.0 - b - c;
                }

                double process (double input)
                {
                    const auto output = a * input + b * y1 + c * y2;
                    y2 = y1;
                    y1 = output;
                    return output;
                }

                double a = 0.0, b = 0.0, c = 0.0, y1 = 0.0, y2 = 0.0;
            };

            /** The vocal tract of a vowel: its five formants in cascade. */
            struct Tract
            {
                Tract (Vowel vowel, Voice voice, double sampleRate)
                {
                    for (const auto& formant : formantsOf (vowel, voice))
                        resonators.emplace_back (formant, sampleRate);
                }

                double process (double input)
                {
                    for (auto& resonator : resonators)
                        input = resonator.process (input);

                    return input;
                }

                std::vector<Resonator> resonators;
            };

            /** Rosenberg's glottal flow over one period (phase 0..1): opening, closing, closed. */
            inline double glottalFlow (double phase, Voice voice)
            {
                const auto opening = voice == Voice::male ? 0.40 : 0.45;
                const auto closing = voice == Voice::male ? 0.16 : 0.20;

                if (phase < opening)
                    return 0.5 * (1.0 - std::cos (juce::MathConstants<double>::pi * phase / opening));

                if (phase < opening + closing)
                    return std::cos (juce::MathConstants<double>::halfPi * (phase - opening) / closing);

                return 0.0;
            }

            /** A raised-cosine fade from 0 to 1 over the given number of samples. */
            inline double fade (double position, double length)
            {
                if (position <= 0.0)
                    return 0.0;

                return position >= length ? 1.0 : 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * position / length);
            }
        }

        //==============================================================================
        /** The pitch of a phrase at every sample, in hertz: the notes joined by raised-cosine
            glides, and a vibrato that grows in over each note once its glide is over.
        */
        inline std::vector<double> pitchOf (const Phrase& phrase, double sampleRate)
        {
            std::vector<double> noteStarts { 0.0 };

            for (auto length : phrase.noteSeconds)
                noteStarts.push_back (noteStarts.back() + length);

            const auto numSamples = (int) (noteStarts.back() * sampleRate);
            const auto halfGlide = 0.5 * phrase.glideSeconds;
            std::vector<double> pitch ((size_t) numSamples);
            juce::Random random (phrase.seed);
            const auto vibratoPhase = random.nextDouble() * juce::MathConstants<double>::twoPi;
            size_t note = 0;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto time = i / sampleRate;

                while (note + 1 < phrase.notes.size() && time >= noteStarts[note + 1])
                    ++note;

                auto semitones = phrase.notes[note];
                auto sinceChange = time - noteStarts[note];

                // Into the next note across the second half of the glide before the change,
                // from the previous one across the first half after it.
                if (note + 1 < phrase.notes.size() && noteStarts[note + 1] - time < halfGlide)
                {
                    const auto progress = (halfGlide - (noteStarts[note + 1] - time)) / phrase.glideSeconds;
                    semitones += (phrase.notes[note + 1] - semitones) * detail::fade (progress, 1.0);
                }
                else if (note > 0 && sinceChange < halfGlide)
                {
                    const auto progress = 0.5 + sinceChange / phrase.glideSeconds;
                    semitones = phrase.notes[note - 1] + (semitones - phrase.notes[note - 1]) * detail::fade (progress, 1.0);
                }

                if (note > 0)
                    sinceChange -= halfGlide;

                const auto vibratoDepth = phrase.vibratoCents * detail::fade (sinceChange - 0.12, 0.2);
                const auto vibrato = vibratoDepth * std::sin (vibratoPhase + juce::MathConstants<double>::twoPi * phrase.vibratoRate * time);
                pitch[(size_t) i] = pitch_signals::noteFrequency (semitones + vibrato / 100.0);
            }

            return pitch;
        }

        /** A phrase sung at the given rate, its peak at the given level: it swells in over 60 ms
            and dies away over 100 ms.
        */
        inline Recording sing (const Phrase& phrase, double sampleRate, double peakDecibels = -12.0)
        {
            const auto pitch = pitchOf (phrase, sampleRate);
            const auto numSamples = (int) pitch.size();
            const auto attack = 0.06 * sampleRate;
            const auto release = 0.1 * sampleRate;

            // Wraps as unsigned: a seed is any 64-bit pattern.
            juce::Random random ((juce::int64) ((juce::uint64) phrase.seed * 7919u + 17u));
            detail::Tract tract (phrase.vowel, phrase.voice, sampleRate);
            std::vector<double> samples ((size_t) numSamples);
            double phase = 0.0, previousFlow = 0.0;
            double periodScale = 1.0, amplitude = 1.0;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto f0 = pitch[(size_t) i];
                phase += f0 / (sampleRate * periodScale);

                // Each period draws its own length and strength.
                if (phase >= 1.0)
                {
                    phase -= 1.0;
                    periodScale = 1.0 + phrase.jitter * detail::gaussian (random);
                    amplitude = 1.0 + phrase.shimmer * detail::gaussian (random);
                }

                // The slope of the flow, as the lips radiate it, on the same scale at every
                // pitch; the breath is loudest while the glottis is open.
                const auto flow = amplitude * detail::glottalFlow (phase, phrase.voice);
                const auto slope = (flow - previousFlow) * sampleRate / f0;
                previousFlow = flow;
                const auto open = detail::glottalFlow (phase, phrase.voice) > 0.0 ? 1.0 : 0.4;
                const auto breath = phrase.breathiness * 10.0 * open * detail::gaussian (random);

                const auto envelope = detail::fade (i, attack) * detail::fade (numSamples - i, release);
                samples[(size_t) i] = tract.process (envelope * (slope + breath));
            }

            Recording recording;
            recording.samples = pitch_signals::scaledToPeak (samples, peakDecibels);
            recording.pitch = pitch;
            recording.sounds.assign ((size_t) numSamples, Sound::voice);
            return recording;
        }

        /** An in-breath between phrases: noise through the vowel's tract, its peak at the given level. */
        inline Recording breatheIn (Vowel vowel, Voice voice, double seconds, double sampleRate, double peakDecibels,
                                    juce::int64 seed)
        {
            const auto numSamples = (int) (seconds * sampleRate);
            const auto edge = 0.08 * sampleRate;
            juce::Random random (seed);
            detail::Tract tract (vowel, voice, sampleRate);
            std::vector<double> samples ((size_t) numSamples);

            for (int i = 0; i < numSamples; ++i)
                samples[(size_t) i] = tract.process (detail::fade (i, edge) * detail::fade (numSamples - i, edge) * detail::gaussian (random));

            Recording recording;
            recording.samples = pitch_signals::scaledToPeak (samples, peakDecibels);
            recording.pitch.assign ((size_t) numSamples, 0.0);
            recording.sounds.assign ((size_t) numSamples, Sound::breath);
            return recording;
        }

        /** Phrases as a singer sings them: a few notes each in the voice's range, stepping
            by up to a fourth, with silences and an in-breath 30 dB under the voice's peak
            between them. Jitter 0.5 to 1 %, shimmer 2 to 5 %, vibrato 5 to 6 Hz of 30 to
            80 cents, glides of 50 to 120 ms; the female voice is the breathier.
        */
        inline Recording singPhrases (Vowel vowel, Voice voice, int numPhrases, double sampleRate, juce::int64 seed,
                                      double peakDecibels = -12.0)
        {
            juce::Random random (seed);
            const auto [lowest, highest] = rangeOf (voice);
            const auto between = [&random] (double low, double high) { return low + (high - low) * random.nextDouble(); };
            Recording recording;
            auto note = (double) (lowest + random.nextInt (highest - lowest + 1));

            for (int p = 0; p < numPhrases; ++p)
            {
                Phrase phrase;
                phrase.vowel = vowel;
                phrase.voice = voice;
                phrase.seed = random.nextInt64();
                phrase.glideSeconds = between (0.05, 0.12);
                phrase.vibratoRate = between (5.0, 6.0);
                phrase.vibratoCents = between (30.0, 80.0);
                phrase.jitter = between (0.005, 0.01);
                phrase.shimmer = between (0.02, 0.05);
                phrase.breathiness = voice == Voice::male ? between (0.02, 0.05) : between (0.04, 0.08);

                for (int n = 3 + random.nextInt (5); n > 0; --n)
                {
                    note = juce::jlimit ((double) lowest, (double) highest, note + random.nextInt (11) - 5);
                    phrase.notes.push_back (note);
                    phrase.noteSeconds.push_back (between (0.3, 0.8));
                }

                recording.appendSilence ((int) (between (0.1, 0.25) * sampleRate));
                recording.append (breatheIn (vowel, voice, between (0.25, 0.4), sampleRate, peakDecibels - 30.0, random.nextInt64()));
                recording.appendSilence ((int) (between (0.05, 0.15) * sampleRate));
                recording.append (sing (phrase, sampleRate, peakDecibels));
            }

            recording.appendSilence ((int) (0.2 * sampleRate));
            return recording;
        }

        /** The pitch of the window of a recording that ends before sample end: the mean of
            its samples' pitch in cents, when it holds voice alone that moves by at most
            largestMoveCents; nothing for any other window, such as one across a glide.
        */
        inline std::optional<double> steadyPitchOf (const Recording& recording, size_t end, size_t windowSize,
                                                    double largestMoveCents = 150.0)
        {
            double octaves = 0.0, lowest = 1.0e9, highest = 0.0;

            for (auto i = end - windowSize; i < end; ++i)
            {
                if (recording.sounds[i] != Sound::voice)
                    return std::nullopt;

                octaves += std::log2 (recording.pitch[i]);
                lowest = std::min (lowest, recording.pitch[i]);
                highest = std::max (highest, recording.pitch[i]);
            }

            if (pitch_signals::centsBetween (highest, lowest) > largestMoveCents)
                return std::nullopt;

            return std::exp2 (octaves / (double) windowSize);
        }

        /** White noise added at the given ratio to the voice's RMS, over the whole recording. */
        inline void addNoise (Recording& recording, double signalToNoiseDecibels, juce::int64 seed)
        {
            double energy = 0.0;
            int voiced = 0;

            for (size_t i = 0; i < recording.samples.size(); ++i)
            {
                if (recording.sounds[i] == Sound::voice)
                {
                    energy += (double) recording.samples[i] * recording.samples[i];
                    ++voiced;
                }
            }

            const auto voiceDecibels = 10.0 * std::log10 (energy / std::max (1, voiced));
            const auto noise = pitch_signals::makeNoise ((int) recording.samples.size(), pitch_signals::NoiseColour::white,
                                                         voiceDecibels - signalToNoiseDecibels, seed);

            for (size_t i = 0; i < recording.samples.size(); ++i)
                recording.samples[i] += noise[i];
        }
    }
}

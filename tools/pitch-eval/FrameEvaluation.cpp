/*
 * Scores single analysis frames of synthetic audio for three pitch readers side by side: the
 * program's own detector and aubio's yin and yinfft. makeReaders builds the readers for one sample
 * rate, each a named function from a frame to an optional frequency. The aubio objects it creates
 * stay in aubioDetectors, which keeps the readers' raw pointers valid. Each test generates tones,
 * harmonic sets, vowels, noise or plucked and struck notes and cuts them into frames of the
 * detector's block size. A Tally sorts each reading as right, an octave low, other wrong or none,
 * and each reader gets one printed row.
 */
#include "FrameEvaluation.h"

#include "helpers/PitchSignals.h"

#include <cmath>
#include <cstdio>

namespace
{
    using namespace testing_helpers::pitch_signals;

    // Every frame is one detector block; the printed labels (onsets 1280..2047, all 2048 onsets)
    // assume 2048 samples.
    constexpr int frameSize = PitchDetector::blockSize;

    std::vector<float> makeTone (double frequency, double sampleRate, double startPhase, float amplitude = 0.5f)
    {
        std::vector<float> samples ((size_t) frameSize);

        for (int i = 0; i < frameSize; ++i)
            samples[(size_t) i] = amplitude * (float) std::sin (startPhase + juce::MathConstants<double>::twoPi * frequency * i / sampleRate);

        return samples;
    }

    /** Harmonics firstHarmonic..lastHarmonic of f0 at 1/h, at random phases, peak 0.5. */
    std::vector<float> makeHarmonics (double f0, int firstHarmonic, int lastHarmonic, double sampleRate, juce::Random& random)
    {
        std::vector<double> phases;

        for (int h = firstHarmonic; h <= lastHarmonic; ++h)
            phases.push_back (random.nextDouble() * juce::MathConstants<double>::twoPi);

        std::vector<float> samples ((size_t) frameSize);
        float peak = 0.0f;

        for (int i = 0; i < frameSize; ++i)
        {
            double value = 0.0;

            for (int h = firstHarmonic; h <= lastHarmonic; ++h)
                value += std::sin (phases[(size_t) (h - firstHarmonic)] + juce::MathConstants<double>::twoPi * h * f0 * i / sampleRate) / h;

            samples[(size_t) i] = (float) value;
            peak = std::max (peak, std::abs ((float) value));
        }

        // Scaled so the largest sample is exactly 0.5, whatever the phases did to the sum.
        for (auto& sample : samples)
            sample *= 0.5f / peak;

        return samples;
    }

    /** A plucked string (Karplus and Strong: a burst of noise in a delay line of one period
        with a two-point average in the loop, the fraction of a sample through an all-pass)
        or a struck one (partials with their own decays, slightly stretched, as a piano's),
        from the attack on, peak 0.5.
    */
    std::vector<float> makeNote (double f0, bool plucked, int numSamples, double sampleRate, juce::Random& random)
    {
        std::vector<float> samples ((size_t) numSamples);

        if (plucked)
        {
            // The loop's average delays by half a sample.
            const auto delay = sampleRate / f0 - 0.5;
            // E.g. f0 = 440 Hz at 44100 Hz: delay = 100.227 - 0.5 = 99.727, so 99 whole samples
            // and a fraction of 0.727.
            const auto whole = (int) delay;
            const auto fraction = delay - whole;
            // A first-order all-pass with coefficient (1 - d) / (1 + d) delays low frequencies by
            // about d samples; for d = 0.727 the coefficient is 0.158.
            const auto allPass = (1.0 - fraction) / (1.0 + fraction);
            std::vector<double> line ((size_t) whole);

            // The noise burst fills the line once; because the Random is shared, each note gets a
            // different burst.
            for (auto& value : line)
                value = random.nextDouble() * 2.0 - 1.0;

            double previous = 0.0, allPassIn = 0.0, allPassOut = 0.0;

            for (int i = 0; i < numSamples; ++i)
            {
                // The line is circular: each step reads the oldest value and writes the filtered
                // one back in its place, so a value comes round again after whole samples plus the
                // filters' delay.
                const auto index = (size_t) (i % whole);
                const auto output = line[index];
                const auto averaged = 0.5 * (output + previous);
                previous = output;
                // The all-pass difference equation, y = a·(x - y[-1]) + x[-1], with allPassIn and
                // allPassOut holding the previous input and output.
                allPassOut = allPass * (averaged - allPassOut) + allPassIn;
                allPassIn = averaged;
                // The factor 0.996 on every pass makes the note decay; the output itself is the
                // line value before filtering.
                line[index] = 0.996 * allPassOut;
                samples[(size_t) i] = (float) output;
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                double value = 0.0;

                // Up to 12 partials, stopping below 0.45 of the sample rate, so none reaches the
                // Nyquist frequency.
                for (int h = 1; h <= 12 && h * f0 < 0.45 * sampleRate; ++h)
                {
                    // Partials are stretched upward by sqrt(1 + 0.0004 h²): the 10th partial of
                    // 100 Hz lies at 1000 × sqrt(1.04) ≈ 1019.8 Hz.
                    const auto partial = h * f0 * std::sqrt (1.0 + 0.0004 * h * h);
                    // Higher partials die faster: the first decays as e^(-2.3 t), the 12th as
                    // e^(-11.1 t).
                    const auto decay = std::exp (-(1.5 + 0.8 * h) * i / sampleRate);
                    // A phase offset of h radians per partial keeps them from all starting at zero
                    // together.
                    value += decay / h * std::sin (juce::MathConstants<double>::twoPi * partial * i / sampleRate + h);
                }

                samples[(size_t) i] = (float) value;
            }
        }

        float peak = 0.0f;

        for (auto sample : samples)
            peak = std::max (peak, std::abs (sample));

        // Both kinds of note are scaled to the same 0.5 peak, which falls near the attack.
        for (auto& sample : samples)
            sample *= 0.5f / peak;

        return samples;
    }

    void printRow (const std::string& label, const std::string& cells)
    {
        std::printf ("  %-34s %s\n", label.c_str(), cells.c_str());
    }

    std::string percent (int count, int total)
    {
        char text[32];
        // A total of zero prints 0.0% instead of dividing by zero.
        std::snprintf (text, sizeof (text), "%6.1f%%", total > 0 ? 100.0 * count / total : 0.0);
        return text;
    }
}

//==============================================================================
void FrameEvaluation::Tally::add (std::optional<double> reading, double truth)
{
    // Tested in order: a reading within 50 cents of the truth is right; otherwise one within 50
    // cents of half the truth, i.e. 1150 to 1250 cents below, is octave-low; any other reading is
    // wrong, and a missing one counts as none, never as wrong.
    if (! reading.has_value())
        ++none;
    else if (std::abs (centsBetween (*reading, truth)) <= 50.0)
        ++right;
    else if (std::abs (centsBetween (*reading, truth / 2.0)) <= 50.0)
        ++octaveLow;
    else
        ++wrong;
}

std::vector<FrameEvaluation::Reader> FrameEvaluation::makeReaders (double sampleRate)
{
    std::vector<Reader> readers;

    // The detector member serves every call; only a pitch outcome counts as a reading, and any
    // other outcome as none.
    readers.push_back ({ "Tonalith", [this, sampleRate] (const Frame& frame) -> std::optional<double>
    {
        const auto detection = detector.detect (frame.data(), sampleRate);

        if (detection.outcome == PitchDetector::Outcome::pitch)
            return detection.frequency;

        return std::nullopt;
    } });

    for (const auto* method : { "yin", "yinfft" })
    {
        // Block and hop are both frameSize, so each read analyses exactly the frame given; every
        // makeReaders call appends two more detectors to the member list.
        aubioDetectors.push_back (std::make_unique<AubioPitch> (method, frameSize, frameSize, sampleRate));
        auto* aubio = aubioDetectors.back().get();
        readers.push_back ({ aubio->getName(), [aubio] (const Frame& frame) { return aubio->detect (frame.data()); } });
    }

    return readers;
}

//==============================================================================
void FrameEvaluation::onsetsAfterSilence()
{
    std::printf ("\n== 1. Onsets after digital silence: a tone (amplitude 0.5) from sample p of the frame on, zeros before\n");
    std::printf ("     'wrong' = a reading more than 50 cents from the tone (octave-low readings included)\n");

    for (auto rate : { 44100.0, 48000.0 })
    {
        for (auto tone : { 220.0, 110.0, 440.0, 880.0 })
        {
            std::printf ("  %.0f Hz at %.0f Hz:\n", tone, rate);

            for (auto& reader : makeReaders (rate))
            {
                Tally late, all;

                // Each onset position in turn: samples before it are zeroed, so at onset p only
                // frameSize - p samples carry the tone.
                for (int onset = 0; onset < frameSize; ++onset)
                {
                    auto frame = makeTone (tone, rate, 0.0);
                    std::fill (frame.begin(), frame.begin() + onset, 0.0f);
                    const auto reading = reader.read (frame);
                    all.add (reading, tone);

                    // Late onsets leave 768 samples of tone or fewer, the hardest frames to read.
                    if (onset >= frameSize - 768)
                        late.add (reading, tone);
                }

                printRow (reader.name, "onsets 1280..2047: " + std::to_string (late.wrong + late.octaveLow) + " wrong of "
                                       + std::to_string (late.total()) + "; all 2048 onsets: "
                                       + std::to_string (all.wrong + all.octaveLow) + " wrong, "
                                       + std::to_string (all.right) + " right, " + std::to_string (all.none) + " none");
            }
        }
    }
}

//==============================================================================
void FrameEvaluation::quietVoicesAndNoise()
{
    constexpr double rate = 44100.0;
    constexpr int framesPerCase = 60;

    std::printf ("\n== 2. Quiet voices: a sung vowel 'ah' (30 harmonics, 3 formants) by its peak level; frames every 512 samples\n");
    std::printf ("     per cell: the share of frames read within 50 cents, over f0 = 110, 165, 220, 330, 440 Hz\n");

    const double peaks[] = { -20.0, -30.0, -40.0, -50.0, -55.0, -60.0 };
    std::string header;

    for (auto peak : peaks)
        header += "  peak " + std::to_string ((int) peak) + " dB";

    printRow ("", header);

    for (auto& reader : makeReaders (rate))
    {
        std::string cells;

        for (auto peak : peaks)
        {
            Tally tally;

            for (auto f0 : { 110.0, 165.0, 220.0, 330.0, 440.0 })
            {
                // Long enough for 60 frames 512 samples apart: the last starts at 512 × 59 and
                // ends frameSize samples later.
                const auto vowel = makeVowel (frameSize + 512 * framesPerCase, rate, [f0] (int) { return f0; }, peak);

                for (int frame = 0; frame < framesPerCase; ++frame)
                    tally.add (reader.read (Frame (vowel.begin() + 512 * frame, vowel.begin() + 512 * frame + frameSize)), f0);
            }

            // Only right readings score; none, octave-low and wrong all count against it, over 5 ×
            // 60 = 300 frames per cell.
            cells += "     " + percent (tally.right, tally.total());
        }

        printRow (reader.name, cells);
    }

    std::printf ("\n     Unvoiced input: the share of frames with any reading (false voicing), by RMS level; %d frames each\n", 200);
    const double levels[] = { -10.0, -20.0, -40.0, -50.0, -60.0, -70.0 };
    header.clear();

    for (auto level : levels)
        header += "  rms " + std::to_string ((int) level) + " dB";

    printRow ("", header);

    const std::pair<const char*, NoiseColour> colours[] = {
        { "white", NoiseColour::white }, { "pink", NoiseColour::pink }, { "brown", NoiseColour::brown }
    };

    for (auto& reader : makeReaders (rate))
    {
        // An all-zero frame is checked once per reader and printed as its own row.
        const auto silent = reader.read (Frame ((size_t) frameSize, 0.0f));
        printRow (reader.name + ", digital silence", silent.has_value() ? "reading" : "no reading");

        for (const auto& [colourName, colour] : colours)
        {
            std::string cells;

            for (auto level : levels)
            {
                int readings = 0;
                // The seed depends on the level, so each level gets its own noise, e.g. 1224 at
                // -10 dB and 1164 at -70 dB.
                const auto noise = makeNoise (frameSize + 512 * 200, colour, level, 1234 + (int) level);

                for (int frame = 0; frame < 200; ++frame)
                    readings += reader.read (Frame (noise.begin() + 512 * frame, noise.begin() + 512 * frame + frameSize)).has_value() ? 1 : 0;

                cells += "     " + percent (readings, 200);
            }

            printRow (reader.name + ", " + colourName + " noise", cells);
        }
    }
}

//==============================================================================
void FrameEvaluation::topOfTheRange()
{
    std::printf ("\n== 3. The top of the range: sines (amplitude 0.5) from 1500 to 1987.5 Hz in steps of 12.5 Hz, 4 start phases each\n");

    for (auto rate : { 44100.0, 48000.0 })
    {
        std::printf ("  at %.0f Hz:\n", rate);

        for (auto& reader : makeReaders (rate))
        {
            Tally band, above;

            for (int step = 0; step < 40; ++step)
                for (int phase = 0; phase < 4; ++phase)
                    band.add (reader.read (makeTone (1500.0 + 12.5 * step, rate, phase * 0.5 * juce::MathConstants<double>::pi)),
                              1500.0 + 12.5 * step);

            // Above the range a reading is either right or should not be there.
            for (int step = 0; step < 40; ++step)
                above.add (reader.read (makeTone (2200.0 + 50.0 * step, rate, 0.3)), 2200.0 + 50.0 * step);

            printRow (reader.name, "1500-2000 Hz: " + std::to_string (band.right) + " right, " + std::to_string (band.octaveLow)
                                   + " an octave low, " + std::to_string (band.wrong) + " other wrong, " + std::to_string (band.none)
                                   + " none of " + std::to_string (band.total()) + "; 2200-4150 Hz: "
                                   + std::to_string (above.octaveLow + above.wrong) + " wrong, "
                                   + std::to_string (above.right) + " right, " + std::to_string (above.none) + " none of "
                                   + std::to_string (above.total()));
        }
    }
}

//==============================================================================
void FrameEvaluation::tonesInNoise()
{
    constexpr double rate = 44100.0;
    constexpr int framesPerTone = 250;

    std::printf ("\n== 4. Tones in white noise: the share of frames read within 50 cents (and with no reading), %d frames per tone,\n", framesPerTone);
    std::printf ("     tones 110, 220, 440 and 880 Hz at random phases, the noise level set by the signal-to-noise ratio\n");

    const double ratios[] = { 20.0, 10.0, 5.0, 0.0 };
    std::string header;

    for (auto snr : ratios)
        header += "     SNR " + std::to_string ((int) snr) + " dB (none)";

    printRow ("", header);

    for (auto& reader : makeReaders (rate))
    {
        std::string cells;

        for (auto snr : ratios)
        {
            Tally tally;
            // Reseeded for each SNR column, so every column sees the same phases and noise seeds
            // and only the noise level differs.
            juce::Random random (99);

            for (auto tone : { 110.0, 220.0, 440.0, 880.0 })
            {
                for (int frame = 0; frame < framesPerTone; ++frame)
                {
                    auto samples = makeTone (tone, rate, random.nextDouble() * juce::MathConstants<double>::twoPi, 0.5f);
                    // A sine of amplitude 0.5 has an RMS of 0.5/√2 ≈ 0.354, about -9.0 dBFS; the
                    // noise is set snr dB below that, e.g. -19.0 dB for 10 dB SNR.
                    const auto noise = makeNoise (frameSize, NoiseColour::white, 20.0 * std::log10 (0.5 / std::sqrt (2.0)) - snr,
                                                  random.nextInt64());

                    for (size_t i = 0; i < samples.size(); ++i)
                        samples[i] += noise[i];

                    tally.add (reader.read (samples), tone);
                }
            }

            // Each cell shows the right share and, in brackets, the share with no reading, over 4
            // × 250 = 1000 frames.
            cells += "   " + percent (tally.right, tally.total()) + " (" + percent (tally.none, tally.total()) + ")";
        }

        printRow (reader.name, cells);
    }
}

//==============================================================================
void FrameEvaluation::missingFundamental()
{
    constexpr double rate = 44100.0;

    std::printf ("\n== 7. Tones without their fundamental: harmonics at 1/h and random phases, f0 from 80 to 400 Hz in\n");
    std::printf ("     steps of 5 %%, 8 frames each; the share of frames read within 50 cents of f0 (and an octave high)\n");
    printRow ("", "   harmonics 2-10        harmonics 3-12");

    for (auto& reader : makeReaders (rate))
    {
        std::string cells;

        for (const auto& [first, last] : { std::make_pair (2, 10), std::make_pair (3, 12) })
        {
            int right = 0, high = 0, total = 0;
            // Reseeded for each harmonic set, so both columns are reproducible.
            juce::Random random (31);

            // f0 grows by 5 % per step: 33 values from 80 Hz to about 380.8 Hz, as the next would
            // be about 400.1 Hz; 264 frames per set.
            for (auto f0 = 80.0; f0 <= 400.0; f0 *= 1.05)
            {
                for (int frame = 0; frame < 8; ++frame)
                {
                    const auto reading = reader.read (makeHarmonics (f0, first, last, rate, random));
                    right += (reading.has_value() && std::abs (centsBetween (*reading, f0)) <= 50.0) ? 1 : 0;
                    // Octave-high counts readings at 2·f0, which for the 2-10 set is the lowest
                    // harmonic present.
                    high += (reading.has_value() && std::abs (centsBetween (*reading, 2.0 * f0)) <= 50.0) ? 1 : 0;
                    ++total;
                }
            }

            cells += "   " + percent (right, total) + " (" + percent (high, total) + ")";
        }

        printRow (reader.name, cells);
    }
}

//==============================================================================
void FrameEvaluation::pluckedAndStruck()
{
    constexpr double rate = 44100.0;
    constexpr double seconds = 3.0;

    std::printf ("\n== 8. Plucked and struck notes from the attack on, f0 from 82 to 659 Hz (E2 to E5, every fourth semitone),\n");
    std::printf ("     frames every 512 samples for %.0f s: the share read within 50 cents while the note is above -50 dBFS RMS,\n", seconds);
    std::printf ("     and the frames with a wrong reading at any level\n");
    printRow ("", "   plucked (wrong)       struck (wrong)");

    for (auto& reader : makeReaders (rate))
    {
        std::string cells;

        for (auto plucked : { true, false })
        {
            int right = 0, audible = 0, wrong = 0;
            juce::Random random (47);

            // Notes 40 to 76 in steps of 4: ten notes, one fresh synthesis each.
            for (int note = 40; note <= 76; note += 4)
            {
                const auto f0 = noteFrequency (note);
                const auto samples = makeNote (f0, plucked, (int) (seconds * rate), rate, random);

                // Only whole frames are read: 3 s gives 132300 samples, and starts advance by 512
                // while start + frameSize still fits.
                for (size_t start = 0; start + frameSize <= samples.size(); start += 512)
                {
                    const Frame frame (samples.begin() + (long) start, samples.begin() + (long) start + frameSize);
                    double energy = 0.0;

                    for (auto sample : frame)
                        energy += (double) sample * sample;

                    const auto reading = reader.read (frame);
                    const auto isRight = reading.has_value() && std::abs (centsBetween (*reading, f0)) <= 50.0;
                    // Wrong readings count at every level, the quiet tail included.
                    wrong += (reading.has_value() && ! isRight) ? 1 : 0;

                    // The frame's RMS is compared with -50 dBFS, a linear level of about 0.00316;
                    // only frames at or above it enter the right share.
                    if (std::sqrt (energy / frameSize) >= std::pow (10.0, -50.0 / 20.0))
                    {
                        ++audible;
                        right += isRight ? 1 : 0;
                    }
                }
            }

            // The right share is taken over audible frames only, while the wrong count is a raw
            // number over all frames.
            cells += "   " + percent (right, audible) + " (" + std::to_string (wrong) + ")      ";
        }

        printRow (reader.name, cells);
    }
}

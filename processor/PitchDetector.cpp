#include "processor/PitchDetector.h"

#include "processor/DifferenceScores.h"
#include "processor/LowPassSection.h"
#include "processor/RealFft.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
    // -60 dBFS RMS: a quiet voice still passes, and noise is rejected by the threshold, not the gate.
    constexpr float levelGate = 0.001f;
    // Readings at or above this RMS (-40 dBFS) carry their full periodicity as confidence.
    constexpr float fullConfidenceLevel = 0.01f;
    constexpr double lowestFrequency = 50.0;
    constexpr double highestFrequency = 2100.0;
    constexpr double acceptanceThreshold = 0.15;

    // The shortest period read, in samples: below it a dip is sampled too coarsely for its
    // interpolation, which reads up to half a semitone sharp, or for a first dip under the
    // threshold at all, and the next one reads an octave low. Below 14.7 kHz it lowers
    // the top of the range.
    constexpr double shortestPeriod = 7.0;

    // A dip before the shortest period this deep, interpolated between lags, is a tone
    // above the range: at low rates its lags may miss the threshold, and a later dip would
    // read a lower octave or twelfth.
    constexpr double aboveRangeThreshold = 0.35;

    // Periods are compared on the block low-passed at this corner. A voice's pitch lies in
    // its lowest harmonics, while its upper ones lose their period to jitter and vibrato,
    // and broadband noise spreads over the whole band; a tone keeps its period whatever
    // its frequency. A second-order Butterworth section.
    constexpr double lowPassCorner = 1000.0;
    constexpr double butterworthQuality = 0.70710678118654752;

    // The low-pass starts from silence at the block's first sample: the analysis begins
    // once it has settled, 1.5 ms later at 44.1 kHz.
    constexpr int settlingSamples = 64;
    constexpr int analysedLength = PitchDetector::blockSize - settlingSamples;

    // The low-pass runs over four stretches of the block at once, each starting from
    // silence and settling before its own output, so that the four recursions overlap
    // in the processor instead of each sample waiting for the one before.
    constexpr int lowPassStretches = 4;
    constexpr int stretchLength = analysedLength / lowPassStretches;
    static_assert (stretchLength * lowPassStretches == analysedLength);

    // A multiple of the candidate period is the fundamental when its dip is at most this
    // share of the candidate's and deeper by at least the margin, and the block as it came
    // fits that multiple better by the raw margin...
    constexpr double multipleShare = 0.6;
    constexpr double multipleMargin = 0.04;
    constexpr double rawMultipleMargin = 0.05;

    // ...while the candidate's other multiples, half or third periods again, fit no better
    // than this share of the candidate itself.
    constexpr double otherMultiplesShare = 0.9;

    // A half or third of the candidate period is the period when it is a dip no more than
    // this far above the candidate's and the block as it came fits it about as well.
    constexpr double submultipleReach = 0.3;
    constexpr double rawSubmultipleTolerance = 0.1;

    // The FFT's rounding error in a difference grows with the energy of the whole block, not
    // with that of the two windows compared: a window of digital silence before a late onset
    // has none, and its differences are pure rounding noise.
    constexpr double roundingFloor = 1.0e-5;

    // Lags never reach past the analysed samples (k + t < W + maxLag < blockSize), so a
    // circular correlation of the block's length never wraps.
    constexpr int correlationSize = PitchDetector::blockSize;
    constexpr int correlationOrder = 11;
    static_assert (1 << correlationOrder == correlationSize);

    /** The sum of the squared samples, in double precision, over four running sums. */
    double sumOfSquares (const float* samples, int count) noexcept
    {
        double sums[4] {};
        int i = 0;

        for (; i + 4 <= count; i += 4)
            for (int lane = 0; lane < 4; ++lane)
                sums[lane] += (double) samples[i + lane] * samples[i + lane];

        for (; i < count; ++i)
            sums[0] += (double) samples[i] * samples[i];

        return (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }

    /** The analysed samples as they came, before the low-pass: how unlike each other the
        window and the one a lag later are, as a share of their energy.
    */
    struct RawWindow
    {
        const float* samples;
        int length;
        double energy;

        double differenceAt (int lag) const noexcept
        {
            // Eight running sums, so that the loop runs on whole vector registers.
            float products[8] {}, squares[8] {};
            const auto* later = samples + lag;
            int k = 0;

            for (; k + 8 <= length; k += 8)
            {
                for (int lane = 0; lane < 8; ++lane)
                {
                    products[lane] += samples[k + lane] * later[k + lane];
                    squares[lane] += later[k + lane] * later[k + lane];
                }
            }

            double product = 0.0, laterEnergy = 0.0;

            for (; k < length; ++k)
            {
                product += (double) samples[k] * later[k];
                laterEnergy += (double) later[k] * later[k];
            }

            for (int lane = 0; lane < 8; ++lane)
            {
                product += products[lane];
                laterEnergy += squares[lane];
            }

            const auto total = energy + laterEnergy;
            return total > 0.0 ? std::max (0.0, total - 2.0 * product) / total : 1.0;
        }
    };

    /** The analysed samples of a block, low-passed: blockSize - settlingSamples of them. */
    void lowPass (const float* block, float* destination, double sampleRate) noexcept
    {
        std::array<LowPassSection, lowPassStretches> sections;
        sections.fill (LowPassSection::design (std::min (lowPassCorner, 0.25 * sampleRate), sampleRate, butterworthQuality));

        for (int i = 0; i < settlingSamples; ++i)
            for (int stretch = 0; stretch < lowPassStretches; ++stretch)
                sections[(size_t) stretch].process (block[stretch * stretchLength + i]);

        for (int i = 0; i < stretchLength; ++i)
            for (int stretch = 0; stretch < lowPassStretches; ++stretch)
                destination[stretch * stretchLength + i]
                    = (float) sections[(size_t) stretch].process (block[stretch * stretchLength + settlingSamples + i]);
    }

    /** The normalised differences of one block, low-passed, and the samples as they came. */
    struct Differences
    {
        DifferenceScores& score;
        RawWindow raw;
        int minLag, maxLag;

        double depthAt (int lag) noexcept     { return score.vertexAt (lag).depth; }

        /** The raw difference at the whole lag nearest a dip's bottom. */
        double rawAt (int lag) noexcept       { return raw.differenceAt ((int) std::lround (score.vertexAt (lag).lag)); }
    };

    /** The period among a candidate dip, its halves and thirds, and its multiples.

        Low-passed, a high voice is little more than its fundamental, and noise around a
        formant below it can fit twice the period better: a half or a third of the candidate
        that the block as it came fits about as well is the period.

        At a half period the even harmonics line up and the odd ones cancel: where the
        second harmonic carries most of the energy, on the first formant of an open vowel,
        that dip passes the threshold. The fundamental then shows as a much deeper dip at
        twice the lag, in the block as it came too, while the odd multiples, half periods
        again, fit no better than the candidate; likewise at three times the lag for a
        third harmonic. A tone's dips at its multiples are as shallow as its own, so it
        keeps its period.
    */
    int periodOf (Differences& differences, int candidate) noexcept
    {
        auto& score = differences.score;
        auto rawAtCandidate = -1.0;

        for (int divisor = 3; divisor >= 2; --divisor)
        {
            const auto lag = score.deepestNear (score.vertexAt (candidate).lag / divisor, differences.maxLag);

            if (lag < differences.minLag || ! (score[lag] < score[lag - 1] && score[lag] <= score[lag + 1])
                || differences.depthAt (lag) > differences.depthAt (candidate) + submultipleReach)
                continue;

            if (rawAtCandidate < 0.0)
                rawAtCandidate = differences.rawAt (candidate);

            if (differences.rawAt (lag) <= rawAtCandidate + rawSubmultipleTolerance)
            {
                candidate = lag;
                rawAtCandidate = -1.0;
                break;
            }
        }

        // From a quarter period to a half, and on to the whole.
        for (int step = 0; step < 2; ++step)
        {
            const auto here = score.vertexAt (candidate);
            auto fundamental = -1;

            for (int multiple = 2; multiple <= 3 && fundamental < 0; ++multiple)
            {
                const auto lag = score.deepestNear (multiple * here.lag, differences.maxLag);

                if (lag < 0)
                    break;

                const auto depth = differences.depthAt (lag);

                if (! (depth < multipleShare * here.depth && here.depth - depth > multipleMargin))
                    continue;

                auto othersFitNoBetter = true;

                for (int other = 2; other <= multiple + 1; ++other)
                {
                    const auto otherLag = other == multiple ? -1 : score.deepestNear (other * here.lag, differences.maxLag);

                    if (otherLag >= 0 && differences.depthAt (otherLag) < otherMultiplesShare * here.depth)
                        othersFitNoBetter = false;
                }

                if (! othersFitNoBetter)
                    continue;

                if (rawAtCandidate < 0.0)
                    rawAtCandidate = differences.rawAt (candidate);

                if (differences.rawAt (lag) < rawAtCandidate - rawMultipleMargin)
                    fundamental = lag;
            }

            if (fundamental < 0)
                break;

            candidate = fundamental;
            rawAtCandidate = -1.0;
        }

        return candidate;
    }
}

//==============================================================================
PitchDetector::PitchDetector()
    : correlationFft (correlationOrder),
      inverseCorrelationFft (correlationOrder - 1),
      inverseTwiddles ((size_t) correlationSize / 2),
      packed ((size_t) correlationSize),
      transformed ((size_t) correlationSize),
      score ((size_t) blockSize),
      lowPassed ((size_t) analysedLength)
{
    for (int k = 0; k < correlationSize / 2; ++k)
    {
        const auto angle = juce::MathConstants<double>::twoPi * (double) k / correlationSize;
        inverseTwiddles[k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }
}

PitchDetector::~PitchDetector() = default;

//==============================================================================
PitchDetector::Detection PitchDetector::detect (const float* block, double sampleRate) noexcept
{
    const auto rate = sampleRate >= 1.0 ? sampleRate : 1.0;

    // The compared window is at least as long as the longest period, and one lag past the
    // longest period is computed too, so that a dip at the end of the range has both
    // neighbours and a dip that still falls there lies below the range.
    const auto maxLag = (int) std::min (rate / lowestFrequency, (double) (analysedLength / 2 - 1));
    const auto minLag = std::max (2, (int) std::ceil (std::min (std::max (rate / highestFrequency, shortestPeriod), (double) blockSize)));
    const auto lastLag = maxLag + 1;
    const auto windowLength = analysedLength - lastLag;

    const auto rms = (float) std::sqrt (sumOfSquares (block, blockSize) * (1.0 / blockSize));

    if (rms < levelGate)
        return { Outcome::silence };

    if (minLag > maxLag)
        return { Outcome::noPitch };

    lowPass (block, lowPassed, rate);
    const auto* x = lowPassed.get();
    const auto leadingEnergy = sumOfSquares (x, windowLength);
    const auto floor = roundingFloor * (leadingEnergy + sumOfSquares (x + windowLength, analysedLength - windowLength));

    if (leadingEnergy <= floor)
        return { Outcome::noPitch };

    // Cross term sum x[k] x[k + t] for every lag at once, as a correlation through one
    // complex FFT that carries the window (real part) and the analysed samples (imaginary part).
    for (int k = 0; k < windowLength; ++k)
        packed[k] = { x[k], x[k] };

    for (int k = windowLength; k < analysedLength; ++k)
        packed[k] = { 0.0f, x[k] };

    for (int k = analysedLength; k < correlationSize; ++k)
        packed[k] = {};

    correlationFft.perform (packed, transformed, false);

    // P = conj (A) B, with A the window's spectrum and B the block's. P is the spectrum
    // of a real sequence, so one inverse FFT of half the length yields its even samples
    // in the real parts and its odd samples in the imaginary parts; that FFT's input
    // needs P at k and at k + half, which is the conjugate of P at half - k.
    constexpr int half = correlationSize / 2;

    const auto product = [this] (int bin) noexcept
    {
        const auto [a, b] = RealFft::separate (transformed, bin, correlationSize);
        return Complex (a.real() * b.real() + a.imag() * b.imag(), a.real() * b.imag() - a.imag() * b.real());
    };

    for (int bin = 0; bin < half; ++bin)
    {
        const auto low = product (bin);
        const auto high = std::conj (product (half - bin));
        const auto evenRe = 0.5f * (low.real() + high.real());
        const auto evenIm = 0.5f * (low.imag() + high.imag());
        const auto differenceRe = 0.5f * (low.real() - high.real());
        const auto differenceIm = 0.5f * (low.imag() - high.imag());
        const auto twiddle = inverseTwiddles[bin];
        const auto oddRe = differenceRe * twiddle.real() - differenceIm * twiddle.imag();
        const auto oddIm = differenceRe * twiddle.imag() + differenceIm * twiddle.real();
        packed[bin] = { evenRe - oddIm, evenIm + oddRe };
    }

    inverseCorrelationFft.perform (packed, transformed, true);

    DifferenceScores scores ({ score.get(), x, transformed.get(), windowLength, lastLag, leadingEnergy, floor });

    for (int lag = 2; lag < minLag; ++lag)
        if (scores[lag] < scores[lag - 1] && scores[lag] <= scores[lag + 1] && scores.vertexAt (lag).depth < aboveRangeThreshold)
            return { Outcome::noPitch };

    // A first dip before the shortest period is a tone above the range, whose next dip
    // would read an octave low; one still falling at the last lag lies below the range.
    const auto candidate = scores.firstDipUnder (acceptanceThreshold, lastLag);

    if (candidate < minLag || candidate > maxLag)
        return { Outcome::noPitch };

    Differences differences { scores, { block + settlingSamples, windowLength, sumOfSquares (block + settlingSamples, windowLength) },
                              minLag, maxLag };
    const auto bestLag = periodOf (differences, candidate);
    const auto at = scores[bestLag];
    const auto refinedLag = scores.vertexAt (bestLag).lag;

    // How periodic the block is (the depth of the dip), scaled down for quiet blocks.
    const auto periodicity = (float) (1.0 - at);
    const auto confidence = juce::jlimit (0.0f, 1.0f, periodicity * std::min (1.0f, rms / fullConfidenceLevel));
    return { Outcome::pitch, rate / refinedLag, confidence };
}

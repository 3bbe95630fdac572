#include "processor/PitchDetector.h"

#include "processor/RealFft.h"

#include <algorithm>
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

    // The FFT's rounding error in a difference grows with the energy of the whole block, not
    // with that of the two windows compared: a window of digital silence before a late onset
    // has none, and its differences are pure rounding noise.
    constexpr double roundingFloor = 1.0e-5;

    // Lags never reach past the block (k + t < W + maxLag = blockSize), so a circular
    // correlation of the block's own length never wraps.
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

    /** The bottom of the parabola through a lag's score and its two neighbours': where a
        dip's bottom lies between lags and how deep it is there.
    */
    struct Vertex
    {
        double lag, depth;
    };

    Vertex vertexAt (const double* score, int lag) noexcept
    {
        const auto before = score[lag - 1];
        const auto at = score[lag];
        const auto after = score[lag + 1];
        const auto curvature = before - 2.0 * at + after;

        if (! (curvature > 0.0))
            return { (double) lag, at };

        return { lag + 0.5 * (before - after) / curvature, at - (before - after) * (before - after) / (8.0 * curvature) };
    }
}

//==============================================================================
PitchDetector::PitchDetector()
    : correlationFft (correlationOrder),
      inverseCorrelationFft (correlationOrder - 1),
      inverseTwiddles ((size_t) correlationSize / 2),
      packed ((size_t) correlationSize),
      transformed ((size_t) correlationSize),
      score ((size_t) blockSize)
{
    for (int k = 0; k < correlationSize / 2; ++k)
    {
        const auto angle = juce::MathConstants<double>::twoPi * (double) k / correlationSize;
        inverseTwiddles[k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }
}

PitchDetector::~PitchDetector() = default;

//==============================================================================
PitchDetector::Detection PitchDetector::detect (const float* x, double sampleRate) noexcept
{
    const auto rate = sampleRate >= 1.0 ? sampleRate : 1.0;

    // The compared window is at least as long as the longest period, and one lag past the
    // longest period is computed too, so that a dip at the end of the range has both
    // neighbours and a dip that still falls there lies below the range.
    const auto maxLag = (int) std::min (rate / lowestFrequency, (double) (blockSize / 2 - 1));
    const auto minLag = std::max (2, (int) std::ceil (std::min (std::max (rate / highestFrequency, shortestPeriod), (double) blockSize)));
    const auto lastLag = maxLag + 1;
    const auto windowLength = blockSize - lastLag;

    const auto leadingEnergy = sumOfSquares (x, windowLength);
    const auto blockEnergy = leadingEnergy + sumOfSquares (x + windowLength, blockSize - windowLength);
    const auto rms = (float) std::sqrt (blockEnergy * (1.0 / blockSize));

    if (rms < levelGate)
        return { Outcome::silence };

    const auto floor = roundingFloor * blockEnergy;

    if (minLag > maxLag || leadingEnergy <= floor)
        return { Outcome::noPitch };

    // Cross term sum x[k] x[k + t] for every lag at once, as a correlation through one
    // complex FFT that carries the window (real part) and the whole block (imaginary part).
    for (int k = 0; k < windowLength; ++k)
        packed[k] = { x[k], x[k] };

    for (int k = windowLength; k < correlationSize; ++k)
        packed[k] = { 0.0f, x[k] };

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

    const auto crossTerm = [this] (int lag)
    {
        const auto pair = transformed[lag / 2];
        return (double) (lag % 2 == 0 ? pair.real() : pair.imag());
    };

    // Cumulative-mean-normalised difference from lag 1. The first dip under the threshold is
    // followed until the scores rise above it again, and its deepest lag taken: noise puts
    // ripples into a broad dip, and its first local minimum lies off the period.
    double runningSum = 0.0;
    double laggedEnergy = leadingEnergy;
    int bestLag = -1;

    for (int lag = 1; lag <= lastLag; ++lag)
    {
        // The energy of the window shifted by one more sample.
        laggedEnergy += (double) x[lag - 1 + windowLength] * x[lag - 1 + windowLength] - (double) x[lag - 1] * x[lag - 1];
        auto difference = leadingEnergy + laggedEnergy - 2.0 * crossTerm (lag);

        if (difference < floor)
            difference = 0.0;

        runningSum += difference;
        const auto lagScore = runningSum > 0.0 ? (double) lag * difference / runningSum : 1.0;
        score[lag] = lagScore;

        if (lag < 2)
            continue;

        if (lag <= minLag && lag >= 3 && score[lag - 1] < score[lag - 2] && score[lag - 1] <= lagScore
            && vertexAt (score.get(), lag - 1).depth < aboveRangeThreshold)
            return { Outcome::noPitch };

        if (lagScore < acceptanceThreshold)
        {
            if (bestLag < 0 || lagScore < score[bestLag])
                bestLag = lag;
        }
        else if (bestLag >= 0)
        {
            break;
        }
    }

    // A dip before the shortest period is a tone above the range, whose next dip would read
    // an octave low; one still falling at the last lag lies below the range.
    if (bestLag < minLag || bestLag > maxLag)
        return { Outcome::noPitch };

    const auto at = score[bestLag];
    const auto refinedLag = vertexAt (score.get(), bestLag).lag;

    // How periodic the block is (the depth of the dip), scaled down for quiet blocks.
    const auto periodicity = (float) (1.0 - at);
    const auto confidence = juce::jlimit (0.0f, 1.0f, periodicity * std::min (1.0f, rms / fullConfidenceLevel));
    return { Outcome::pitch, rate / refinedLag, confidence };
}

#include "processor/PitchDetector.h"

#include "processor/RealFft.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float silenceGate = 0.01f;
    constexpr double shortestPeriodDivisor = 1500.0;
    constexpr double longestPeriodDivisor = 50.0;
    constexpr int lagFloor = 2;
    constexpr int lagCeiling = PitchDetector::blockSize - 1;
    constexpr double acceptanceThreshold = 0.15;
    constexpr float confidenceFactor = 4.0f;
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
    const auto minLag = std::max (lagFloor, (int) std::min (rate / shortestPeriodDivisor, (double) correlationSize));
    const auto maxLag = std::min (lagCeiling, (int) std::min (rate / longestPeriodDivisor, (double) correlationSize));
    const auto windowLength = blockSize - maxLag;

    // The level, from the energy of the window that every lag compares and of the rest.
    const auto leadingEnergy = sumOfSquares (x, windowLength);
    const auto rms = (float) std::sqrt ((leadingEnergy + sumOfSquares (x + windowLength, blockSize - windowLength)) * (1.0 / blockSize));

    if (rms < silenceGate)
        return { Outcome::silence };

    if (minLag > maxLag)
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

    // Cumulative-mean-normalised difference from lag 1; the first dip under the threshold
    // is followed down to its bottom, and the scan stops one lag past it.
    double runningSum = 0.0;
    double laggedEnergy = leadingEnergy;
    int bestLag = -1;

    for (int lag = 1; lag <= maxLag; ++lag)
    {
        // The energy of the window shifted by one more sample.
        laggedEnergy += (double) x[lag - 1 + windowLength] * x[lag - 1 + windowLength] - (double) x[lag - 1] * x[lag - 1];
        auto difference = leadingEnergy + laggedEnergy - 2.0 * crossTerm (lag);

        // Differences within the FFT's rounding of the energies are exact matches.
        if (difference < roundingFloor * (leadingEnergy + laggedEnergy))
            difference = 0.0;

        runningSum += difference;

        if (lag < minLag - 1)
            continue;

        const auto lagScore = runningSum > 0.0 ? (double) lag * difference / runningSum : 1.0;
        score[lag] = lagScore;

        if (bestLag < 0)
        {
            if (lag >= minLag && lagScore < acceptanceThreshold)
                bestLag = lag;
        }
        else if (lagScore < score[bestLag])
        {
            bestLag = lag;
        }
        else
        {
            break;
        }
    }

    if (bestLag < 0)
        return { Outcome::noPitch };

    auto refinedLag = (double) bestLag;

    if (bestLag > 1 && bestLag < maxLag)
    {
        const auto before = score[bestLag - 1];
        const auto at = score[bestLag];
        const auto after = score[bestLag + 1];
        const auto curvature = before - 2.0 * at + after;

        if (curvature > 0.0)
            refinedLag += 0.5 * (before - after) / curvature;
    }

    const auto confidence = juce::jlimit (0.0f, 1.0f, rms * confidenceFactor);
    return { Outcome::pitch, rate / refinedLag, confidence };
}

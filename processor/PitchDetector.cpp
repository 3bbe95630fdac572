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
    constexpr double acceptanceThreshold = 0.15;

    // The upper edge of C7's band (A4 = 440 Hz): a top note tuned a little sharp, as a
    // piano's is, is read whole, and nothing past the edge is read at all.
    constexpr double highestFrequency = 2154.334;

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

    // An ensemble, a choir or a section, is only weakly periodic: its voices drift apart
    // within a period. Without a dip under the threshold, the deepest dip of the range is
    // the period when it is this deep and the block as it came fits it about as well,
    // while noise, whose deepest dip lies far higher, gives none. Only a sustained sound
    // of at least the level (-48 dBFS RMS) counts: breath through a singer's formants is
    // as weakly periodic, but quieter, and a tone that starts within the block has its
    // dip pulled off its period by the silence before it.
    constexpr double ensembleThreshold = 0.32;
    constexpr double rawEnsembleThreshold = 0.45;
    constexpr float weakPeriodLevel = 0.004f;

    // A block is sustained when each of these stretches of it, 1.4 ms at 44.1 kHz, carries
    // at least the share of the mean energy of a stretch.
    constexpr int sustainStretches = 32;
    constexpr double sustainShare = 0.01;

    // Past about 1.2 kHz that low-pass weakens a note's fundamental and removes its
    // harmonics while noise below the corner stays, so a high note in noise, or a quiet
    // one over a sample's own hiss, shows no period there. When the block shows none,
    // periods from this frequency up are sought again with the corner this high, where
    // a high note keeps its fundamental and its second harmonic. The same second look is
    // taken when the period found is a multiple of a short lag whose dip reaches this
    // deep: noise can push the high note's own dip over the threshold and leave a later
    // multiple under it.
    constexpr double secondLookLowestFrequency = 900.0;
    constexpr double secondLookCorner = 3000.0;
    constexpr double secondLookHintDepth = 0.7;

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

    // ...or, for a candidate already this shallow, when the multiple's dip is several times
    // deeper and the block as it came fits the multiple clearly better too: a plucked string
    // late in its note, whose second harmonic outlasts the fundamental, leaves the candidate
    // too little depth for the margins. In noise the block as it came fits every lag
    // alike but for the note's share, so it is judged by a milder share.
    constexpr double relativeMultipleFloor = 0.03;
    constexpr double relativeMultipleShare = 0.2;
    constexpr double rawRelativeMultipleShare = 0.85;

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
    void lowPass (const float* block, float* destination, double sampleRate, double corner) noexcept
    {
        std::array<LowPassSection, lowPassStretches> sections;
        sections.fill (LowPassSection::design (std::min (corner, 0.25 * sampleRate), sampleRate, butterworthQuality));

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

    /** Whether no stretch of the analysed samples is much quieter than the others. */
    bool isSustained (const float* samples) noexcept
    {
        constexpr int length = analysedLength / sustainStretches;
        std::array<double, sustainStretches> energies {};
        double total = 0.0;

        for (int stretch = 0; stretch < sustainStretches; ++stretch)
            total += energies[(size_t) stretch] = sumOfSquares (samples + stretch * length, length);

        return *std::min_element (energies.begin(), energies.end()) >= sustainShare * total / sustainStretches;
    }

    /** Whether a lag is two or more times a shorter one, within 2 % or a lag and a half. */
    bool isMultipleOf (double lag, double shorter) noexcept
    {
        const auto times = std::round (lag / shorter);
        return times >= 2.0 && std::abs (lag - times * shorter) <= std::max (1.5, 0.02 * lag);
    }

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
                const auto byMargin = depth < multipleShare * here.depth && here.depth - depth > multipleMargin;
                const auto byShare = here.depth >= relativeMultipleFloor && depth < relativeMultipleShare * here.depth;

                if (! (byMargin || byShare))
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

                const auto rawAtMultiple = differences.rawAt (lag);

                if ((byMargin && rawAtMultiple < rawAtCandidate - rawMultipleMargin)
                    || (byShare && rawAtMultiple < rawRelativeMultipleShare * rawAtCandidate))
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
    // neighbours and a dip that still falls there lies below the range. The search starts
    // at the last whole lag below the shortest period, whose dip's bottom may lie inside
    // the range; the frequency read decides.
    Range range;
    range.maxLag = (int) std::min (rate / lowestFrequency, (double) (analysedLength / 2 - 1));
    range.minLag = std::max ({ 2, (int) std::floor (std::min (rate / highestFrequency, (double) blockSize)),
                               (int) std::ceil (shortestPeriod) });
    range.lastCandidate = range.maxLag;

    const auto rms = (float) std::sqrt (sumOfSquares (block, blockSize) * (1.0 / blockSize));

    if (rms < levelGate)
        return { Outcome::silence };

    if (range.minLag > range.maxLag)
        return { Outcome::noPitch };

    const auto loud = rms >= weakPeriodLevel;
    auto period = findPeriod (block, rate, lowPassCorner, range, loud);

    if (period.outcome != Search::aboveRange)
    {
        auto secondLook = range;
        secondLook.lastCandidate = std::min (range.maxLag, (int) std::floor (rate / secondLookLowestFrequency));

        if (period.outcome == Search::noDip && secondLook.lastCandidate >= range.minLag)
        {
            period = findPeriod (block, rate, secondLookCorner, secondLook, loud);
        }
        else if (period.outcome == Search::found && period.shortDivisor > 0)
        {
            const auto shorter = findPeriod (block, rate, secondLookCorner, secondLook, loud);

            // The block as it came must fit the short period about as well as the long one.
            if (shorter.outcome == Search::found && isMultipleOf (period.lag, shorter.lag))
            {
                const auto windowLength = analysedLength - (range.maxLag + 1);
                const RawWindow raw { block + settlingSamples, windowLength, sumOfSquares (block + settlingSamples, windowLength) };

                if (raw.differenceAt ((int) std::lround (shorter.lag)) <= raw.differenceAt ((int) std::lround (period.lag)) + rawSubmultipleTolerance)
                    period = shorter;
            }
        }
    }

    if (period.outcome != Search::found)
        return { Outcome::noPitch };

    // The dip's bottom between lags decides: past the top of the range, or more than half
    // a lag under the shortest period, there is no reading.
    const auto frequency = rate / period.lag;

    if (frequency > highestFrequency || period.lag < shortestPeriod - 0.5)
        return { Outcome::noPitch };

    // How periodic the block is (the depth of the dip), scaled down for quiet blocks.
    const auto periodicity = (float) (1.0 - period.score);
    const auto confidence = juce::jlimit (0.0f, 1.0f, periodicity * std::min (1.0f, rms / fullConfidenceLevel));
    return { Outcome::pitch, frequency, confidence };
}

PitchDetector::Period PitchDetector::findPeriod (const float* block, double rate, double corner, const Range& range,
                                                bool loudEnoughForWeakPeriods) noexcept
{
    const auto lastLag = range.maxLag + 1;
    const auto windowLength = analysedLength - lastLag;

    lowPass (block, lowPassed, rate, corner);
    const auto* x = lowPassed.get();
    const auto leadingEnergy = sumOfSquares (x, windowLength);
    const auto floor = roundingFloor * (leadingEnergy + sumOfSquares (x + windowLength, analysedLength - windowLength));

    if (leadingEnergy <= floor)
        return { Search::noDip };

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

    // A dip before the last lag searched is a tone above the range, whose next dip would
    // read an octave low.
    for (int lag = 2; lag < range.minLag; ++lag)
        if (scores[lag] < scores[lag - 1] && scores[lag] <= scores[lag + 1] && scores.vertexAt (lag).depth < aboveRangeThreshold)
            return { Search::aboveRange };

    // One still falling at the last lag lies below the range.
    const auto searchesAll = range.lastCandidate == range.maxLag;
    auto candidate = scores.firstDipUnder (acceptanceThreshold, std::min (lastLag, range.lastCandidate + 1));
    Differences differences { scores, { block + settlingSamples, windowLength, sumOfSquares (block + settlingSamples, windowLength) },
                              range.minLag, range.maxLag };

    if (candidate < 0 && searchesAll && loudEnoughForWeakPeriods && isSustained (x))
    {
        const auto deepest = scores.deepestIn (range.minLag, range.maxLag);

        if (scores[deepest] < ensembleThreshold && scores[deepest] < scores[deepest - 1] && scores[deepest] <= scores[deepest + 1]
            && differences.rawAt (deepest) < rawEnsembleThreshold)
            candidate = deepest;
    }

    if (candidate < range.minLag || candidate > range.lastCandidate)
        return { Search::noDip };

    const auto bestLag = periodOf (differences, candidate);
    const auto refined = scores.vertexAt (bestLag).lag;

    // A period that is a multiple of a lag within the second look's whose dip is deep
    // enough: a high note whose own dip noise pushed over the threshold.
    auto shortDivisor = 0;

    if (searchesAll && refined >= 2.0 * range.minLag)
    {
        const auto shortest = std::min ({ range.maxLag, (int) std::floor (rate / secondLookLowestFrequency), (int) std::ceil (refined / 2.0) + 1 });

        for (int lag = range.minLag; lag <= shortest && shortDivisor == 0; ++lag)
            if (scores[lag] < secondLookHintDepth && scores[lag] < scores[lag - 1] && scores[lag] <= scores[lag + 1]
                && isMultipleOf (refined, scores.vertexAt (lag).lag))
                shortDivisor = lag;
    }

    return { Search::found, refined, scores[bestLag], shortDivisor };
}

/*
 * Computes the cumulative-mean-normalised difference scores one lag at a time, on demand.
 * operator[] calls computeNext until the asked lag is reached, so storage fills strictly in lag
 * order, and any search read pulls in every lower lag. laggedEnergy and runningSum carry over
 * between calls.
 */
#include "processor/DifferenceScores.h"

#include <algorithm>
#include <cmath>

DifferenceScores::DifferenceScores (const Sources& sourcesToUse) noexcept
    : sources (sourcesToUse), laggedEnergy (sourcesToUse.leadingEnergy)
{
}

void DifferenceScores::computeNext() noexcept
{
    const auto lag = ++computed;
    const auto* x = sources.samples;
    const auto entering = x[lag - 1 + sources.windowLength];
    // Cross terms come two lags per entry: lag 4 reads crossTerms[2].real(), and lag 5 reads
    // crossTerms[2].imag().
    const auto pair = sources.crossTerms[lag / 2];
    const auto crossTerm = (double) (lag % 2 == 0 ? pair.real() : pair.imag());

    // The energy of the window shifted by one more sample.
    laggedEnergy += (double) entering * entering - (double) x[lag - 1] * x[lag - 1];
    auto difference = sources.leadingEnergy + laggedEnergy - 2.0 * crossTerm;

    // A difference under the rounding floor counts as a perfect match.
    if (difference < sources.floor)
        difference = 0.0;

    runningSum += difference;
    // Each difference is taken over the mean of those up to its lag; while every one so far is
    // zero, the score is 1.
    sources.storage[lag] = runningSum > 0.0 ? (double) lag * difference / runningSum : 1.0;
}

DifferenceScores::Vertex DifferenceScores::vertexAt (int lag) noexcept
{
    auto& score = *this;
    const auto before = score[lag - 1];
    const auto at = score[lag];
    const auto after = score[lag + 1];
    const auto curvature = before - 2.0 * at + after;

    // Only a lag at the bottom of its dip has a bottom within half a lag of it; on a slope
    // the parabola's vertex may lie anywhere, even past the last lag.
    if (! (curvature > 0.0) || at > before || at > after)
        return { (double) lag, at };

    // For example, scores 0.5, 0.1 and 0.3 give curvature 0.6, a bottom at lag + 0.167 and a depth
    // of about 0.092.
    return { lag + 0.5 * (before - after) / curvature, at - (before - after) * (before - after) / (8.0 * curvature) };
}

int DifferenceScores::firstDipUnder (double threshold, int lastLagToSearch) noexcept
{
    auto& score = *this;
    auto lag = 2;

    while (lag <= lastLagToSearch && ! (score[lag] < threshold))
        ++lag;

    if (lag > lastLagToSearch)
        return -1;

    auto deepest = lag;

    // Follows the dip while it stays under the threshold, keeping its lowest lag.
    for (; lag <= lastLagToSearch && score[lag] < threshold; ++lag)
        if (score[lag] < score[deepest])
            deepest = lag;

    return deepest;
}

int DifferenceScores::deepestIn (int first, int last) noexcept
{
    auto& score = *this;
    auto deepest = first;

    for (auto lag = first + 1; lag <= last; ++lag)
        if (score[lag] < score[deepest])
            deepest = lag;

    return deepest;
}

int DifferenceScores::deepestNear (double lag, int maxLag) noexcept
{
    // For example, lag 100 gives reach 3, so lags 97 to 103 are searched.
    const auto reach = std::max (2.0, 0.03 * lag);
    const auto first = (int) std::ceil (lag - reach);
    const auto last = (int) std::floor (lag + reach);

    if (first < 2 || last > maxLag)
        return -1;

    return deepestIn (first, last);
}

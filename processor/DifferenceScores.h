#pragma once

#include <juce_dsp/juce_dsp.h>

//==============================================================================
/**
    The cumulative-mean-normalised difference of a window with itself at each lag from
    lag 1, worked out only as far as a search reads: a high voice's period and its
    multiples lie within the first few hundred lags, so most blocks never need the rest.
    The pitch detector's period search reads its dips through this.
*/
class DifferenceScores final
{
public:
    //==============================================================================
    struct Sources
    {
        double* storage;                                // one per lag, from lag 1 to lastLag
        const float* samples;                           // the compared samples
        const juce::dsp::Complex<float>* crossTerms;    // sum x[k] x[k + t]: t even in the real parts, odd in the imaginary
        int windowLength, lastLag;
        double leadingEnergy, floor;
    };

    /** The bottom of the parabola through a lag's score and its two neighbours': where a
        dip's bottom lies between lags and how deep it is there.
    */
    struct Vertex
    {
        double lag, depth;
    };

    explicit DifferenceScores (const Sources& sourcesToUse) noexcept;

    /** The score at a lag from 1 to lastLag. */
    double operator[] (int lag) noexcept
    {
        jassert (lag >= 1 && lag <= sources.lastLag);

        while (computed < lag)
            computeNext();

        return sources.storage[lag];
    }

    /** The dip's bottom at a lag from 2 to lastLag - 1: between the lag's neighbours when
        the lag is a local minimum, otherwise the lag itself.
    */
    Vertex vertexAt (int lag) noexcept;

    /** The deepest lag of the first dip under the threshold from lag 2 on, or -1. Noise puts
        ripples into a broad dip, and its first local minimum lies off the period.
    */
    int firstDipUnder (double threshold, int lastLagToSearch) noexcept;

    /** The lag with the lowest score from first to last; the first of equal ones. */
    int deepestIn (int first, int last) noexcept;

    /** The deepest lag within 3 % (at least two lags) of the given one, or -1 when that
        reaches past maxLag or below lag 2.
    */
    int deepestNear (double lag, int maxLag) noexcept;

private:
    //==============================================================================
    void computeNext() noexcept;

    const Sources sources;
    double laggedEnergy;
    double runningSum = 0.0;
    int computed = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DifferenceScores)
};

#pragma once

#include <juce_dsp/juce_dsp.h>

//==============================================================================
/**
    Estimates the fundamental frequency of one block of samples.

    A YIN detector on the block low-passed at 1 kHz: the difference of the block with
    itself at every lag (its cross term computed for all lags at once through an FFT),
    normalised by its cumulative mean. The deepest lag of the first dip under the
    threshold is the candidate; without one, the deepest dip of the range when a loud,
    sustained block fits it well enough, as an ensemble does. A half or third of it that
    fits about as well is the period; a much deeper dip at twice or three times it, with
    its other multiples fitting no better, is the fundamental of a voice whose second or
    third harmonic is the strongest, or of a string whose fundamental has died away; the
    unfiltered block has the last word on both. A high note whose period the 1 kHz
    low-pass loses in noise is sought again on the block low-passed at 3 kHz. The period
    is refined between lags.

    Periods from 50 Hz to the upper edge of C7 (2154 Hz) are read, and at rates below
    15.1 kHz only those of seven samples or more; a tone above that gives no reading
    rather than one an octave low. It knows nothing of where the block came from, keeps no
    state between calls beyond its working memory, and neither allocates nor locks after
    construction. One detection at a time: the working memory is the detector's own.
*/
class PitchDetector final
{
public:
    //==============================================================================
    static constexpr int blockSize = 2048;

    /** What one block gave. */
    enum class Outcome
    {
        silence,    // below the level gate (-60 dBFS RMS)
        noPitch,    // no period found in the range
        pitch       // a period was found
    };

    /** The outcome of one block, with the frequency and confidence when it found a pitch. */
    struct Detection
    {
        Outcome outcome = Outcome::silence;
        double frequency = 0.0;     // hertz, when outcome is pitch
        float confidence = 0.0f;    // 0..1, when outcome is pitch: how periodic the block is, less when quiet
    };

    PitchDetector();
    ~PitchDetector();

    /** Analyses blockSize samples taken at the given sample rate. */
    Detection detect (const float* block, double sampleRate) noexcept;

private:
    //==============================================================================
    using Complex = juce::dsp::Complex<float>;

    /** The lags searched: periods from minLag to maxLag, candidates up to lastCandidate. */
    struct Range
    {
        int minLag = 0, maxLag = 0, lastCandidate = 0;
    };

    enum class Search
    {
        found,
        noDip,          // no dip under the threshold within the lags searched
        aboveRange      // a deep dip before the shortest period: a tone above the range
    };

    /** The period one search found, between lags, and its score. */
    struct Period
    {
        Search outcome = Search::noDip;
        double lag = 0.0;
        double score = 1.0;
        int shortDivisor = 0;   // a short lag with a dip that the period is a multiple of, or 0
    };

    /** The period of the block low-passed at the given corner; a weakly periodic one only
        for a block loud enough for one.
    */
    Period findPeriod (const float* block, double rate, double corner, const Range& range, bool loudEnoughForWeakPeriods) noexcept;

    // The correlation goes forward through an FFT of the block's length and back
    // through one of half that length, since it is real.
    juce::dsp::FFT correlationFft;
    juce::dsp::FFT inverseCorrelationFft;
    juce::HeapBlock<Complex> inverseTwiddles;

    juce::HeapBlock<Complex> packed;
    juce::HeapBlock<Complex> transformed;
    juce::HeapBlock<double> score;
    juce::HeapBlock<float> lowPassed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchDetector)
};

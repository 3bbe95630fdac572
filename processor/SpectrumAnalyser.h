#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

//==============================================================================
/**
    The audio thread's half of the live spectrum: collects samples in a FIFO of one
    block and turns a full block into display levels on a skewed frequency axis.

    The block is windowed (Hann) and transformed, and level k reads the single bin
    (1 - (1 - k/256)^0.2) x 1024, in decibels relative to a full-scale constant
    signal, limited to -100..0 dB and mapped onto 0..1. Nothing here allocates or
    locks after construction; the hand-off of the levels is the processor's.
*/
class SpectrumAnalyser final
{
public:
    //==============================================================================
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numLevels = 256;

    SpectrumAnalyser();

    //==============================================================================
    /** Takes samples into the FIFO until it is full; returns how many were taken. */
    int push (const float* samples, int count) noexcept;

    bool isFull() const noexcept                { return fifoIndex == fftSize; }

    /** Starts collecting the next block; the FIFO never overlaps two blocks. */
    void restart() noexcept                     { fifoIndex = 0; }

    /** Forgets everything collected so far. */
    void reset() noexcept;

    /** Windows and transforms the full block and writes numLevels levels. */
    void computeLevels (float* levels) noexcept;

    //==============================================================================
    /** The FFT bin that display level k reads: (1 - (1 - k/256)^0.2) x 1024, truncated. */
    static int binForLevel (int level) noexcept;

    /** The display level, 0..1, of a bin magnitude: decibels relative to a full-scale
        constant signal, limited to -100..0 dB and mapped linearly.
    */
    static float levelForMagnitude (float magnitude) noexcept;

private:
    //==============================================================================
    using Complex = juce::dsp::Complex<float>;

    // The real block goes through a complex FFT of half its length, out of place: FFTW
    // allocates while it runs an in-place real transform, and nothing may allocate on
    // the audio thread. Only the bins on the display axis are unpacked.
    juce::dsp::FFT fft { fftOrder - 1 };
    std::array<float, fftSize> window {};          // Hann, normalised

    std::array<float, fftSize> fifo {};
    int fifoIndex = 0;

    // The FFT's work: the windowed block, two samples to a complex value, and its transform.
    std::array<Complex, fftSize / 2> fftData {};
    std::array<Complex, fftSize / 2> transformed {};

    // Level k always reads the same bin, so the skewed axis and the twiddle factor
    // that unpacks that bin are worked out once.
    std::array<int, numLevels> levelBins {};
    std::array<Complex, numLevels> levelTwiddles {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumAnalyser)
};

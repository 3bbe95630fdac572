#pragma once

#include "processor/BlockMailbox.h"
#include "processor/LowPassSection.h"

#include <array>
#include <atomic>

//==============================================================================
/**
    The audio thread's half of the pitch road: keeps the latest window of input for the
    pitch detector and hands it over every hop, apart from the spectrum's FIFO.

    At host rates of 88.2 kHz and above the input is low-pass filtered and decimated by
    D = floor (rate / 44100), so the detector always sees 44.1 to 48 kHz blocks: a
    2048-sample window at the host rate would be too short for a 50 Hz period at
    192 kHz. The window is handed over when the sample after it arrives (the first time
    when the window has filled, then every hopSize decimated samples), latest wins; a
    hand-off that meets the reader copying is skipped. Nothing here allocates or locks.
*/
class PitchCapture final
{
public:
    //==============================================================================
    static constexpr int windowSize = BlockMailbox::blockSize;
    static constexpr int hopSize = 512;

    /** Hands windows to the mailbox and sets blockReady after each one written. */
    explicit PitchCapture (BlockMailbox& mailbox, std::atomic<bool>& blockReady) noexcept;

    /** The decimation factor for a host sample rate: 1 below 88.2 kHz. */
    static int decimationFor (double sampleRate) noexcept;

    //==============================================================================
    /** Sets the decimation and filter for a host sample rate; a changed rate starts again
        from an empty window. Not while push runs.
    */
    void prepare (double sampleRate) noexcept;

    /** Audio thread: takes samples at the host rate. */
    void push (const float* samples, int count) noexcept;

    /** Audio thread: forgets every sample taken so far. */
    void reset() noexcept;

private:
    //==============================================================================
    void pushDecimated (const float* samples, int count) noexcept;
    void clearLowPass() noexcept;
    void store (const float* samples, int count) noexcept;
    void handOff() noexcept;

    /** A full window, and a hop since the last hand-off. */
    bool isHandOffDue() const noexcept    { return filled == windowSize && sinceHandOff >= hopSize; }

    //==============================================================================
    BlockMailbox& mailbox;
    std::atomic<bool>& blockReady;

    double inputRate = 0.0;
    int decimation = 1;
    std::array<LowPassSection, 2> lowPass {};

    // Every sample is stored twice, windowSize apart, so that the latest window always
    // lies in one piece from writeIndex on.
    std::array<float, 2 * windowSize> ring {};
    int writeIndex = 0;
    int filled = 0;
    int sinceHandOff = 0;
    int sinceKept = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchCapture)
};

#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

//==============================================================================
/**
    One block of samples and the sample rate it was taken at, passed from the audio
    thread to the pitch detector without a lock.

    The audio thread never waits: while the reader is copying, its write is skipped
    and reported as such. The reader waits only for a write already under way, a copy
    of a few kilobytes, so it always gets one whole block and never a mix of two.
*/
class BlockMailbox final
{
public:
    //==============================================================================
    static constexpr int blockSize = 2048;

    BlockMailbox() = default;

    /** Audio thread: replaces the block unless the reader is copying it. Returns
        whether the block was written.
    */
    bool tryWrite (const float* block, double sampleRate) noexcept;

    /** Audio thread: clears the block (keeping its rate) unless the reader is copying it. */
    bool tryClear() noexcept;

    /** Reader thread: copies the current block and returns its sample rate. */
    double read (float* destination) noexcept;

private:
    //==============================================================================
    template <typename Write>
    bool tryWriteWith (Write&& write) noexcept;

    enum Use : int { idle, writing, reading };

    std::array<float, blockSize> samples {};
    double sampleRate = 44100.0;
    std::atomic<int> use { idle };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockMailbox)
};

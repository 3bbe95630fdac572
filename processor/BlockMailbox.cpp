/*
 * Passes one sample block and its rate between threads through a single slot claimed by an atomic
 * flag: writers give up when it is busy, and read waits for it.
 */
#include "processor/BlockMailbox.h"

#include <algorithm>
#include <thread>

template <typename Write>
bool BlockMailbox::tryWriteWith (Write&& write) noexcept
{
    auto expected = (int) idle;

    // A busy slot returns false at once rather than waiting.
    if (! use.compare_exchange_strong (expected, writing))
        return false;

    write();
    use.store (idle);
    return true;
}

bool BlockMailbox::tryWrite (const float* block, double rate) noexcept
{
    return tryWriteWith ([this, block, rate]
    {
        std::copy (block, block + blockSize, samples.begin());
        sampleRate = rate;
    });
}

bool BlockMailbox::tryClear() noexcept
{
    return tryWriteWith ([this] { samples.fill (0.0f); });
}

double BlockMailbox::read (float* destination) noexcept
{
    for (;;)
    {
        auto expected = (int) idle;

        if (use.compare_exchange_weak (expected, reading))
            break;

        std::this_thread::yield();
    }

    std::copy (samples.begin(), samples.end(), destination);
    // Copied before the slot is released, so no writer changes it mid-read.
    const auto rate = sampleRate;
    use.store (idle);
    return rate;
}

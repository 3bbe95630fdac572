#include "processor/PitchCapture.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The detector's rate range starts here; higher host rates are decimated down to it.
    constexpr double detectorRate = 44100.0;
    constexpr int largestDecimation = 64;

    // The low-pass corner as a share of the decimated rate: far above any pitch the
    // detector reads, and 27 dB down where the decimated band ends.
    constexpr double cornerShare = 0.2;
}

//==============================================================================
PitchCapture::PitchCapture (BlockMailbox& mailboxToUse, std::atomic<bool>& blockReadyFlag) noexcept
    : mailbox (mailboxToUse),
      blockReady (blockReadyFlag)
{
    prepare (detectorRate);
}

int PitchCapture::decimationFor (double sampleRate) noexcept
{
    const auto ratio = sampleRate / detectorRate;

    if (! (ratio >= 2.0))
        return 1;

    return (int) std::min (std::floor (ratio), (double) largestDecimation);
}

void PitchCapture::prepare (double sampleRate) noexcept
{
    if (sampleRate == inputRate)
        return;

    inputRate = sampleRate;
    decimation = decimationFor (sampleRate);

    // A fourth-order Butterworth low-pass: two sections with Q = 1 / (2 cos (pi/8)) and
    // 1 / (2 cos (3 pi/8)), through the bilinear transform.
    if (decimation > 1)
    {
        const auto corner = cornerShare * sampleRate / decimation;
        const double qualities[] = { 0.54119610014619698, 1.3065629648763766 };

        for (size_t i = 0; i < lowPass.size(); ++i)
            lowPass[i] = LowPassSection::design (corner, sampleRate, qualities[i]);
    }

    reset();
}

void PitchCapture::reset() noexcept
{
    ring.fill (0.0f);
    writeIndex = 0;
    filled = 0;
    sinceHandOff = 0;
    sinceKept = 0;
    clearLowPass();
}

void PitchCapture::clearLowPass() noexcept
{
    for (auto& section : lowPass)
        section.clear();
}

//==============================================================================
void PitchCapture::push (const float* samples, int count) noexcept
{
    if (decimation > 1)
    {
        pushDecimated (samples, count);
        return;
    }

    // A run at a time, up to the sample after which the next hand-off falls due.
    while (count > 0)
    {
        if (isHandOffDue())
            handOff();

        const auto run = std::min (count, std::max (windowSize - filled, hopSize - sinceHandOff));
        store (samples, run);
        samples += run;
        count -= run;
    }
}

void PitchCapture::pushDecimated (const float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        if (isHandOffDue())
            handOff();

        const auto sample = (float) lowPass[1].process (lowPass[0].process (samples[i]));

        if (++sinceKept < decimation)
            continue;

        sinceKept = 0;
        store (&sample, 1);
    }

    // A NaN or infinity would stay in the filter's memory for good. The windows it reached
    // go unread, as undecimated ones do, and the filter starts again for the next block.
    for (const auto& section : lowPass)
        if (! section.hasFiniteState())
            clearLowPass();
}

void PitchCapture::store (const float* samples, int count) noexcept
{
    // Twice, windowSize apart, in at most two pieces each.
    const auto first = std::min (count, windowSize - writeIndex);
    std::copy (samples, samples + first, ring.begin() + writeIndex);
    std::copy (samples, samples + first, ring.begin() + writeIndex + windowSize);
    std::copy (samples + first, samples + count, ring.begin());
    std::copy (samples + first, samples + count, ring.begin() + windowSize);

    writeIndex = (writeIndex + count) % windowSize;
    filled = std::min (filled + count, windowSize);
    sinceHandOff += count;
}

void PitchCapture::handOff() noexcept
{
    // Skipped while the reader copies: it gets the window before, and the next hop brings
    // a fresh one.
    if (mailbox.tryWrite (ring.data() + writeIndex, inputRate / decimation))
        blockReady.exchange (true);

    sinceHandOff = 0;
}

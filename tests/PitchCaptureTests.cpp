/*
 * Checks how PitchCapture turns host audio into analysis windows: it fills a window of windowSize
 * samples, hands it over through a BlockMailbox together with its rate, and raises an atomic flag,
 * then does the same again every hopSize samples. High host rates are first low-passed and
 * decimated so the window rate stays in the detector's range. The first tests drive the capture
 * directly with ramps whose values reveal which samples a window holds. The later ones go through
 * TonalithAudioProcessor: prepareToPlay, feed, consume pitchBlockReady, then detectPitch, and read
 * the detected frequency and confidence.
 */
#include "helpers/AllocationCounter.h"
#include "helpers/PitchSignals.h"
#include "helpers/ProcessorFeeding.h"

#include <gtest/gtest.h>

using testing_helpers::feed;
using testing_helpers::makeSignal;
using testing_helpers::makeSine;
using testing_helpers::pitch_signals::centsBetween;

namespace
{
    constexpr int windowSize = PitchCapture::windowSize;
    constexpr int hopSize = PitchCapture::hopSize;

    /** A capture with its own mailbox, as the processor wires it. */
    struct CaptureFixture
    {
        // Members initialise in declaration order, so the mailbox and flag exist before the
        // capture that holds them is built.
        explicit CaptureFixture (double sampleRate)    { capture.prepare (sampleRate); }

        void push (const std::vector<float>& samples)   { capture.push (samples.data(), (int) samples.size()); }
        void push (float sample)                        { capture.push (&sample, 1); }

        /** Takes the flag; the window and its rate when one was handed over. */
        std::optional<std::pair<std::vector<float>, double>> take()
        {
            // Exchanging the flag consumes it, so a second take with no new window returns
            // nothing.
            if (! blockReady.exchange (false))
                return std::nullopt;

            std::vector<float> window ((size_t) windowSize);
            // The mailbox fills the window and returns the rate the window was taken at.
            const auto rate = mailbox.read (window.data());
            return std::make_pair (window, rate);
        }

        BlockMailbox mailbox;
        std::atomic<bool> blockReady { false };
        PitchCapture capture { mailbox, blockReady };
    };

    std::vector<float> ramp (int count, int from = 0)
    {
        // Sample i holds from + i, so a window's contents show exactly which input samples it
        // spans.
        return makeSignal (count, [from] (int i) { return (float) (from + i); });
    }
}

//==============================================================================
TEST (PitchCapture, TheFirstWindowGoesAtTheSampleAfterItAndThenEveryHop)
{
    CaptureFixture f (44100.0);
    f.push (ramp (windowSize));
    // A full window alone is not handed over; the next sample sends it.
    EXPECT_FALSE (f.take().has_value());

    f.push ((float) windowSize);
    auto handed = f.take();
    ASSERT_TRUE (handed.has_value());
    // The window holds samples 0 through windowSize - 1 and excludes the sample that sent it.
    EXPECT_EQ (handed->first, ramp (windowSize));
    EXPECT_EQ (handed->second, 44100.0);

    // One hop later, the window has moved on by one hop and ends before the sample that
    // sent it.
    f.push (ramp (hopSize - 1, windowSize + 1));
    EXPECT_FALSE (f.take().has_value());

    f.push ((float) (windowSize + hopSize));
    handed = f.take();
    ASSERT_TRUE (handed.has_value());
    // After one more hop the window starts at sample hopSize.
    EXPECT_EQ (handed->first, ramp (windowSize, hopSize));
}

TEST (PitchCapture, HostBlockSizesDoNotMatter)
{
    const auto signal = ramp (3 * windowSize);
    std::vector<std::vector<float>> lastWindows;

    // Single samples, odd sizes and blocks larger than a window must all leave the same last
    // window.
    for (auto blockSize : { 1, 7, 512, 4096 })
    {
        CaptureFixture f (48000.0);
        std::optional<std::pair<std::vector<float>, double>> last;

        for (size_t start = 0; start < signal.size(); start += (size_t) blockSize)
        {
            const auto count = std::min ((size_t) blockSize, signal.size() - start);
            f.capture.push (signal.data() + start, (int) count);

            if (auto handed = f.take())
                last = handed;
        }

        ASSERT_TRUE (last.has_value()) << blockSize;
        lastWindows.push_back (last->first);
    }

    for (size_t i = 1; i < lastWindows.size(); ++i)
        EXPECT_EQ (lastWindows[i], lastWindows[0]);
}

TEST (PitchCapture, HighRatesAreDecimatedToTheDetectorsRange)
{
    // Rates up to 64 kHz stay undecimated; above that, the factor brings the window rate back to
    // 44.1 or 48 kHz.
    const struct { double rate; int decimation; double windowRate; } cases[] = {
        { 8000.0, 1, 8000.0 }, { 44100.0, 1, 44100.0 }, { 48000.0, 1, 48000.0 }, { 64000.0, 1, 64000.0 },
        { 88200.0, 2, 44100.0 }, { 96000.0, 2, 48000.0 }, { 176400.0, 4, 44100.0 }, { 192000.0, 4, 48000.0 },
        { 384000.0, 8, 48000.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (PitchCapture::decimationFor (c.rate), c.decimation) << c.rate;

        // The first window needs windowSize kept samples, then one more input sample.
        CaptureFixture f (c.rate);
        // At decimation d, d · windowSize input samples fill the window and one more sends it.
        f.push (std::vector<float> ((size_t) (windowSize * c.decimation), 0.25f));
        EXPECT_FALSE (f.take().has_value()) << c.rate;

        f.push (0.25f);
        const auto handed = f.take();
        ASSERT_TRUE (handed.has_value()) << c.rate;
        EXPECT_EQ (handed->second, c.windowRate);

        // A constant passes the low-pass unchanged once it has settled.
        EXPECT_NEAR (handed->first.back(), 0.25f, 1.0e-4f) << c.rate;
    }

    // Zero, negative, NaN and infinite rates still give a factor of at least one.
    for (auto rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        EXPECT_GE (PitchCapture::decimationFor (rate), 1) << rate;
}

TEST (PitchCapture, TheLowPassKeepsTheVoiceAndRemovesWhatWouldFoldOver)
{
    // At 192 kHz the window rate is 48 kHz: 30 kHz would fold onto 18 kHz.
    const struct { double frequency; float lowestRms, highestRms; } cases[] = {
        { 440.0, 0.35f, 0.36f },       // the sine's own RMS, 0.354
        { 4000.0, 0.34f, 0.36f },
        { 30000.0, 0.0f, 0.0035f },    // 40 dB down or more
    };

    for (const auto& c : cases)
    {
        CaptureFixture f (192000.0);
        // 4 · (windowSize + hopSize) samples at 192 kHz are windowSize + hopSize after decimation,
        // long enough for the filter to settle before the measured window.
        f.push (makeSine (4 * (windowSize + hopSize), c.frequency, 192000.0));
        f.push (0.0f);
        const auto handed = f.take();
        ASSERT_TRUE (handed.has_value());

        double energy = 0.0;

        for (auto sample : handed->first)
            energy += (double) sample * sample;

        // The window's RMS is compared with the sine's; the 30 kHz bound is about a hundredth of
        // 0.354.
        const auto rms = (float) std::sqrt (energy / windowSize);
        EXPECT_GE (rms, c.lowestRms) << c.frequency;
        EXPECT_LE (rms, c.highestRms) << c.frequency;
    }
}

TEST (PitchCapture, ResetAndANewRateStartFromAnEmptyWindow)
{
    for (const auto newRate : { 0.0, 96000.0 })
    {
        CaptureFixture f (48000.0);
        f.push (ramp (windowSize - 10));

        // Both a new rate and reset must discard the windowSize - 10 samples already taken.
        if (newRate > 0.0)
            f.capture.prepare (newRate);
        else
            f.capture.reset();

        // Ten more samples would have completed the old window.
        const auto decimation = PitchCapture::decimationFor (newRate > 0.0 ? newRate : 48000.0);
        // At the new rate a whole window is needed again, followed by one sample to send it.
        f.push (std::vector<float> ((size_t) (decimation * windowSize), 1.0f));
        EXPECT_FALSE (f.take().has_value()) << newRate;
        f.push (1.0f);
        EXPECT_TRUE (f.take().has_value()) << newRate;
    }

    // Preparing again at the same rate keeps what was taken.
    CaptureFixture f (48000.0);
    f.push (ramp (windowSize));
    // Same-rate preparation keeps the buffered window, so a single sample then hands it over.
    f.capture.prepare (48000.0);
    f.push (0.0f);
    EXPECT_TRUE (f.take().has_value());
}

TEST (PitchCapture, PushingAllocatesNothing)
{
    for (auto rate : { 48000.0, 192000.0 })
    {
        CaptureFixture f (rate);
        const auto signal = makeSine (4096, 440.0, rate);

        for (int round = 0; round < 8; ++round)
        {
            const AllocationCounter counter;
            f.capture.push (signal.data(), (int) signal.size());
            // Each round must allocate nothing at both rates, including 192 kHz, where the
            // decimating path runs.
            EXPECT_EQ (counter.getCount(), 0u) << rate;
        }

        // The final take confirms the rounds handed over windows, so the hand-over path was
        // counted too.
        EXPECT_TRUE (f.take().has_value());
    }
}

//==============================================================================
TEST (PitchCapture, EveryHostRateReadsTheWholeRange)
{
    // Through the processor, from the lowest to the highest period, at the common rates.
    for (auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (auto tone : { 50.0, 110.0, 220.0, 1760.0, 2000.0 })
        {
            TonalithAudioProcessor processor;
            processor.prepareToPlay (rate, 512);
            // 0.3 s of sine always spans more than one window, whatever the rate.
            feed (processor, makeSine ((int) (0.3 * rate), tone, rate));

            // Consuming the flag before detectPitch follows the processor's order of use.
            ASSERT_TRUE (processor.pitchBlockReady.exchange (false)) << tone << " Hz at " << rate;
            processor.detectPitch();
            ASSERT_GT (processor.pitchConfidence.load(), 0.0f) << tone << " Hz at " << rate;
            // The tolerance of 3 cents is about 0.17 % in frequency.
            EXPECT_NEAR (centsBetween (processor.detectedFrequency.load(), tone), 0.0, 3.0) << tone << " Hz at " << rate;
        }
    }
}

TEST (PitchCapture, AToneIsReadAgainOnceANonFiniteSampleHasLeftTheWindow)
{
    // A single glitch from upstream used to stay in the decimating filter for good.
    const struct { double rate; float glitch; } cases[] = {
        { 44100.0, std::numeric_limits<float>::quiet_NaN() }, { 48000.0, std::numeric_limits<float>::infinity() },
        { 88200.0, std::numeric_limits<float>::quiet_NaN() }, { 96000.0, std::numeric_limits<float>::quiet_NaN() },
        { 96000.0, std::numeric_limits<float>::infinity() }, { 96000.0, -std::numeric_limits<float>::infinity() },
        { 192000.0, std::numeric_limits<float>::quiet_NaN() }, { 192000.0, std::numeric_limits<float>::infinity() },
    };

    for (const auto& c : cases)
    {
        TonalithAudioProcessor processor;
        processor.prepareToPlay (c.rate, 512);
        auto glitch = std::vector<float> (512, 0.0f);
        // A single non-finite sample among silence at index 100.
        glitch[100] = c.glitch;
        feed (processor, glitch);

        // One window and two hops after the glitch, at the window's rate.
        const auto decimation = PitchCapture::decimationFor (c.rate);
        // This sine spans one window plus two hops at the window's rate, enough for the glitch to
        // leave both the filter and the window.
        feed (processor, makeSine (decimation * (windowSize + 2 * hopSize), 220.0, c.rate));

        ASSERT_TRUE (processor.pitchBlockReady.exchange (false)) << c.rate << ", " << c.glitch;
        processor.detectPitch();
        ASSERT_GT (processor.pitchConfidence.load(), 0.0f) << c.rate << ", " << c.glitch;
        EXPECT_NEAR (centsBetween (processor.detectedFrequency.load(), 220.0), 0.0, 3.0) << c.rate << ", " << c.glitch;
    }
}

TEST (PitchCapture, ProcessorResetEmptiesThePitchRoad)
{
    TonalithAudioProcessor processor;
    feed (processor, makeSine (windowSize + 1, 440.0, 44100.0));
    // With no prepareToPlay, windowSize + 1 samples are enough to send a window.
    ASSERT_TRUE (processor.pitchBlockReady.load());

    processor.reset();
    EXPECT_FALSE (processor.pitchBlockReady.load());

    feed (processor, makeSine (windowSize, 440.0, 44100.0));
    // Only windowSize samples after reset do not send a window, which shows reset dropped the
    // earlier ones.
    EXPECT_FALSE (processor.pitchBlockReady.load());

    // What the mailbox held was cleared: a detection now finds silence.
    processor.detectedFrequency.store (440.0);
    processor.detectPitch();
    EXPECT_EQ (processor.detectedFrequency.load(), 0.0);
}

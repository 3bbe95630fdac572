#pragma once

#include "PitchSignals.h"
#include "model/MusicTheory.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace testing_helpers
{
    /** What the editor's timer makes of the detector's published values on one tick while
        listening: whether a detection ran on this tick, the published frequency and
        confidence; returns the frequency the box shows (0 for an empty box).
    */
    using DisplayRule = std::function<double (bool detected, double frequency, float confidence)>;

    /** The box on every tick of a simulated run. */
    struct DisplayTrace
    {
        std::vector<double> times;          // seconds from the first sample
        std::vector<double> box;            // hertz, 0 = empty
        std::vector<double> published;      // the processor's detectedFrequency, 0 = none
    };

    /** The box as the timer wrote it before it had a tracker: the detection goes in with one
        decimal whenever it differs from the box by more than max (1 %, 0.5 Hz).
    */
    inline DisplayRule makeToleranceBoxRule()
    {
        return [box = 0.0] (bool, double frequency, float confidence) mutable
        {
            if (frequency > 0.0 && confidence > 0.0f
                && (box <= 0.0 || std::abs (frequency - box) > std::max (0.01 * box, 0.5)))
                box = std::round (frequency * 10.0) / 10.0;

            return box;
        };
    }

    /** Runs a real processor as a host would, the signal in stereo host blocks of
        hostBlockSize at the given rate, and calls the tick every 33 ms from firstTick
        seconds on: a tick sees every host block that ended before it. The tick returns
        what the box shows; the trace records it with what the processor published.
    */
    inline DisplayTrace runTicks (TonalithAudioProcessor& processor, const std::vector<float>& signal, double sampleRate,
                                  const std::function<double()>& tick, double firstTick = 0.033, int hostBlockSize = 512)
    {
        constexpr double tickInterval = 0.033;

        juce::AudioBuffer<float> buffer (2, hostBlockSize);
        juce::MidiBuffer midi;
        DisplayTrace trace;
        auto nextTick = firstTick;

        const auto tickUntil = [&] (double time)
        {
            for (; nextTick < time; nextTick += tickInterval)
            {
                const auto box = tick();
                const auto confidence = processor.pitchConfidence.load();
                trace.times.push_back (nextTick);
                trace.box.push_back (box);
                trace.published.push_back (confidence > 0.0f ? processor.detectedFrequency.load() : 0.0);
            }
        };

        for (size_t start = 0; start < signal.size(); start += (size_t) hostBlockSize)
        {
            const auto count = (int) std::min ((size_t) hostBlockSize, signal.size() - start);
            tickUntil ((double) start / sampleRate);

            buffer.setSize (2, count, false, false, true);
            buffer.copyFrom (0, 0, signal.data() + start, count);
            buffer.copyFrom (1, 0, signal.data() + start, count);
            processor.processBlock (buffer, midi);
        }

        tickUntil ((double) signal.size() / sampleRate);
        return trace;
    }

    /** A real processor fed in stereo host blocks and read after every hand-off, as the
        editor reads it: a reading only with a positive confidence, each by the end of the
        window it read in samples.
    */
    inline std::vector<std::pair<size_t, std::optional<double>>> readEveryHandOff (const std::vector<float>& samples, double sampleRate,
                                                                                   int hostBlockSize = 512)
    {
        TonalithAudioProcessor processor;
        processor.prepareToPlay (sampleRate, hostBlockSize);
        juce::AudioBuffer<float> buffer (2, hostBlockSize);
        juce::MidiBuffer midi;
        std::vector<std::pair<size_t, std::optional<double>>> readings;

        for (size_t start = 0; start + (size_t) hostBlockSize <= samples.size(); start += (size_t) hostBlockSize)
        {
            buffer.copyFrom (0, 0, samples.data() + start, hostBlockSize);
            buffer.copyFrom (1, 0, samples.data() + start, hostBlockSize);
            processor.processBlock (buffer, midi);

            // The window handed over ends where this block began.
            if (processor.pitchBlockReady.exchange (false))
            {
                processor.detectPitch();
                const auto read = processor.pitchConfidence.load() > 0.0f;
                readings.emplace_back (start, read ? std::optional<double> (processor.detectedFrequency.load()) : std::nullopt);
            }
        }

        return readings;
    }

    /** A real processor under a display rule: each tick takes the spectrum frame, runs the
        detector when a pitch block is ready, and asks the rule what the box shows.
    */
    inline DisplayTrace simulateDisplay (const std::vector<float>& signal, double sampleRate, const DisplayRule& rule,
                                         double firstTick = 0.033, int hostBlockSize = 512)
    {
        TonalithAudioProcessor processor;
        processor.prepareToPlay (sampleRate, hostBlockSize);
        processor.listening = true;
        std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};

        return runTicks (processor, signal, sampleRate, [&]
        {
            processor.takeSpectrumFrame (frame);
            const auto detected = processor.pitchBlockReady.exchange (false);

            if (detected)
                processor.detectPitch();

            return rule (detected, processor.detectedFrequency.load(), processor.pitchConfidence.load());
        }, firstTick, hostBlockSize);
    }

    //==============================================================================
    /** Measures of a trace between two times, against the pitch that was played. */
    namespace display_measures
    {
        using pitch_signals::centsBetween;

        /** Seconds from `from` until the box comes within the tolerance of the target and stays
            there up to `until`; infinity when it is not within it at `until`.
        */
        inline double settleTime (const DisplayTrace& trace, double from, double until, double target, double toleranceCents)
        {
            auto settledAt = std::numeric_limits<double>::infinity();

            for (size_t i = 0; i < trace.times.size(); ++i)
            {
                if (trace.times[i] < from || trace.times[i] >= until)
                    continue;

                const auto within = trace.box[i] > 0.0 && std::abs (centsBetween (trace.box[i], target)) <= toleranceCents;

                if (! within)
                    settledAt = std::numeric_limits<double>::infinity();
                else if (std::isinf (settledAt))
                    settledAt = trace.times[i] - from;
            }

            return settledAt;
        }

        /** The largest distance in cents of the box from the target; infinity for an empty box. */
        inline double worstError (const DisplayTrace& trace, double from, double until, double target)
        {
            double worst = 0.0;

            for (size_t i = 0; i < trace.times.size(); ++i)
                if (trace.times[i] >= from && trace.times[i] < until)
                    worst = std::max (worst, trace.box[i] > 0.0 ? std::abs (centsBetween (trace.box[i], target))
                                                                : std::numeric_limits<double>::infinity());

            return worst;
        }

        /** How often the note named by the box changes from one tick to the next. */
        inline int noteChanges (const DisplayTrace& trace, double from, double until)
        {
            int changes = 0, previous = -1;

            for (size_t i = 0; i < trace.times.size(); ++i)
            {
                if (trace.times[i] < from || trace.times[i] >= until || trace.box[i] <= 0.0)
                    continue;

                const auto note = nearestNoteNumber (trace.box[i]);
                changes += (previous >= 0 && note != previous) ? 1 : 0;
                previous = note;
            }

            return changes;
        }

        /** Ticks on which the box lies half an octave or more from the pitch sung then. */
        template <typename PitchAt>
        int readingsAnOctaveOff (const DisplayTrace& trace, PitchAt&& pitchAt)
        {
            int count = 0;

            for (size_t i = 0; i < trace.times.size(); ++i)
                count += (trace.box[i] > 0.0 && std::abs (centsBetween (trace.box[i], pitchAt (trace.times[i]))) >= 600.0) ? 1 : 0;

            return count;
        }
    }
}

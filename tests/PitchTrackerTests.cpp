#include "model/MusicTheory.h"
#include "model/PitchTracker.h"

#include "helpers/PitchSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using testing_helpers::pitch_signals::noteFrequency;
using testing_helpers::pitch_signals::centsBetween;

namespace
{
    /** The note the box names once the frequency is written with one decimal. */
    int noteNamedByTheBox (double frequency)
    {
        return nearestNoteNumber (std::round (frequency * 10.0) / 10.0);
    }

    void add (PitchTracker& tracker, std::initializer_list<double> readings)
    {
        for (auto reading : readings)
            tracker.addDetection (reading, reading > 0.0 ? 0.9f : 0.0f);
    }
}

//==============================================================================
TEST (PitchTracker, ANoteIsShownOnceTwoReadingsNameIt)
{
    const struct { const char* name; std::initializer_list<double> readings; double shown; } cases[] = {
        { "nothing yet", {}, 0.0 },
        { "one reading", { 440.0 }, 0.0 },
        { "two readings of one note, the latest shown", { 438.0, 441.0 }, 441.0 },
        { "two readings of different notes", { 440.0, 466.16 }, 0.0 },
        { "a miss between two readings", { 440.0, 0.0, 440.0 }, 0.0 },
        { "the third of three readings agreeing with the second", { 330.0, 440.0, 442.0 }, 442.0 },
    };

    for (const auto& c : cases)
    {
        PitchTracker tracker;
        add (tracker, c.readings);
        EXPECT_NEAR (tracker.getFrequency().value_or (0.0), c.shown, 1.0e-9) << c.name;
    }
}

TEST (PitchTracker, WithinANoteReadingsAreSmoothedInCents)
{
    PitchTracker tracker;
    add (tracker, { 440.0, 440.0 });

    // Half of each step, in cents: 440 Hz then +20 cents shows +10 cents.
    add (tracker, { noteFrequency (69.2) });
    EXPECT_NEAR (centsBetween (*tracker.getFrequency(), 440.0), 10.0, 1.0e-6);

    // A steady reading is reached within a few detections.
    add (tracker, { noteFrequency (69.2), noteFrequency (69.2), noteFrequency (69.2), noteFrequency (69.2) });
    EXPECT_NEAR (centsBetween (*tracker.getFrequency(), 440.0), 20.0, 1.5);
}

TEST (PitchTracker, AStrayReadingChangesNothingAndTwoInARowMoveAtOnce)
{
    const struct { const char* name; double other; } cases[] = {
        { "an octave below", 220.0 },
        { "an octave above", 880.0 },
        { "the next semitone", noteFrequency (70.0) },
        { "a whole tone below", noteFrequency (67.0) },
        { "a vibrato peak 75 cents up", noteFrequency (69.75) },
    };

    for (const auto& c : cases)
    {
        PitchTracker tracker;
        add (tracker, { 440.0, 440.0, c.other, 440.0 });
        EXPECT_DOUBLE_EQ (*tracker.getFrequency(), 440.0) << c.name;

        // Not smoothed across notes: the box jumps to the new reading.
        add (tracker, { c.other, c.other });
        EXPECT_NEAR (centsBetween (*tracker.getFrequency(), c.other), 0.0, 50.0) << c.name;
        EXPECT_EQ (noteNamedByTheBox (*tracker.getFrequency()), noteNamedByTheBox (c.other)) << c.name;
    }
}

TEST (PitchTracker, AHeldNoteKeepsItsNameThroughVibratoPastItsEdge)
{
    // A vibrato of +/-68 cents crosses into both neighbours on every cycle; the frequency
    // shown stays inside the note's band even after rounding to the box's one decimal.
    for (auto note : { 31, 45, 57, 69, 81, 93 })
    {
        PitchTracker tracker;
        add (tracker, { noteFrequency (note), noteFrequency (note) });

        for (int step = 0; step < 40; ++step)
        {
            add (tracker, { noteFrequency (note + 0.68 * std::sin (step * 0.9)) });
            ASSERT_EQ (noteNamedByTheBox (*tracker.getFrequency()), note) << "note " << note << ", step " << step;
        }
    }
}

TEST (PitchTracker, APitchThatStaysPastTheNotesEdgeIsTheNextNote)
{
    // Sung 65 cents sharp or flat of the held note, and held there: that is the
    // neighbour, sung 35 cents off. A few readings in a row move the box to it.
    for (auto offset : { 0.65, -0.65 })
    {
        PitchTracker tracker;
        add (tracker, { noteFrequency (69), noteFrequency (69) });

        for (int reading = 0; reading < 3; ++reading)
            add (tracker, { noteFrequency (69 + offset) });

        EXPECT_EQ (noteNamedByTheBox (*tracker.getFrequency()), 69) << offset;

        add (tracker, { noteFrequency (69 + offset) });
        EXPECT_EQ (noteNamedByTheBox (*tracker.getFrequency()), offset > 0 ? 70 : 68) << offset;
        EXPECT_NEAR (centsBetween (*tracker.getFrequency(), noteFrequency (69 + offset)), 0.0, 0.5) << offset;
    }
}

TEST (PitchTracker, MissesLetTheNoteGoOnlyAfterSeveralInARow)
{
    const struct { int misses; bool held; } cases[] = { { 1, true }, { 5, true }, { 6, false }, { 20, false } };

    for (const auto& c : cases)
    {
        PitchTracker tracker;
        add (tracker, { 440.0, 440.0 });

        for (int i = 0; i < c.misses; ++i)
            add (tracker, { 0.0 });

        EXPECT_EQ (tracker.getFrequency().has_value(), c.held) << c.misses << " misses";
    }
}

TEST (PitchTracker, UnusableReadingsCountAsMissesAndSoundWithoutPitchKeepsTheNoteLonger)
{
    // Without confidence but with the frequency still published, the block had sound but no
    // pitch, as in a short noisy gap; without a usable frequency, it was silent.
    const struct { const char* name; double frequency; float confidence; int missesToForget; } cases[] = {
        { "no confidence", 440.0, 0.0f, 12 },
        { "a negative confidence", 440.0, -1.0f, 12 },
        { "no frequency", 0.0, 0.0f, 6 },
        { "a negative frequency", -440.0, 0.9f, 6 },
        { "an infinite frequency", std::numeric_limits<double>::infinity(), 0.9f, 6 },
        { "a frequency that is NaN", std::numeric_limits<double>::quiet_NaN(), 0.9f, 6 },
    };

    for (const auto& c : cases)
    {
        PitchTracker tracker;
        add (tracker, { 440.0 });
        tracker.addDetection (c.frequency, c.confidence);
        add (tracker, { 440.0 });
        EXPECT_FALSE (tracker.getFrequency().has_value()) << c.name;

        add (tracker, { 440.0 });

        for (int i = 1; i < c.missesToForget; ++i)
            tracker.addDetection (c.frequency, c.confidence);

        EXPECT_TRUE (tracker.getFrequency().has_value()) << c.name;

        tracker.addDetection (c.frequency, c.confidence);
        EXPECT_FALSE (tracker.getFrequency().has_value()) << c.name;
    }

    // A gap that goes silent counts its silent blocks double.
    PitchTracker tracker;
    add (tracker, { 440.0, 440.0 });

    for (int i = 0; i < 8; ++i)
        tracker.addDetection (440.0, 0.0f);

    add (tracker, { 0.0 });
    EXPECT_TRUE (tracker.getFrequency().has_value());
    add (tracker, { 0.0 });
    EXPECT_FALSE (tracker.getFrequency().has_value());
}

TEST (PitchTracker, TicksWithoutABlockCountAsSilenceOnceTheAudioHasStopped)
{
    // A host may skip a block or two; after three ticks without one, each further tick is
    // a silent detection, and six of those let the note go.
    const struct { const char* name; int ticks; bool held; } cases[] = {
        { "three ticks", 3, true }, { "eight ticks", 8, true }, { "nine ticks", 9, false },
    };

    for (const auto& c : cases)
    {
        PitchTracker tracker;
        add (tracker, { 440.0, 440.0 });

        for (int i = 0; i < c.ticks; ++i)
            tracker.addTickWithoutBlock();

        EXPECT_EQ (tracker.getFrequency().has_value(), c.held) << c.name;
    }

    // A block in between starts the count again, and so does a reset.
    PitchTracker tracker;
    add (tracker, { 440.0, 440.0 });

    for (int i = 0; i < 8; ++i)
        tracker.addTickWithoutBlock();

    add (tracker, { 440.0 });

    for (int i = 0; i < 8; ++i)
        tracker.addTickWithoutBlock();

    EXPECT_TRUE (tracker.getFrequency().has_value());

    for (int i = 0; i < 3; ++i)
        tracker.addTickWithoutBlock();

    tracker.reset();
    add (tracker, { 440.0, 440.0 });

    for (int i = 0; i < 8; ++i)
        tracker.addTickWithoutBlock();

    EXPECT_TRUE (tracker.getFrequency().has_value());
}

TEST (PitchTracker, ReadingsThatKeepNamingOtherNotesLetTheNoteGo)
{
    // Readings that neither confirm the held note nor agree with the one before are
    // evidence against it; readings either side of a note's edge agree on a note.
    // 0 = a block with sound but no pitch.
    constexpr double unpitched = 0.0;
    const struct { const char* name; std::initializer_list<double> start, repeated; std::initializer_list<int> shownAfter; } cases[] = {
        { "A4, then C5 between blocks without a pitch", { 440.0, 440.0 }, { 523.25, unpitched }, {} },
        { "A4, then C5 and C4 in turn", { 440.0, 440.0 }, { 523.25, 261.63 }, {} },
        { "A4, then stray notes with gaps, as noise makes them", { 440.0, 440.0 }, { 296.0, unpitched, 493.0, unpitched, 211.0, 1482.0 }, {} },
        { "nothing, then either side of the A4/A#4 edge in turn", {}, { 452.0, 453.8 }, { 69, 70 } },
        { "A4, then a stray octave between confirmations", { 440.0, 440.0 }, { 880.0, 440.0, unpitched, 440.0 }, { 69 } },
    };

    for (const auto& c : cases)
    {
        PitchTracker tracker;

        for (auto reading : c.start)
            tracker.addDetection (reading, 0.9f);

        for (int tick = 0; tick < 600; ++tick)
        {
            const auto reading = *(c.repeated.begin() + tick % (int) c.repeated.size());
            tracker.addDetection (reading > 0.0 ? reading : 440.0, reading > 0.0 ? 0.9f : 0.0f);
        }

        const auto shown = tracker.getFrequency();

        if (c.shownAfter.size() == 0)
            EXPECT_FALSE (shown.has_value()) << c.name << ": " << shown.value_or (0.0);
        else
            EXPECT_TRUE (shown.has_value() && std::find (c.shownAfter.begin(), c.shownAfter.end(), noteNamedByTheBox (*shown)) != c.shownAfter.end())
                << c.name << ": " << shown.value_or (0.0);
    }

    // A wrong note goes within a third of a second of contradictions, and a note that
    // readings then agree on is shown at once.
    PitchTracker tracker;
    add (tracker, { 440.0, 440.0 });

    for (int i = 0; i < 5; ++i)
        add (tracker, { 523.25, 261.63 });

    EXPECT_FALSE (tracker.getFrequency().has_value());

    add (tracker, { 1480.0, 1480.0 });
    EXPECT_EQ (noteNamedByTheBox (tracker.getFrequency().value_or (0.0)), 90);
}

TEST (PitchTracker, ResetForgetsTheNote)
{
    PitchTracker tracker;
    add (tracker, { 440.0, 440.0 });
    ASSERT_TRUE (tracker.getFrequency().has_value());

    tracker.reset();
    EXPECT_FALSE (tracker.getFrequency().has_value());

    // One reading after a reset is not yet a note.
    add (tracker, { 440.0 });
    EXPECT_FALSE (tracker.getFrequency().has_value());
}

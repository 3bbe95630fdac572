#include "model/PitchTracker.h"

#include "model/MusicTheory.h"

#include <cmath>

namespace
{
    // A reading this far from the held note's centre names another note: beyond a vibrato
    // of +/-50 cents sung up to 15 cents off, short of a semitone step.
    constexpr double holdRangeCents = 70.0;

    // Readings in a row that must agree on a new note before the box moves to it. Two
    // agree when they name the same note or lie within half a semitone of each other, so
    // that readings either side of a note's edge still show a note.
    constexpr int readingsToChange = 2;
    constexpr double agreementSemitones = 0.5;

    // Readings in a row beyond the held note's own half-semitone, though within reach of
    // it, after which the note being sung is the one they name: longer than the part of a
    // 6 Hz vibrato cycle that crosses the edge, at one reading per timer tick.
    constexpr int readingsBeyondBandToChange = 4;

    // The share of the distance to each new reading that the shown pitch moves.
    constexpr double smoothing = 0.5;

    // Detections in a row that do not confirm the note let it go once their weights add up
    // to this. A silent block weighs two, so silence lets it go after about 200 ms at one
    // detection per timer tick; a block with sound but no pitch, such as noise drowning the
    // voice for a moment, weighs one, so a short noisy gap of up to 400 ms keeps it. A
    // reading of another note that the one before does not back up weighs as much as
    // silence: readings that keep naming other notes let a wrong note go.
    constexpr int missWeightToForget = 12;
    constexpr int silentMissWeight = 2;
    constexpr int unpitchedMissWeight = 1;
    constexpr int contradictionWeight = 2;

    // Ticks in a row without a new block after which stopped audio counts as silence, one
    // silent detection per further tick: a host may skip a block or two while it runs.
    constexpr int ticksBeforeAudioCountsAsStopped = 3;

    constexpr double centsPerSemitone = 100.0;
}

//==============================================================================
void PitchTracker::addReading (double frequency, float confidence) noexcept
{
    const auto hasFrequency = frequency > 0.0 && std::isfinite (frequency);

    if (! (hasFrequency && confidence > 0.0f))
    {
        candidate.reset();
        candidateCount = 0;
        missWeight += hasFrequency ? unpitchedMissWeight : silentMissWeight;

        if (missWeight >= missWeightToForget)
            note.reset();

        return;
    }

    const auto reading = noteNumberOf (frequency);
    const auto named = nearestNoteNumber (frequency);

    if (note.has_value() && std::abs (reading - *note) * centsPerSemitone <= holdRangeCents)
    {
        missWeight = 0;
        candidate.reset();
        candidateCount = 0;
        smoothedNote += smoothing * (reading - smoothedNote);
        beyondBandCount = (named != *note) ? beyondBandCount + 1 : 0;

        if (beyondBandCount >= readingsBeyondBandToChange)
        {
            note = named;
            smoothedNote = reading;
            beyondBandCount = 0;
        }

        return;
    }

    const auto agrees = candidate.has_value()
                     && (nearestNoteNumber (frequencyOfNoteNumber (*candidate)) == named
                         || std::abs (reading - *candidate) <= agreementSemitones);
    candidateCount = agrees ? candidateCount + 1 : 1;
    candidate = reading;

    if (candidateCount >= readingsToChange)
    {
        note = named;
        smoothedNote = reading;
        candidate.reset();
        candidateCount = 0;
        beyondBandCount = 0;
        missWeight = 0;
    }
    else if (note.has_value())
    {
        missWeight += contradictionWeight;

        if (missWeight >= missWeightToForget)
            note.reset();
    }
}

void PitchTracker::addDetection (double frequency, float confidence) noexcept
{
    ticksWithoutBlock = 0;
    addReading (frequency, confidence);
}

void PitchTracker::addTickWithoutBlock() noexcept
{
    if (++ticksWithoutBlock > ticksBeforeAudioCountsAsStopped)
        addReading (0.0, 0.0f);
}

std::optional<double> PitchTracker::getFrequency() const noexcept
{
    if (! note.has_value())
        return std::nullopt;

    // The band's edges rounded inwards to the box's 0.1 Hz, so that the text the box
    // shows still names the held note.
    const auto lowest = std::ceil (frequencyOfNoteNumber (*note - 0.5) * 10.0 + 1.0e-9) / 10.0;
    const auto highest = std::floor (frequencyOfNoteNumber (*note + 0.5) * 10.0 - 1.0e-9) / 10.0;
    if (lowest > highest)
        return noteFrequency (*note);

    return juce::jlimit (lowest, highest, frequencyOfNoteNumber (smoothedNote));
}

void PitchTracker::reset() noexcept
{
    note.reset();
    candidate.reset();
    candidateCount = 0;
    missWeight = 0;
    beyondBandCount = 0;
    ticksWithoutBlock = 0;
    smoothedNote = 0.0;
}

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/**
    Turns the pitch detector's readings, one per detection, into the frequency the
    frequency box shows while listening: the whole rule of when a note is shown and when
    it goes, whether the room falls silent or the audio stops coming.

    The box names a note and its cents, so the tracker decides the note first and
    smooths only within it: a reading within 70 cents of the note's centre is averaged
    in (in cents, half of each new step), while two readings in a row that agree on
    another note switch to it at once, starting from the latest reading, and so do four
    in a row that stay past the note's own half-semitone; a single stray reading (an
    octave slip, a vibrato peak past the note's edge) changes nothing. The frequency
    shown stays inside the note's half-semitone band, at the one-decimal resolution of
    the box, so the note name does not flicker on a held note. After several detections
    that do not confirm the note it is forgotten: after fewer of silence than of sound
    without a pitch, so that a short noisy gap keeps a held note, and stray readings of
    other notes count as much as silence, so that a wrong note does not stay; timer ticks
    without a new block count as silence once the audio has stopped for a few. No GUI:
    the editor hands over each tick and writes the frequency into the box.
*/
class PitchTracker final
{
public:
    //==============================================================================
    PitchTracker() = default;

    /** A timer tick that brought a new block, and the detection on it: the published
        frequency and confidence. A confidence of 0 or less means that the block gave no
        reading: with a frequency still published (the processor keeps the last one) the
        block had sound but no pitch; with none (or one that is not finite) it was silent.
    */
    void addDetection (double frequency, float confidence) noexcept;

    /** A timer tick that brought no new block: audio that has stopped for more than a
        few ticks counts as silence, so the note goes as it would in a silent room.
    */
    void addTickWithoutBlock() noexcept;

    /** The frequency to show, in hertz, or nothing while no note is held. */
    std::optional<double> getFrequency() const noexcept;

    /** Forgets the note, as when listening starts again. */
    void reset() noexcept;

private:
    //==============================================================================
    void addReading (double frequency, float confidence) noexcept;

    std::optional<int> note;            // MIDI note number held
    double smoothedNote = 0.0;          // the shown pitch as a note number with its fraction
    std::optional<double> candidate;    // the last reading of another note, as a note number with its fraction
    int candidateCount = 0;
    int beyondBandCount = 0;            // readings in a row within reach but naming another note
    int missWeight = 0;                 // of the detections in a row that did not confirm the note
    int ticksWithoutBlock = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchTracker)
};

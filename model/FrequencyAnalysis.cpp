/*
 * Turns a typed or numeric frequency and a key into a result for the panel plus three cards: snap,
 * cut and vocal context. The text overload parses and forwards to the numeric one. That one
 * rejects unanalysable values, then uses describeNote for the nearest note, its cents, its key
 * membership and its spelling. Without a major key only the note, frequency, air-band flag and
 * vocal card are filled. With one, the cents, degree and verdict are added, and findNearestNote
 * supplies the nearest note on the other side of the key for the snap or cut card.
 */
#include "model/FrequencyAnalysis.h"

#include <cmath>

namespace
{
    // Each search looks up to this many semitones away on each side.
    constexpr int searchSpan = 24;

    const char* const snapHint = "Select your key for the nearest in-key snap.";
    const char* const cutHint = "Select your key for the nearest cut candidate.";
    const char* const vocalHint = "Type a frequency to see the vocal context.";

    /** A note's name as the key spells it, with its degree; or its plain name and no degree. */
    std::pair<juce::String, juce::String> spellNote (int pitchClass, int key)
    {
        if (isInKey (pitchClass, key))
        {
            // Adding numMajorKeys keeps the left operand non-negative when pitchClass is below
            // key. With pitchClass 2 and key 7, the index is 7 for a modulus of 12.
            const auto degree = semitoneToDegreeIndex[(size_t) ((pitchClass - key + numMajorKeys) % numMajorKeys)];

            // A negative degree falls back to the plain name with no degree.
            if (degree >= 0)
                return { majorScaleSpellings[(size_t) key][(size_t) degree], scaleDegreeNames[(size_t) degree] };
        }

        return { pitchClassNames[(size_t) pitchClass], {} };
    }

    juce::String noteWithOctave (const juce::String& name, int noteNumber)
    {
        return name + juce::String (octaveOf (noteNumber));
    }

    /** Whole hertz between two note frequencies, truncated toward zero. Analysable
        frequencies stay below about 1e9 Hz, well inside an int.
    */
    juce::String wholeHertzBetween (double a, double b)
    {
        // The absolute difference is truncated toward zero. 261.63 and 246.94 differ by 14.69,
        // which gives "14".
        return juce::String ((int) std::abs (a - b));
    }

    FrequencyAnalysis::Card vocalCardFor (double noteFrequency)
    {
        const auto [bandTitle, tip] = getVocalContext (noteFrequency);
        return FrequencyAnalysis::Card::content ("Vocal Context", bandTitle, {}, tip);
    }
}

//==============================================================================
bool FrequencyAnalysis::Result::operator== (const Result& other) const
{
    // ResultPanel::show relies on this to keep its pixels when nothing shown would change.
    return resultNoteName == other.resultNoteName && resultFrequency == other.resultFrequency
        && resultDegree == other.resultDegree && resultKeyText == other.resultKeyText
        && resultCents == other.resultCents && resultInKey == other.resultInKey
        && resultAirBand == other.resultAirBand && keySelected == other.keySelected;
}

FrequencyAnalysis::Card FrequencyAnalysis::Card::hint (const juce::String& text)
{
    // The placeholder flag is set and only the detail text is filled.
    return { true, {}, {}, {}, text };
}

FrequencyAnalysis::Card FrequencyAnalysis::Card::content (const juce::String& title, const juce::String& value,
                                                          const juce::String& subtitle, const juce::String& detail)
{
    return { false, title, value, subtitle, detail };
}

//==============================================================================
int findNearestNote (int n, int key, bool wantInKey) noexcept
{
    // If nothing matches within the span, n minus or plus searchSpan is used.
    auto down = n - searchSpan;
    auto up = n + searchSpan;

    for (int k = 1; k <= searchSpan; ++k)
    {
        if (isInKey (pitchClassOf (n - k), key) == wantInKey)
        {
            down = n - k;
            break;
        }
    }

    for (int k = 1; k <= searchSpan; ++k)
    {
        if (isInKey (pitchClassOf (n + k), key) == wantInKey)
        {
            up = n + k;
            break;
        }
    }

    // On a tie the lower note wins, because the comparison is strict. Matches one semitone above
    // and one below give n - 1.
    return (up - n) < (n - down) ? up : down;
}

NoteInfo describeNote (double frequency, int key)
{
    NoteInfo note;
    note.noteNumber = nearestNoteNumber (frequency);
    note.octave = octaveOf (note.noteNumber);
    note.pitchClass = pitchClassOf (note.noteNumber);
    note.frequency = noteFrequency (note.noteNumber);
    note.cents = centsBetween (frequency, note.noteNumber);
    note.inKey = isInKey (note.pitchClass, key);
    // Notes numbered 144 and up count as the air band, whatever the key.
    note.airBand = note.noteNumber >= 144;
    // The name and degree come from the same spelling as any other note in this key.
    std::tie (note.noteName, note.degree) = spellNote (note.pitchClass, key);
    return note;
}

//==============================================================================
FrequencyAnalysis FrequencyAnalysis::withoutResult()
{
    // No result, and three hint cards.
    return { std::nullopt, Card::hint (snapHint), Card::hint (cutHint), Card::hint (vocalHint) };
}

FrequencyAnalysis FrequencyAnalysis::analyse (const juce::String& frequencyText, int key)
{
    return analyse (parseFrequencyText (frequencyText), key);
}

FrequencyAnalysis FrequencyAnalysis::analyse (double f, int key)
{
    // Infinities, NaN and values the note maths can't carry count as no frequency.
    if (! isAnalysableFrequency (f))
        return withoutResult();

    const auto note = describeNote (f, key);

    // With no major key there are no cents, degree or verdict. keySelected stays false, so the
    // panel shows resultKeyText as its second line.
    if (! isMajorKey (key))
    {
        Result result;
        result.resultNoteName = noteWithOctave (note.noteName, note.noteNumber);
        result.resultFrequency = formatFrequency (note.frequency);
        result.resultKeyText = "Select a key for in/out-of-key result";
        result.resultAirBand = note.airBand;

        // The vocal card needs only the note, so it is filled even without a key.
        return { result, Card::hint (snapHint), Card::hint (cutHint), vocalCardFor (note.frequency) };
    }

    const auto n = note.noteNumber;
    const auto noteName = noteWithOctave (note.noteName, n);
    const auto keyName = juce::String (majorKeyNames[(size_t) key]);

    Result result;
    result.resultNoteName = noteName;
    result.resultFrequency = formatFrequency (note.frequency);
    result.resultInKey = note.inKey;
    result.resultAirBand = note.airBand;
    result.resultDegree = note.degree;
    result.resultKeyText = keyName + " / " + relativeMinorNames[(size_t) key];
    // 0 gives "dead on", 5 gives "+5 cents" and -12 gives "-12 cents", because the minus sign
    // comes from the number itself.
    result.resultCents = note.cents == 0 ? juce::String ("dead on")
                                         : (note.cents > 0 ? "+" : "") + juce::String (note.cents) + " cents";
    result.keySelected = true;

    // Snap and cut start empty and are filled in both branches below.
    FrequencyAnalysis analysis { result, {}, {}, vocalCardFor (note.frequency) };

    // An in-key note is its own snap, and the cut card shows the nearest out-of-key note.
    if (note.inKey)
    {
        analysis.snap = Card::content ("In Key Snap", noteName, formatFrequency (note.frequency),
                                       note.degree + " of " + keyName + "  -  safe to boost");

        const auto cut = findNearestNote (n, key, false);
        const auto fCut = noteFrequency (cut);
        // A note searched for as out of key is named plainly, without the key's spelling.
        analysis.cut = Card::content ("Nearest Cut Candidate", noteWithOctave (pitchClassNames[(size_t) pitchClassOf (cut)], cut),
                                      formatFrequency (fCut),
                                      "Out of key  -  " + wholeHertzBetween (note.frequency, fCut) + " Hz away");
    }
    else
    {
        // An out-of-key note is its own cut candidate, and the snap card shows the nearest in-key
        // note, spelled as the key spells it.
        const auto snap = findNearestNote (n, key, true);
        const auto fSnap = noteFrequency (snap);
        const auto [snapName, snapDegree] = spellNote (pitchClassOf (snap), key);
        analysis.snap = Card::content ("Nearest In-Key Snap", noteWithOctave (snapName, snap), formatFrequency (fSnap),
                                       snapDegree + " of " + keyName + "  -  "
                                           + wholeHertzBetween (note.frequency, fSnap) + " Hz away");

        analysis.cut = Card::content ("Cut Candidate", noteName, formatFrequency (note.frequency),
                                      "Out of key  -  try narrow Q cut here");
    }

    return analysis;
}

#pragma once

#include "model/MusicTheory.h"

#include <optional>

//==============================================================================
/** The equal-tempered note nearest to a frequency, as a major key sees it. */
struct NoteInfo
{
    juce::String noteName;      // spelled as the key spells it when in the key, else its pitch class name
    int octave = 0;
    double frequency = 0.0;     // the note's equal-tempered frequency, Hz
    int cents = 0;              // the frequency's distance from the note, -50..+50
    bool inKey = false;
    bool airBand = false;       // note 144 (C11) or above
    juce::String degree;        // "Root" .. "7th" when in the key, else empty
    int pitchClass = 0;
    int noteNumber = 0;
};

//==============================================================================
/**
    Everything the editor shows about one typed frequency in one major key: the
    result panel's note, frequency, cents and verdict, and the texts of the three
    quick cards (the snap to the nearest in-key note, the nearest note to cut, the
    vocal band).

    A pure function of the frequency and the key, so it needs no window and is
    tested on its own; the editor only displays what it gives.
*/
struct FrequencyAnalysis
{
    /** The result panel's texts and verdicts. */
    struct Result
    {
        juce::String resultNoteName;
        juce::String resultFrequency;
        juce::String resultDegree;
        juce::String resultKeyText;
        juce::String resultCents;
        bool resultInKey = false;
        bool resultAirBand = false;
        bool keySelected = false;

        bool operator== (const Result& other) const;
        bool operator!= (const Result& other) const    { return ! operator== (other); }
    };

    /** What one quick card shows: a hint alone, or a title, value, subtitle and detail. */
    struct Card
    {
        bool isHint = true;
        juce::String title, value, subtitle, detail;   // a hint has only its detail

        static Card hint (const juce::String& text);
        static Card content (const juce::String& title, const juce::String& value,
                             const juce::String& subtitle, const juce::String& detail);
    };

    /** Nothing when there is no usable frequency: the panel hides. */
    std::optional<Result> result;
    Card snap, cut, vocal;

    //==============================================================================
    /** The analysis of the frequency that a typed text gives (parseFrequencyText). */
    static FrequencyAnalysis analyse (const juce::String& frequencyText, int key);

    /** The analysis of a frequency in hertz against major key 0..11; any other key
        means no key. Frequencies that are not analysable give no result.
    */
    static FrequencyAnalysis analyse (double frequency, int key);

    /** No result and the three cards' hints: what the editor shows without a frequency. */
    static FrequencyAnalysis withoutResult();
};

//==============================================================================
/** The note nearest to an analysable frequency, named in major key 0..11; with no key
    (any other value) it has its plain name, no degree, and is not in the key.
*/
NoteInfo describeNote (double frequency, int key);

/** The nearest note to n, within two octaves, that is (or is not) in the key; a tie goes
    to the lower note. With a major scale the search stops after one or two steps.
*/
int findNearestNote (int noteNumber, int key, bool wantInKey) noexcept;

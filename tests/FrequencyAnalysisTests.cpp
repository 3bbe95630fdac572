/*
 * Tests the frequency analysis model. FrequencyAnalysis::analyse takes typed text and a key index,
 * and returns an optional result plus three cards: snap, cut and vocal. Table-driven tests compare
 * every displayed string against expected rows. Unusable text gives no result and turns all three
 * cards into hints. Keys outside the tables behave like no key, which turns only the snap and cut
 * cards into hints. Further tests drive the free helpers (isInKey, pitchClassOf, findNearestNote,
 * describeNote and semitoneToDegreeIndex) across all twelve keys to check the scale rules behind
 * the cards.
 */
#include "model/FrequencyAnalysis.h"

#include <gtest/gtest.h>

namespace
{
    // Key indices as analyse takes them: C is 0 and each semitone adds one, so F sharp is 6; noKey
    // stands for no selection.
    constexpr int noKey = -1;
    constexpr int keyC = 0, keyCSharp = 1, keyD = 2, keyFSharp = 6;

    // The exact detail texts of the hint cards; expectHint compares a card's detail against them.
    const juce::String snapHint ("Select your key for the nearest in-key snap.");
    const juce::String cutHint ("Select your key for the nearest cut candidate.");
    const juce::String vocalHint ("Type a frequency to see the vocal context.");

    // Expected vocal details come from the band table itself, so the card test does not copy tip
    // texts; an unknown title fails the test and yields an empty string.
    juce::String tipOf (const char* bandTitle)
    {
        for (const auto& band : vocalContextBands)
            if (juce::String (band.title) == bandTitle)
                return band.tip;

        ADD_FAILURE() << "no band " << bandTitle;
        return {};
    }

    // A hint card carries only its detail text, so title, value and subtitle must all be empty.
    void expectHint (const FrequencyAnalysis::Card& card, const juce::String& hint)
    {
        EXPECT_TRUE (card.isHint);
        EXPECT_EQ (card.title, "");
        EXPECT_EQ (card.value, "");
        EXPECT_EQ (card.subtitle, "");
        EXPECT_EQ (card.detail, hint);
    }

    // With no result, even the vocal card becomes a hint, unlike the no-key case, where it keeps
    // its band.
    void expectNoResult (const FrequencyAnalysis& analysis)
    {
        EXPECT_FALSE (analysis.result.has_value());
        expectHint (analysis.snap, snapHint);
        expectHint (analysis.cut, cutHint);
        expectHint (analysis.vocal, vocalHint);
    }
}

//==============================================================================
TEST (FrequencyAnalysis, ResultsByTypedFrequencyAndKey)
{
    // The degree is empty for out-of-key notes and whenever no key is given, and the cents text is
    // empty without a key. The frequency column shows the nearest note's frequency in the display
    // format, e.g. 2489.0 in the thousands and 33.49k higher up.
    const struct
    {
        const char* typed;
        int key;
        const char* note;
        const char* frequency;
        const char* cents;
        const char* degree;
        const char* keyText;
        bool inKey;
        bool airBand;
    } cases[] = {
        { "440",    keyC,      "A4",      "440.00", "dead on",   "6th",  "C / Am", true, false },
        { "435",    keyC,      "A4",      "440.00", "-20 cents", "6th",  "C / Am", true, false },
        { "261.63", keyC,      "C4",      "261.63", "dead on",   "Root", "C / Am", true, false },
        { "315",    keyC,      "D#/Eb4",  "311.13", "+21 cents", "",     "C / Am", false, false },
        { "315",    noKey,     "D#/Eb4",  "311.13", "",          "",     "Select a key for in/out-of-key result", false, false },
        { "277.18", keyCSharp, "Db4",     "277.18", "dead on",   "Root", "C#/Db / A#m/Bbm", true, false },
        { "277.18", keyC,      "C#/Db4",  "277.18", "dead on",   "",     "C / Am", false, false },
        { "349.23", keyFSharp, "E#4",     "349.23", "dead on",   "7th",  "F#/Gb / D#m/Ebm", true, false },
        { "33000",  keyC,      "C11",     "33.49k", "-25 cents", "Root", "C / Am", true, true },
        { "29834",  keyC,      "A#/Bb10", "29.83k", "dead on",   "",     "C / Am", false, false },
        { "2.5k",   keyC,      "D#/Eb7",  "2489.0", "+8 cents",  "",     "C / Am", false, false },
        // Air band from note 144 (C11), with or without a key.
        { "32534.73", keyC,    "B10",     "31.61k", "+50 cents", "7th",  "C / Am", true, false },
        { "32535",  keyC,      "C11",     "33.49k", "-50 cents", "Root", "C / Am", true, true },
        { "32535",  noKey,     "C11",     "33.49k", "",          "",     "Select a key for in/out-of-key result", false, true },
        // The ends of the analysable range still give a note; octaves below note 0
        // come from truncating division.
        { "0.001",  noKey,     "C-14",    "0.00",   "",          "",     "Select a key for in/out-of-key result", false, false },
        { "1e9",    keyC,      "A#/Bb25", "977616.3k", "+39 cents", "",  "C / Am", false, true },
        { "1000000k", keyC,    "A#/Bb25", "977616.3k", "+39 cents", "",  "C / Am", false, true },
    };

    for (const auto& c : cases)
    {
        // One test runs many rows, so each failure is labelled with its typed text and key.
        SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (c.key));
        const auto analysis = FrequencyAnalysis::analyse (juce::String (c.typed), c.key);
        // ASSERT ends the whole test body before an empty optional is dereferenced, so later rows
        // are not checked after such a failure.
        ASSERT_TRUE (analysis.result.has_value());
        const auto& r = *analysis.result;

        EXPECT_EQ (r.resultNoteName, c.note);
        EXPECT_EQ (r.resultFrequency, c.frequency);
        EXPECT_EQ (r.resultCents, c.cents);
        EXPECT_EQ (r.resultDegree, c.degree);
        EXPECT_EQ (r.resultKeyText, c.keyText);
        EXPECT_EQ (r.resultInKey, c.inKey);
        EXPECT_EQ (r.resultAirBand, c.airBand);
        // Every row uses noKey or 0..11, so a key is counted as selected exactly when the index is
        // non-negative.
        EXPECT_EQ (r.keySelected, c.key >= 0);
        // Any usable frequency fills the vocal card, with or without a key.
        EXPECT_FALSE (analysis.vocal.isHint);
    }
}

// The distances in the details are between note frequencies, truncated, not from the typed value.
// For example, 315 in C lies nearest D#/Eb4 at 311.13, and 311.13 - 293.66 = 17.47 gives "17 Hz
// away". Likewise 440 - 415.30 = 24.7 gives "24". An in-key note is its own snap ("In Key Snap",
// "safe to boost"), and an out-of-key note is its own cut candidate.
TEST (FrequencyAnalysis, CardsByTypedFrequencyAndKey)
{
    enum Card { snap, cut, vocal };

    const struct
    {
        const char* typed;
        int key;
        Card card;
        const char* title;
        const char* value;
        const char* subtitle;
        // A juce::String rather than const char*, so the vocal rows can hold what tipOf returns.
        juce::String detail;
    } cases[] = {
        { "440",    keyC,      snap,  "In Key Snap",           "A4",      "440.00", "6th of C  -  safe to boost" },
        { "440",    keyC,      cut,   "Nearest Cut Candidate", "G#/Ab4",  "415.30", "Out of key  -  24 Hz away" },
        { "315",    keyC,      snap,  "Nearest In-Key Snap",   "D4",      "293.66", "2nd of C  -  17 Hz away" },
        { "315",    keyC,      cut,   "Cut Candidate",         "D#/Eb4",  "311.13", "Out of key  -  try narrow Q cut here" },
        { "277.18", keyC,      snap,  "Nearest In-Key Snap",   "C4",      "261.63", "Root of C  -  15 Hz away" },
        { "261.63", keyC,      cut,   "Nearest Cut Candidate", "C#/Db4",  "277.18", "Out of key  -  15 Hz away" },
        { "349.23", keyFSharp, snap,  "In Key Snap",           "E#4",     "349.23", "7th of F#/Gb  -  safe to boost" },
        { "349.23", keyFSharp, cut,   "Nearest Cut Candidate", "E4",      "329.63", "Out of key  -  19 Hz away" },
        { "261.63", keyD,      snap,  "Nearest In-Key Snap",   "B3",      "246.94", "6th of D  -  14 Hz away" },
        { "16.35",  keyC,      cut,   "Nearest Cut Candidate", "C#/Db0",  "17.32",  "Out of key  -  0 Hz away" },
        { "33000",  keyC,      cut,   "Nearest Cut Candidate", "C#/Db11", "35.48k", "Out of key  -  1991 Hz away" },
        { "440",    keyC,      vocal, "Vocal Context",         "Mud Zone", "",      tipOf ("Mud Zone") },
        { "80",     keyC,      vocal, "Vocal Context",         "Sub / High-Pass", "", tipOf ("Sub / High-Pass") },
        { "33000",  keyC,      vocal, "Vocal Context",         "Ultrasonic Air Band", "", tipOf ("Ultrasonic Air Band") },
        { "315",    noKey,     vocal, "Vocal Context",         "Mud Zone", "",      tipOf ("Mud Zone") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (c.key) + ", card " + juce::String ((int) c.card));
        const auto analysis = FrequencyAnalysis::analyse (juce::String (c.typed), c.key);
        // The enum value indexes this array to pick the card under test.
        const FrequencyAnalysis::Card* cards[] = { &analysis.snap, &analysis.cut, &analysis.vocal };
        const auto& card = *cards[c.card];

        EXPECT_FALSE (card.isHint);
        EXPECT_EQ (card.title, c.title);
        EXPECT_EQ (card.value, c.value);
        EXPECT_EQ (card.subtitle, c.subtitle);
        EXPECT_EQ (card.detail, c.detail);
    }
}

TEST (FrequencyAnalysis, WithoutAKeyTheSnapAndCutCardsAskForOne)
{
    // Keys outside the tables count as no key.
    for (const auto key : { noKey, 12, -7 })
    {
        // Keys 12 and -7 still give a full result; only keySelected and the snap and cut cards
        // change.
        const auto analysis = FrequencyAnalysis::analyse (juce::String ("315"), key);

        ASSERT_TRUE (analysis.result.has_value());
        EXPECT_FALSE (analysis.result->keySelected);
        expectHint (analysis.snap, snapHint);
        expectHint (analysis.cut, cutHint);
        EXPECT_FALSE (analysis.vocal.isHint);
    }
}

TEST (FrequencyAnalysis, TextWithoutAUsableFrequencyGivesNoResultAndTheHints)
{
    const char* const texts[] = {
        "abc", "", "0", "-5",
        // Values the note maths can't carry.
        "inf", "-inf", "nan", "1e400", "1e-4", "0.0009", "1.5e9", "1e-320", "1e308",
    };

    // Key 11 is the last valid key; running each text under several keys shows that the text alone
    // decides there is no result.
    for (const auto key : { noKey, keyC, 11 })
    {
        for (const auto* text : texts)
        {
            SCOPED_TRACE (juce::String ("'") + text + "' in key " + juce::String (key));
            expectNoResult (FrequencyAnalysis::analyse (juce::String (text), key));
        }
    }

    // withoutResult must give the same empty state as unusable text.
    expectNoResult (FrequencyAnalysis::withoutResult());
}

//==============================================================================
// With a major scale every out-of-key note lies between two in-key ones, and no more
// than two in-key notes follow each other: so a snap from outside the key is always
// the note a semitone below, and a cut candidate is always a semitone away.
TEST (NearestNotes, SnapsAndCutsAreOneSemitoneAwayInEveryKey)
{
    // Each key is checked against notes 0 through 127.
    for (int key = 0; key < 12; ++key)
    {
        for (int n = 0; n < 128; ++n)
        {
            SCOPED_TRACE ("key " + std::to_string (key) + ", note " + std::to_string (n));

            if (isInKey (pitchClassOf (n), key))
            {
                // The third argument is false here and true in the snap branch below, giving a cut
                // candidate or an in-key snap respectively.
                const auto cut = findNearestNote (n, key, false);
                EXPECT_EQ (std::abs (cut - n), 1);
                EXPECT_FALSE (isInKey (pitchClassOf (cut), key));

                // Above the root and the 4th the next note up is out of the key, and ties go down.
                const auto degree = semitoneToDegreeIndex[(size_t) ((pitchClassOf (n) - key + 12) % 12)];
                // In C, the root C and the 4th F cut upward (to C# and F#) because the note below
                // is in key. E cuts down to D# because F is in key. G has G# and F# both out of
                // key, and the tie goes down to F#.
                EXPECT_EQ (cut, degree == 0 || degree == 3 ? n + 1 : n - 1);
            }
            else
            {
                // For example, C# in C snaps to C, never to D.
                EXPECT_EQ (findNearestNote (n, key, true), n - 1);
            }
        }
    }
}

TEST (NearestNotes, DescribeNoteSpellsInKeyNotesTheKeysWay)
{
    // 80 Hz in C lies 49 cents above D#/Eb2; it is out of key, so its degree is empty. In-key
    // notes take the key's own spelling (E# in F#, Db in C#), while out-of-key notes get the
    // double name.
    const struct { double frequency; int key; const char* name; const char* degree; int octave; int cents; } cases[] = {
        { 349.23, keyFSharp, "E#", "7th", 4, 0 },
        { 277.18, keyCSharp, "Db", "Root", 4, 0 },
        { 277.18, keyC, "C#/Db", "", 4, 0 },
        { 80.0, keyC, "D#/Eb", "", 2, 49 },
    };

    for (const auto& c : cases)
    {
        const auto note = describeNote (c.frequency, c.key);
        EXPECT_EQ (note.noteName, c.name) << c.frequency;
        EXPECT_EQ (note.degree, c.degree) << c.frequency;
        EXPECT_EQ (note.octave, c.octave) << c.frequency;
        EXPECT_EQ (note.cents, c.cents) << c.frequency;
    }
}

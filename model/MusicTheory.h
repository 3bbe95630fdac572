#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <limits>
#include <utility>

//==============================================================================
/*
    The editor's fixed musical vocabulary and the note maths every editor part
    shares. Nothing here keeps state: the tables are constant data and the
    functions depend only on their arguments.

    Key index: 0..11 for the major keys C, C#/Db, D ... B (the rows of every
    key-indexed table), -1 for no key. Every lookup and every function here that
    takes a key needs 0..11; callers test for -1 first.

    Note numbers are MIDI numbers: A4 = 440 Hz = note 69, twelve-tone equal
    temperament.
*/

//==============================================================================
inline constexpr int numMajorKeys = 12;

/** True for a key index 0..11; -1 (no key) and anything else are not keys. */
constexpr bool isMajorKey (int key) noexcept    { return key >= 0 && key < numMajorKeys; }

inline constexpr std::array<const char*, numMajorKeys> majorKeyNames {{
    "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"
}};

/** Row k is the relative minor of major key k. */
inline constexpr std::array<const char*, 12> relativeMinorNames {{
    "Am", "A#m/Bbm", "Bm", "Cm", "C#m/Dbm", "Dm", "D#m/Ebm", "Em", "Fm", "F#m/Gbm", "Gm", "G#m/Abm"
}};

/** Names a note with no spelling in the selected key; two-name rows give both spellings. */
inline constexpr std::array<const char*, 12> pitchClassNames {{
    "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B"
}};

/** Semitones above the root of the seven degrees of a major scale. */
inline constexpr std::array<int, 7> majorScaleOffsets {{ 0, 2, 4, 5, 7, 9, 11 }};

/** Semitones above the root of the five notes outside a major scale. */
inline constexpr std::array<int, 5> outOfKeyOffsets {{ 1, 3, 6, 8, 10 }};

/** Row r labels row r of outOfKeyOffsets. */
inline constexpr std::array<const char*, 5> outOfKeyLabels {{ "b2", "b3", "b5 tritone", "b6", "b7" }};

inline constexpr std::array<const char*, 7> scaleDegreeNames {{ "Root", "2nd", "3rd", "4th", "5th", "6th", "7th" }};

/** The letter names of each major key's seven degrees, Root to 7th. Flat keys are
    spelled with flats, F#/Gb with sharps (so its 7th is E#).
*/
inline constexpr std::array<std::array<const char*, 7>, 12> majorScaleSpellings {{
    {{ "C",  "D",  "E",  "F",  "G",  "A",  "B"  }},
    {{ "Db", "Eb", "F",  "Gb", "Ab", "Bb", "C"  }},
    {{ "D",  "E",  "F#", "G",  "A",  "B",  "C#" }},
    {{ "Eb", "F",  "G",  "Ab", "Bb", "C",  "D"  }},
    {{ "E",  "F#", "G#", "A",  "B",  "C#", "D#" }},
    {{ "F",  "G",  "A",  "Bb", "C",  "D",  "E"  }},
    {{ "F#", "G#", "A#", "B",  "C#", "D#", "E#" }},
    {{ "G",  "A",  "B",  "C",  "D",  "E",  "F#" }},
    {{ "Ab", "Bb", "C",  "Db", "Eb", "F",  "G"  }},
    {{ "A",  "B",  "C#", "D",  "E",  "F#", "G#" }},
    {{ "Bb", "C",  "D",  "Eb", "F",  "G",  "A"  }},
    {{ "B",  "C#", "D#", "E",  "F#", "G#", "A#" }},
}};

/** Row o is the band word under octave o of the chart's octave header. */
inline constexpr std::array<const char*, 13> octaveBandNames {{
    "Sub", "Sub", "Bass", "Bass", "Low-Mid", "Mid", "Mid", "Up-Mid", "Presence", "Brilliance", "Air", "Ultra", "Ultra"
}};

/** Row d is the scale degree of the note d semitones above the root, or -1 when
    that note is outside the major scale.
*/
inline constexpr std::array<int, 12> semitoneToDegreeIndex {{ 0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6 }};

//==============================================================================
/** One band of the voice's spectrum: frequencies below upperBound (exclusive) that
    no earlier band holds. The last band has an infinite bound.
*/
struct VocalContextBand
{
    double upperBound;
    const char* title;
    const char* tip;
};

inline constexpr std::array<VocalContextBand, 10> vocalContextBands {{
    { 80.0,    "Sub / High-Pass",     "Roll off below 80 Hz. Removes rumble and frees headroom." },
    { 200.0,   "Body / Weight",       "Warmth and depth of the voice. Boost for fullness, cut if boomy." },
    { 500.0,   "Mud Zone",            "Boxy buildup lives here. Cut 250-400 Hz if the vocal sounds cloudy." },
    { 1000.0,  "Fullness / Honk",     "Cut 800 Hz to fix a hollow or honky tone. Boost for warmth and body." },
    { 2000.0,  "Presence / Body",     "Boost 1-2k if vocal sounds hollow or buried. Cut if nasal." },
    { 4000.0,  "Cut-Through Zone",    "2-4k makes vocals sit forward. Key for presence. Too much = harsh." },
    { 6000.0,  "Articulation",        "5k adds word definition and consonant clarity." },
    { 10000.0, "Sibilance / De-ess",  "5-10k is where harsh 's' sounds live. Use a de-esser or narrow cut." },
    { 16000.0, "Air / Sparkle",       "Boost above 10k for open, airy vocal shimmer. Keep gentle." },
    { std::numeric_limits<double>::infinity(), "Ultrasonic Air Band", "Shapes harmonics and presence in the audible range below." },
}};

//==============================================================================
/** The range of frequencies the note maths carries exactly. Outside it (and for
    infinities and NaN) the editor treats a frequency like text without a number.
*/
inline constexpr double lowestAnalysableFrequency = 1.0e-3;
inline constexpr double highestAnalysableFrequency = 1.0e9;

/** True for lowestAnalysableFrequency <= frequency <= highestAnalysableFrequency;
    false for everything else, NaN and infinities included.
*/
bool isAnalysableFrequency (double frequency) noexcept;

//==============================================================================
/** The note number of a frequency with its fraction: 12 log2 (f / 440) + 69, so that
    440 Hz is 69.0 and a quarter tone above it 69.5. For analysable frequencies.
*/
double noteNumberOf (double frequency) noexcept;

/** The frequency of a note number with a fraction: 2^((n - 69) / 12) x 440. */
double frequencyOfNoteNumber (double noteNumber) noexcept;

/** The nearest equal-tempered note: round (12 log2 (f / 440) + 69), halves away
    from zero. Exact for every analysable frequency (notes -156..322 or so). Any
    other input still gives a defined int, but a meaningless one: the result is
    limited to the int range and NaN gives 0, so check isAnalysableFrequency first.
*/
int nearestNoteNumber (double frequency) noexcept;

/** The equal-tempered frequency of a note: 2^((n - 69) / 12) x 440. Any int. */
double noteFrequency (int noteNumber) noexcept;

/** The pitch class of a note, 0 (C) .. 11 (B), also for negative notes. Any int. */
int pitchClassOf (int noteNumber) noexcept;

/** The octave number n / 12 - 1, dividing with truncation toward zero (note 60 is
    C4; notes -1..-11 share octave -1 with notes 0..11). Any int.
*/
int octaveOf (int noteNumber) noexcept;

/** The distance of a frequency from a note in cents: round (1200 log2 (f / fn)),
    halves away from zero. Against nearestNoteNumber (f) of an analysable f it is
    -50..+50. Like nearestNoteNumber, other inputs give a defined but meaningless
    int (limited to the int range, 0 for NaN).
*/
int centsBetween (double frequency, int noteNumber) noexcept;

//==============================================================================
/** The frequency in hertz that the frequency box's text gives: a number, optionally
    followed by hz, k or khz (any case). Returns -1.0 when the text gives no
    positive number. Texts such as inf or 1e400 give +infinity and nan gives NaN;
    callers check the result with isAnalysableFrequency.
*/
double parseFrequencyText (const juce::String& text);

/** A number with this many decimals (0..17), rounded as printf rounds, with a point
    for the decimals whatever the locale. Unlike juce::String (double, int), whose
    buffer cuts off texts longer than 48 characters, it writes every digit of a large
    value.
*/
juce::String fixedText (double value, int decimals);

/** The short display text of a frequency: 440.00, 1046.5, 29.83k, 100.4k. Takes any
    double; NaN falls through to the last form.
*/
juce::String formatFrequency (double frequency);

/** True when the pitch class (0..11) belongs to the major scale of the key (0..11);
    false when either lies outside 0..11.
*/
bool isInKey (int pitchClass, int key) noexcept;

/** The title and tip of the vocal band that holds the frequency. Takes any double;
    16000 Hz and up, +infinity and NaN give the last band.
*/
std::pair<juce::String, juce::String> getVocalContext (double frequency);

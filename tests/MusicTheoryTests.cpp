/*
 * Checks the note and key tables in MusicTheory against each other, then pins the free functions
 * to worked cases: frequency text parsing and formatting, fixed-point text, key membership, vocal
 * bands and note maths. The table tests rebuild each pitch class from its written spelling with
 * two local helpers, so a wrong name or offset fails here rather than on screen. Each function
 * test also feeds edge values such as NaN, infinities, zero, negatives and extreme ints, and fixes
 * the exact result each must give.
 */
#include "model/MusicTheory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <set>

namespace
{
    // Shared edge inputs; infinity is also an expected result, because parsing and formatting keep
    // it rather than rejecting it.
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    const auto notANumber = std::numeric_limits<double>::quiet_NaN();

    /** Numbers as a German user's locale writes them, which a host may make global. */
    struct CommaDecimals final : std::numpunct<char>
    {
        // Swapping in a comma makes any formatter that follows the global C++ locale write
        // "440,0", so a test that expects a point catches it.
        char do_decimal_point() const override { return ','; }
    };

    /** The pitch class of one spelling such as "Eb", "F#" or "E#". */
    int pitchClassOfSpelling (const juce::String& spelling)
    {
        // A letter's index in this string is its natural pitch class: C 0, D 2, E 4, F 5, G 7, A
        // 9, B 11; the spaces fill the sharps so the indices line up.
        const juce::String letters ("C D EF G A B");
        const auto letterClass = letters.indexOfChar (spelling[0]);
        EXPECT_GE (letterClass, 0) << spelling;

        int accidental = 0;

        // Sharps add one and flats subtract one; any other character adds 100, which shifts the
        // class by 4, so a malformed spelling fails the comparison instead of reading as natural.
        for (int i = 1; i < spelling.length(); ++i)
            accidental += spelling[i] == '#' ? 1 : (spelling[i] == 'b' ? -1 : 100);

        // The second modulo folds negative sums back into 0..11: "Cb" gives 0 - 1 = -1, then (-1 %
        // 12 + 12) % 12 = 11, and "E#" gives 5.
        return ((letterClass + accidental) % 12 + 12) % 12;
    }

    /** The pitch classes of every spelling in a name such as "C#/Db" or "A#m/Bbm". */
    std::set<int> pitchClassesOfName (const juce::String& name, bool isMinor)
    {
        // A set merges enharmonic halves that agree, so "C#/Db" yields {1}; halves that disagree
        // leave two entries and fail the equality checks.
        std::set<int> classes;

        for (auto part : juce::StringArray::fromTokens (name, "/", {}))
        {
            if (isMinor)
            {
                // Minor names must end every half in "m", which is dropped before the spelling is
                // read.
                EXPECT_TRUE (part.endsWith ("m")) << name;
                part = part.dropLastCharacters (1);
            }

            classes.insert (pitchClassOfSpelling (part));
        }

        return classes;
    }
}

//==============================================================================
TEST (MusicTablesConsistency, ScaleOffsetsAgreeWithDegreeIndex)
{
    std::set<int> covered;

    // Each scale offset must map back to its own degree, and each out-of-key offset to -1.
    for (size_t degree = 0; degree < majorScaleOffsets.size(); ++degree)
    {
        EXPECT_EQ (semitoneToDegreeIndex[(size_t) majorScaleOffsets[degree]], (int) degree);
        covered.insert (majorScaleOffsets[degree]);
    }

    for (const auto offset : outOfKeyOffsets)
    {
        EXPECT_EQ (semitoneToDegreeIndex[(size_t) offset], -1) << offset;
        covered.insert (offset);
    }

    // Twelve distinct values from 0 to 11 mean the two tables together cover every semitone
    // exactly once.
    EXPECT_EQ (covered.size(), 12u) << "the two offset tables split the twelve semitones";
    EXPECT_EQ (*covered.begin(), 0);
    EXPECT_EQ (*covered.rbegin(), 11);
}

TEST (MusicTablesConsistency, SpellingsNameThePitchClassesOfEachScale)
{
    for (int key = 0; key < 12; ++key)
    {
        std::set<char> letters;

        for (size_t degree = 0; degree < 7; ++degree)
        {
            const juce::String spelling (majorScaleSpellings[(size_t) key][degree]);
            // For key 2 (D), degree 2 sits at offset 4, so its spelling must read as pitch class
            // 6.
            EXPECT_EQ (pitchClassOfSpelling (spelling), (key + majorScaleOffsets[degree]) % 12)
                << "key " << key << " degree " << degree << " " << spelling;
            letters.insert ((char) spelling[0]);
        }

        // Seven distinct letters per key mean no scale spells two degrees with the same letter.
        EXPECT_EQ (letters.size(), 7u) << "key " << key << " uses each letter once";
    }
}

TEST (MusicTablesConsistency, NamesMatchTheirRows)
{
    for (int row = 0; row < 12; ++row)
    {
        EXPECT_STREQ (pitchClassNames[(size_t) row], majorKeyNames[(size_t) row]);
        EXPECT_EQ (pitchClassesOfName (pitchClassNames[(size_t) row], false), std::set<int> { row });
        // A relative minor lies nine semitones above its major: row 0 (C) must name pitch class 9,
        // and row 3 wraps to 0.
        EXPECT_EQ (pitchClassesOfName (relativeMinorNames[(size_t) row], true), std::set<int> { (row + 9) % 12 })
            << "row " << row << " is the relative minor of key " << majorKeyNames[(size_t) row];
    }
}

TEST (MusicTablesConsistency, VocalBandsRiseAndEndUnbounded)
{
    for (size_t i = 1; i < vocalContextBands.size(); ++i)
        EXPECT_LT (vocalContextBands[i - 1].upperBound, vocalContextBands[i].upperBound);

    // An infinite last bound leaves every finite frequency inside some band.
    EXPECT_EQ (vocalContextBands.back().upperBound, infinity);
}

//==============================================================================
TEST (ParseFrequencyText, ReadsEveryTypedForm)
{
    struct Case { const char* text; double expected; };

    // Invalid, zero, negative or underflowing text gives -1. Case is ignored and a trailing "hz"
    // is dropped. Reading stops at the first character that cannot continue a number, so "4 4 0"
    // is 4 and "1.2.3" is 1.2. The kilo factor applies only when the text ends in "k" or "khz",
    // whatever lies between: "1,5k" is 1000, "5hk" is 5000, but "3k5" and "5kh" stay unscaled.
    // Overflow keeps infinity, and exponents of any length saturate or read with their leading
    // zeros.
    const Case cases[] = {
        { "315", 315.0 }, { "315hz", 315.0 }, { " 315 Hz ", 315.0 },
        { "2.5k", 2500.0 }, { "2.5 kHz", 2500.0 }, { "2.5KHZ", 2500.0 }, { "2.5khz", 2500.0 },
        { "29834", 29834.0 },
        { "1e3", 1000.0 }, { "1e3k", 1000000.0 },
        { ".5", 0.5 },
        { "+440", 440.0 }, { "00440", 440.0 },
        { "", -1.0 }, { "   ", -1.0 }, { "abc", -1.0 }, { "k", -1.0 }, { "hz", -1.0 },
        { "0", -1.0 }, { "0.0", -1.0 }, { "-5", -1.0 }, { "-2k", -1.0 },
        { "440abc", 440.0 },
        { "4 4 0", 4.0 },
        { "1,5k", 1000.0 },
        { "3k5", 3.0 },
        { "5hk", 5000.0 }, { "5zk", 5000.0 },
        { "5kh", 5.0 }, { "5kz", 5.0 },
        { "inf", infinity }, { "1e400", infinity }, { "INF", infinity },
        { "-inf", -1.0 },
        // Odd texts a user or a saved state may hold.
        { "\t 7 \n", 7.0 }, { "1.2.3", 1.2 }, { "+-5", -1.0 }, { "--5", -1.0 }, { ".", -1.0 },
        { "5e", 5.0 }, { "5e+", 5.0 }, { "1e-400", -1.0 }, { "-0", -1.0 }, { "k k", -1.0 },
        // Exponents longer than an int can hold.
        { "1e4294967297", infinity }, { "1e99999999999999999999k", infinity },
        { "1e-4294967297", -1.0 }, { "-1e99999999999", -1.0 },
        { "1e00000000000000000003", 1000.0 }, { "1.5e000000000000000000001k", 15000.0 },
    };

    // Exact equality holds because each expected value is the double the same text parses to.
    for (const auto& c : cases)
        EXPECT_EQ (parseFrequencyText (c.text), c.expected) << "\"" << c.text << "\"";
}

TEST (ParseFrequencyText, NanComesBackAsNan)
{
    // NaN is checked with isnan because it is passed through rather than mapped to -1, and NaN
    // never compares equal.
    EXPECT_TRUE (std::isnan (parseFrequencyText ("nan")));
    EXPECT_TRUE (std::isnan (parseFrequencyText ("NaN hz")));
}

TEST (ParseFrequencyText, LongDigitRunsReadAsTheirValue)
{
    // A one followed by 400 zeros overflows to infinity, and a 1 after 400 decimal zeros
    // underflows to zero and so gives -1; 400 leading zeros before 440 still read as 440.
    EXPECT_EQ (parseFrequencyText ("1" + juce::String::repeatedString ("0", 400)), infinity);
    EXPECT_EQ (parseFrequencyText ("0." + juce::String::repeatedString ("0", 400) + "1"), -1.0);
    EXPECT_DOUBLE_EQ (parseFrequencyText (juce::String::repeatedString ("0", 400) + "440"), 440.0);
}

//==============================================================================
TEST (FormatFrequency, ShowsEachRangeWithItsDecimals)
{
    struct Case { double frequency; const char* expected; };

    // Below 1000 the value gets two decimals, below 10000 one, below 100000 it is shown in k with
    // two, and above that in k with one; a boundary value takes the upper form. The form is chosen
    // before rounding, so 999.996 becomes "1000.00".
    const Case cases[] = {
        { 440.0, "440.00" }, { 261.6256, "261.63" }, { 987.7666, "987.77" },
        { 1046.5023, "1046.5" }, { 7458.6202, "7458.6" },
        { 29834.4807, "29.83k" }, { 100350.8316, "100.4k" },
        { 999.996, "1000.00" }, { 99999.6, "100.00k" },
        { 0.0, "0.00" },
        { 1000.0, "1000.0" }, { 10000.0, "10.00k" }, { 100000.0, "100.0k" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatFrequency (c.frequency), juce::String (c.expected)) << c.frequency;
}

TEST (FixedText, RoundsTheStoredValueAndWritesAPointInEveryLocale)
{
    struct Case { double value; int decimals; const char* expected; };

    // The stored double decides a written half: 220.25 is exact and goes to even,
    // 2.675 is stored just below and 0.05 just above.
    const Case cases[] = {
        { 220.25, 1, "220.2" }, { 220.35, 1, "220.3" }, { 2.675, 2, "2.67" }, { 0.05, 1, "0.1" },
        { 440.0, 1, "440.0" }, { 1760.04, 1, "1760.0" }, { 0.0, 2, "0.00" }, { -0.04, 1, "-0.0" }, { 12.5, 0, "12" },
    };

    // std::locale::global returns the locale it replaces, kept so it can be put back.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimals()));

    // EXPECT rather than ASSERT lets the loop finish, so the global locale is always restored;
    // -0.04 keeps its sign and 12.5 rounds to the even 12.
    for (const auto& c : cases)
        EXPECT_EQ (fixedText (c.value, c.decimals), juce::String (c.expected)) << c.value;

    // Restoring matters because the global locale would otherwise leak comma decimals into later
    // tests.
    std::locale::global (previous);
}

TEST (FormatFrequency, TakesAnyDouble)
{
    // Infinity passes every lower-range test and lands in the k form, while -infinity falls in the
    // first form; NaN fails every comparison and reaches the last form.
    EXPECT_EQ (formatFrequency (infinity), "infk");
    EXPECT_EQ (formatFrequency (-infinity), "-inf");
    EXPECT_TRUE (formatFrequency (notANumber).endsWith ("k")) << "NaN takes the last form";

    // Every digit of a huge value is written, not a cut-off prefix.
    const auto huge = formatFrequency (1.0e300);
    EXPECT_TRUE (huge.startsWith ("1000000000"));
    EXPECT_TRUE (huge.endsWith (".0k"));
    // 1e300 / 1000 = 1e297 has 298 digits, followed by ".0k".
    EXPECT_EQ (huge.length(), 298 + 3);

    // The largest double, about 1.8e308, is about 1.8e305 in k, which has 306 digits before ".0k".
    EXPECT_EQ (formatFrequency (std::numeric_limits<double>::max()).length(), 306 + 3);
    EXPECT_TRUE (formatFrequency (-1.0e300).endsWith (".00"));
}

//==============================================================================
TEST (IsInKey, FollowsTheMajorScale)
{
    EXPECT_TRUE (isInKey (4, 0)) << "E in C";
    EXPECT_FALSE (isInKey (6, 0)) << "F#/Gb not in C";
    EXPECT_TRUE (isInKey (0, 1)) << "C in C#/Db";
    EXPECT_TRUE (isInKey (5, 6)) << "F (spelled E#) in F#/Gb";

    for (int key = 0; key < 12; ++key)
    {
        int inKeyCount = 0;

        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
        {
            // The interval from key to pitch class picks the scale degree: pitch 4 in key 0 is
            // interval 4, an in-scale offset; adding 12 keeps the interval non-negative.
            const auto expected = semitoneToDegreeIndex[(size_t) ((pitchClass - key + 12) % 12)] >= 0;
            EXPECT_EQ (isInKey (pitchClass, key), expected) << "pitch class " << pitchClass << ", key " << key;
            inKeyCount += expected ? 1 : 0;
        }

        EXPECT_EQ (inKeyCount, 7);
    }
}

TEST (IsInKey, IsFalseOutsideTheTables)
{
    // Keys and pitch classes outside 0..11 are rejected, down to the int extremes, rather than
    // wrapped.
    EXPECT_FALSE (isInKey (0, -1));
    EXPECT_FALSE (isInKey (0, 12));
    EXPECT_FALSE (isInKey (12, 0));
    EXPECT_FALSE (isInKey (-12, 0));
    EXPECT_FALSE (isInKey (std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

//==============================================================================
TEST (GetVocalContext, PicksTheBandBelowItsBound)
{
    struct Case { double frequency; const char* title; };

    // Zero, negatives and -infinity fall in the first band; infinity, NaN and the largest double
    // fall in the last one.
    const Case cases[] = {
        { 79.99, "Sub / High-Pass" }, { 80.0, "Body / Weight" },
        { 15999.0, "Air / Sparkle" }, { 16000.0, "Ultrasonic Air Band" }, { 40000.0, "Ultrasonic Air Band" },
        { 0.0, "Sub / High-Pass" }, { -5.0, "Sub / High-Pass" }, { -infinity, "Sub / High-Pass" },
        { infinity, "Ultrasonic Air Band" }, { notANumber, "Ultrasonic Air Band" },
        { std::numeric_limits<double>::max(), "Ultrasonic Air Band" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getVocalContext (c.frequency).first, juce::String (c.title)) << c.frequency;

    // Each bound is exclusive: just below it is its own band, at it the next one.
    for (size_t band = 0; band + 1 < vocalContextBands.size(); ++band)
    {
        const auto bound = vocalContextBands[band].upperBound;
        // nextafter toward zero gives the largest double just below a positive bound.
        const auto below = getVocalContext (std::nextafter (bound, 0.0));
        const auto at = getVocalContext (bound);

        EXPECT_EQ (below.first, juce::String (vocalContextBands[band].title));
        EXPECT_EQ (below.second, juce::String (vocalContextBands[band].tip));
        EXPECT_EQ (at.first, juce::String (vocalContextBands[band + 1].title));
        EXPECT_EQ (at.second, juce::String (vocalContextBands[band + 1].tip));
    }
}

//==============================================================================
TEST (NoteMaths, GivesTheNoteOfEachExample)
{
    struct Case { double frequency; int note; int pitchClass; int octave; double equalTempered; int cents; };

    // 80 Hz is 12·log2(80/440) + 69 ≈ 39.49, so note 39 at +49 cents. The two 32.5 kHz cases
    // straddle a midpoint and round to different notes at -50 and +50. Notes below zero are still
    // returned, as with 7.94 Hz giving -1.
    const Case cases[] = {
        { 440.0,    69,  9,  4, 440.0,       0 },
        { 261.63,   60,  0,  4, 261.6256,    0 },
        { 80.0,     39,  3,  2, 77.7817,    49 },
        { 32535.0,  144, 0, 11, 33488.0724, -50 },
        { 32534.73, 143, 11, 10, 31608.5312, 50 },
        { 7.95,     0,   0, -1, 8.1758,      -48 },
        { 7.94,     -1, 11, -1, 7.7169,      49 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frequency);
        const auto note = nearestNoteNumber (c.frequency);
        EXPECT_EQ (note, c.note);
        EXPECT_EQ (pitchClassOf (note), c.pitchClass);
        EXPECT_EQ (octaveOf (note), c.octave);
        EXPECT_NEAR (noteFrequency (note), c.equalTempered, 1.0e-4);
        EXPECT_EQ (centsBetween (c.frequency, note), c.cents);
    }
}

TEST (NoteMaths, NoteNumbersWithTheirFractionAndBack)
{
    // 452.89 Hz is 2^(0.5/12) · 440, half a semitone above A, hence 69.5.
    const struct { double frequency, noteNumber; } cases[] = {
        { 440.0, 69.0 }, { 880.0, 81.0 }, { 110.0, 45.0 }, { 452.8929841231365, 69.5 }, { 261.6255653005986, 60.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (noteNumberOf (c.frequency), c.noteNumber, 1.0e-12) << c.frequency;
        // The tolerance is relative, about a hundred ulps of the frequency.
        EXPECT_NEAR (frequencyOfNoteNumber (c.noteNumber), c.frequency, c.frequency * 1.0e-14) << c.noteNumber;
    }

    // The whole-note functions are these, rounded and at whole notes.
    for (auto f = 20.0; f < 20000.0; f *= 1.37)
        EXPECT_EQ (nearestNoteNumber (f), (int) std::lround (noteNumberOf (f))) << f;

    // At whole notes the integer and fractional functions must agree exactly, not just closely.
    for (int note = 0; note < 128; note += 7)
        EXPECT_EQ (noteFrequency (note), frequencyOfNoteNumber (note)) << note;
}

TEST (NoteMaths, PitchClassAndOctaveOfNegativeNotes)
{
    struct Case { int note; int pitchClass; int octave; };

    // Pitch class wraps negative notes into 0..11, while octave divides toward zero and subtracts
    // one: -1 gives class 11 and octave -1, and -12 gives class 0 and octave -2.
    const Case cases[] = {
        { -1, 11, -1 }, { -11, 1, -1 }, { -12, 0, -2 }, { -13, 11, -2 },
        { 11, 11, -1 }, { 12, 0, 0 }, { 167, 11, 12 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (pitchClassOf (c.note), c.pitchClass) << c.note;
        EXPECT_EQ (octaveOf (c.note), c.octave) << c.note;
    }

    // The extremes still give the floored remainder: INT_MIN is 12·(-178956971) + 4 and INT_MAX is
    // 12·178956970 + 7.
    EXPECT_EQ (pitchClassOf (std::numeric_limits<int>::min()), 4);
    EXPECT_EQ (pitchClassOf (std::numeric_limits<int>::max()), 7);
}

TEST (NoteMaths, CentsFromTheNearestNoteStayWithinFiftyOverTheAnalysableRange)
{
    EXPECT_TRUE (isAnalysableFrequency (lowestAnalysableFrequency));
    EXPECT_TRUE (isAnalysableFrequency (highestAnalysableFrequency));

    // Each step of 1.0137 is about 23.6 cents, so every semitone in the range is sampled about
    // four times.
    for (auto f = lowestAnalysableFrequency; f <= highestAnalysableFrequency; f *= 1.0137)
    {
        const auto note = nearestNoteNumber (f);
        const auto cents = centsBetween (f, note);
        ASSERT_LE (std::abs (cents), 50) << f;
        // Whole cents are at most half a cent off, and 2^(0.5/1200) - 1 ≈ 2.9e-4 sets the
        // tolerance; ASSERT stops at the first miss instead of flooding the output.
        ASSERT_NEAR (noteFrequency (note) * std::pow (2.0, cents / 1200.0), f, f * 3.0e-4) << f;
    }
}

TEST (NoteMaths, UnanalysableValuesStillGiveDefinedResults)
{
    const double unanalysable[] = {
        notANumber, infinity, -infinity, 0.0, -440.0, 1.0e-300, 4.9e-324,
        std::nextafter (lowestAnalysableFrequency, 0.0), std::nextafter (highestAnalysableFrequency, infinity),
        std::numeric_limits<double>::max(),
    };

    for (const auto f : unanalysable)
    {
        EXPECT_FALSE (isAnalysableFrequency (f)) << f;

        // What matters is that these run without converting an out-of-range value to int.
        const auto note = nearestNoteNumber (f);
        (void) centsBetween (f, note);
        (void) centsBetween (f, 69);
    }

    // Fixed results for unanalysable input: NaN gives note 0, infinity INT_MAX and zero INT_MIN,
    // and the extreme notes map to 0 Hz and infinity.
    EXPECT_EQ (nearestNoteNumber (notANumber), 0);
    EXPECT_EQ (nearestNoteNumber (infinity), std::numeric_limits<int>::max());
    EXPECT_EQ (nearestNoteNumber (0.0), std::numeric_limits<int>::min());
    EXPECT_EQ (centsBetween (infinity, 69), std::numeric_limits<int>::max());
    EXPECT_EQ (noteFrequency (std::numeric_limits<int>::min()), 0.0);
    EXPECT_EQ (noteFrequency (std::numeric_limits<int>::max()), infinity);
}


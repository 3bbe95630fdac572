#include "model/MusicTheory.h"

#include <array>
#include <charconv>
#include <cmath>

namespace
{
    /** Rounds halves away from zero and converts to int without ever converting a
        value the int can't hold: the result is limited to the int range and NaN
        gives 0.
    */
    int roundToIntWithinRange (double value) noexcept
    {
        if (std::isnan (value))
            return 0;

        const auto rounded = std::round (value);

        if (rounded >= static_cast<double> (std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();

        if (rounded <= static_cast<double> (std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();

        return static_cast<int> (rounded);
    }

    /** JUCE's number reader accumulates the exponent in an int, so an exponent of ten
        or more digits overflows it (a text such as 1e4294967297 would read as 10).
        Any exponent of nine digits already takes every double to 0 or infinity, so
        longer ones are shortened to 999999999 before the text is read.
    */
    juce::String withExponentLimited (const juce::String& numberText)
    {
        auto p = numberText.getCharPointer();

        if (*p == '+' || *p == '-')
            ++p;

        for (auto pointFound = false; p.isDigit() || (*p == '.' && ! pointFound); ++p)
            pointFound = pointFound || *p == '.';

        if (*p != 'e' && *p != 'E')
            return numberText;

        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        while (*p == '0')
            ++p;

        const auto digitsStart = p;
        int significantDigits = 0;

        while (p.isDigit())
        {
            ++p;
            ++significantDigits;
        }

        constexpr int longestSafeExponent = 9;

        if (significantDigits <= longestSafeExponent)
            return numberText;

        return juce::String (numberText.getCharPointer(), digitsStart) + "999999999" + juce::String (p);
    }
}

//==============================================================================
bool isAnalysableFrequency (double frequency) noexcept
{
    return frequency >= lowestAnalysableFrequency && frequency <= highestAnalysableFrequency;
}

double noteNumberOf (double frequency) noexcept
{
    return 12.0 * std::log2 (frequency / 440.0) + 69.0;
}

double frequencyOfNoteNumber (double noteNumber) noexcept
{
    return std::pow (2.0, (noteNumber - 69.0) / 12.0) * 440.0;
}

int nearestNoteNumber (double frequency) noexcept
{
    return roundToIntWithinRange (noteNumberOf (frequency));
}

double noteFrequency (int noteNumber) noexcept
{
    // In double, so that notes near the ends of the int range can't overflow.
    return frequencyOfNoteNumber (static_cast<double> (noteNumber));
}

int pitchClassOf (int noteNumber) noexcept
{
    return ((noteNumber % 12) + 12) % 12;
}

int octaveOf (int noteNumber) noexcept
{
    return noteNumber / 12 - 1;
}

int centsBetween (double frequency, int noteNumber) noexcept
{
    return roundToIntWithinRange (1200.0 * std::log2 (frequency / noteFrequency (noteNumber)));
}

//==============================================================================
double parseFrequencyText (const juce::String& text)
{
    auto s = text.trim().toLowerCase();
    const auto isKilo = s.endsWith ("k") || s.endsWith ("khz");

    s = s.trimCharactersAtEnd ("khz").trim();

    const auto value = withExponentLimited (s).getDoubleValue();

    if (value <= 0.0)
        return -1.0;

    return isKilo ? value * 1000.0 : value;
}

juce::String fixedText (double value, int decimals)
{
    // Room for every digit of the largest double; a stream would build a locale each call.
    std::array<char, 400> text {};
    const auto written = std::to_chars (text.data(), text.data() + text.size(), value,
                                        std::chars_format::fixed, juce::jlimit (0, 17, decimals));

    if (written.ec != std::errc())
        return {};

    return juce::String (text.data(), (size_t) (written.ptr - text.data()));
}

juce::String formatFrequency (double frequency)
{
    if (frequency < 1000.0)
        return fixedText (frequency, 2);

    if (frequency < 10000.0)
        return fixedText (frequency, 1);

    if (frequency < 100000.0)
        return fixedText (frequency / 1000.0, 2) + "k";

    return fixedText (frequency / 1000.0, 1) + "k";
}

bool isInKey (int pitchClass, int key) noexcept
{
    if (pitchClass < 0 || pitchClass > 11 || key < 0 || key > 11)
        return false;

    for (const auto offset : majorScaleOffsets)
        if (pitchClass == (key + offset) % 12)
            return true;

    return false;
}

std::pair<juce::String, juce::String> getVocalContext (double frequency)
{
    for (const auto& band : vocalContextBands)
        if (band.upperBound > frequency)
            return { band.title, band.tip };

    const auto& last = vocalContextBands.back();
    return { last.title, last.tip };
}

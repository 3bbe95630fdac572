#include "processor/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    bool isContinuationByte (unsigned char byte) noexcept
    {
        return (byte & 0xc0) == 0x80;
    }

    // Strict UTF-8: no truncated or overlong sequences, no surrogates, nothing above U+10FFFF.
    bool isValidUtf8 (const unsigned char* text, size_t numBytes) noexcept
    {
        size_t i = 0;

        while (i < numBytes)
        {
            const auto lead = text[i];

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t length = 0;
            unsigned char secondMin = 0x80, secondMax = 0xbf;

            if (lead >= 0xc2 && lead <= 0xdf)       { length = 2; }
            else if (lead == 0xe0)                  { length = 3; secondMin = 0xa0; }
            else if (lead == 0xed)                  { length = 3; secondMax = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  { length = 3; }
            else if (lead == 0xf0)                  { length = 4; secondMin = 0x90; }
            else if (lead >= 0xf1 && lead <= 0xf3)  { length = 4; }
            else if (lead == 0xf4)                  { length = 4; secondMax = 0x8f; }
            else                                    { return false; }

            if (numBytes - i < length)
                return false;

            const auto second = text[i + 1];

            if (second < secondMin || second > secondMax)
                return false;

            for (size_t k = 2; k < length; ++k)
                if (! isContinuationByte (text[i + k]))
                    return false;

            i += length;
        }

        return true;
    }

    bool isNameStart (unsigned char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
    }

    bool isXmlSpace (unsigned char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool startsWithIgnoringCase (const unsigned char* text, size_t available, const char* word) noexcept
    {
        for (size_t i = 0; word[i] != 0; ++i)
            if (i >= available || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) text[i]) != (juce::juce_wchar) word[i])
                return false;

        return true;
    }

    /** The length of the well-formed reference that starts at this ampersand, or 0: one of
        the five predefined entities, or a decimal or hexadecimal character reference to a
        code point other than 0, a surrogate, or one beyond U+10FFFF.
    */
    size_t referenceLength (const unsigned char* text, size_t available) noexcept
    {
        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (startsWithIgnoringCase (text + 1, available - 1, name))
                return 1 + std::strlen (name);

        if (available < 4 || text[1] != '#')
            return 0;

        const auto hex = text[2] == 'x' || text[2] == 'X';
        size_t i = hex ? 3 : 2;
        juce::uint32 codePoint = 0;

        for (; i < available && text[i] != ';'; ++i)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i])
                                   : (text[i] >= '0' && text[i] <= '9' ? (int) (text[i] - '0') : -1);

            if (digit < 0)
                return 0;

            codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) digit;

            if (codePoint > 0x10ffff)
                return 0;
        }

        const auto digits = i - (hex ? 3 : 2);

        if (i >= available || digits == 0 || codePoint == 0 || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return 0;

        return i + 1;
    }
}

//==============================================================================
void StateBlock::write (const Contents& contents, juce::MemoryBlock& destination)
{
    juce::XmlElement xml (tagName);
    xml.setAttribute ("selectedKey", contents.selectedKey);
    xml.setAttribute ("lastFreqInput", contents.lastFreqInput);
    juce::AudioProcessor::copyXmlToBinary (xml, destination);
}

std::optional<StateBlock::Contents> StateBlock::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicXmlNumber)
        return std::nullopt;

    const auto declaredLength = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (declaredLength <= 0)
        return std::nullopt;

    const auto* text = bytes + 8;
    const auto available = (size_t) juce::jmin (declaredLength, sizeInBytes - 8);
    size_t length = 0;

    while (length < available && text[length] != 0)
        ++length;

    if (! isSafeToParse (text, length))
        return std::nullopt;

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) length));

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (tagName))
        return std::nullopt;

    Contents contents;

    if (xml->hasAttribute ("selectedKey"))
        contents.selectedKey = parseLeadingInteger (xml->getStringAttribute ("selectedKey"));

    // Every key index reaches twelve-row tables, so anything else means no key.
    if (contents.selectedKey < -1 || contents.selectedKey > 11)
        contents.selectedKey = -1;

    contents.lastFreqInput = xml->getStringAttribute ("lastFreqInput");
    return contents;
}

//==============================================================================
bool StateBlock::isSafeToParse (const char* text, size_t numBytes) noexcept
{
    const auto* chars = reinterpret_cast<const unsigned char*> (text);

    if (! isValidUtf8 (chars, numBytes))
        return false;

    size_t i = 0;

    while (i < numBytes && isXmlSpace (chars[i]))
        ++i;

    const auto declarationStart = i;
    int elements = 0;

    for (; i < numBytes; ++i)
    {
        if (chars[i] == '&')
        {
            // JUCE's parser runs past the end of the text on a broken reference.
            const auto length = referenceLength (chars + i, numBytes - i);

            if (length == 0)
                return false;

            i += length - 1;
            continue;
        }

        if (chars[i] != '<' || i + 1 >= numBytes)
            continue;

        const auto next = chars[i + 1];

        if (next == '?')
        {
            // Only the XML declaration may stand at the very start.
            if (i != declarationStart)
                return false;

            static constexpr unsigned char close[] = { '?', '>' };
            const auto* end = std::search (chars + i + 2, chars + numBytes, std::begin (close), std::end (close));

            if (end == chars + numBytes)
                return false;

            i = (size_t) (end - chars) + 1;
            continue;
        }

        if (next == '!')
            return false;

        if (isNameStart (next) && ++elements > maxElements)
            return false;
    }

    return true;
}

int StateBlock::parseLeadingInteger (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr auto limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));

    if (negative)
        return (int) -value;

    return (int) juce::jmin (value, limit - 1);
}

/*
 * Writes the selected key and the frequency text as one XML element in JUCE's binary wrapper, and
 * reads such a block back or refuses it. Reading checks the header word and the declared length,
 * cuts the text at its first zero byte, runs XmlSafetyCheck and parses the text without the span
 * that check returns. Only then are the key and the text taken from the element, the key read in
 * the manner of atoi and limited to -1..11.
 */
#include "processor/StateBlock.h"

#include "processor/StrictUtf8.h"
#include "processor/XmlSafetyCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <limits>

namespace
{
    // The header word that juce::AudioProcessor::copyXmlToBinary writes ahead of the XML text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    /** The decimal reading of C's atoi: leading white space, an optional sign, digits up
        to the first other character; no digits gives 0. Saturates instead of overflowing.
    */
    int parseLeadingInteger (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();

        // The same characters that C's isspace accepts in the default locale.
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        // One past the int maximum, so "-2147483648" can still reach INT_MIN; a positive value is
        // clamped to one less, so "99999999999" reads as 2147483647.
        constexpr auto limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 value = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));

        if (negative)
            return (int) -value;

        return (int) juce::jmin (value, limit - 1);
    }
}

//==============================================================================
void StateBlock::write (const Contents& contents, juce::MemoryBlock& destination)
{
    juce::XmlElement xml (tagName);
    xml.setAttribute ("selectedKey", contents.selectedKey);
    xml.setAttribute ("lastFreqInput", StrictUtf8::withBrokenSequencesReplaced (contents.lastFreqInput));
    juce::AudioProcessor::copyXmlToBinary (xml, destination);
}

std::optional<StateBlock::Contents> StateBlock::read (const void* data, int sizeInBytes)
{
    // A block needs the 8-byte header and at least one byte of text.
    if (data == nullptr || sizeInBytes <= 8)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magicXmlNumber)
        return std::nullopt;

    // Read as signed, so a length word with its top bit set comes out negative and is refused.
    const auto declaredLength = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));

    if (declaredLength <= 0)
        return std::nullopt;

    const auto* text = bytes + 8;
    // Never more than the bytes actually given: a declared 500 in a 100-byte block allows 92.
    const auto available = (size_t) juce::jmin (declaredLength, sizeInBytes - 8);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
    const auto length = zero != nullptr ? (size_t) (zero - text) : available;

    const auto leftOut = XmlSafetyCheck (text, length, "lastFreqInput", maxFreqInputLength).run();

    if (! leftOut.has_value())
        return std::nullopt;

    const auto end = leftOut->start + leftOut->length;
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) leftOut->start)
                                     + juce::String::fromUTF8 (text + end, (int) (length - end)));

    // The tag name is compared ignoring case.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (tagName))
        return std::nullopt;

    Contents contents;

    if (xml->hasAttribute ("selectedKey"))
        contents.selectedKey = parseLeadingInteger (xml->getStringAttribute ("selectedKey"));

    // Every key index reaches twelve-row tables, so anything else means no key.
    if (contents.selectedKey < -1 || contents.selectedKey > 11)
        contents.selectedKey = -1;

    // A missing attribute gives an empty string.
    contents.lastFreqInput = xml->getStringAttribute ("lastFreqInput");
    return contents;
}

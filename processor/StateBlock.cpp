#include "processor/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    // A block this class writes has two attributes and, with a text at the length limit,
    // under 3 KB of XML; these leave room for hand edits and keep the parser's work small.
    constexpr int maxAttributes = 32;
    constexpr size_t maxParsedBytes = 16 * 1024;

    // No code point needs more digits, and JUCE's parser misreads longer hexadecimal references.
    constexpr size_t maxReferenceDigits = 8;

    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    bool isContinuationByte (unsigned char byte) noexcept
    {
        return (byte & 0xc0) == 0x80;
    }

    /** The length of the UTF-8 sequence that starts the text, or 0 when it is not strict
        UTF-8: truncated or overlong, a surrogate, or beyond U+10FFFF.
    */
    size_t utf8SequenceLength (const unsigned char* text, size_t available) noexcept
    {
        const auto lead = text[0];

        if (lead < 0x80)
            return 1;

        size_t length = 0;
        unsigned char secondMin = 0x80, secondMax = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       { length = 2; }
        else if (lead == 0xe0)                  { length = 3; secondMin = 0xa0; }
        else if (lead == 0xed)                  { length = 3; secondMax = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  { length = 3; }
        else if (lead == 0xf0)                  { length = 4; secondMin = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  { length = 4; }
        else if (lead == 0xf4)                  { length = 4; secondMax = 0x8f; }
        else                                    { return 0; }

        if (available < length || text[1] < secondMin || text[1] > secondMax)
            return 0;

        for (size_t k = 2; k < length; ++k)
            if (! isContinuationByte (text[k]))
                return 0;

        return length;
    }

    bool isValidUtf8 (const unsigned char* text, size_t numBytes) noexcept
    {
        for (size_t i = 0; i < numBytes;)
        {
            const auto length = utf8SequenceLength (text + i, numBytes - i);

            if (length == 0)
                return false;

            i += length;
        }

        return true;
    }

    bool isXmlSpace (unsigned char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // Names are kept to ASCII: JUCE classifies other characters by the C library's locale.
    bool isNameStart (unsigned char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    bool isNameCharacter (unsigned char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    /** True when text starts with word, a lower-case ASCII word, in any case. */
    bool startsWithIgnoringCase (const unsigned char* text, size_t available, const char* word) noexcept
    {
        for (size_t i = 0; word[i] != 0; ++i)
        {
            if (i >= available)
                return false;

            const auto c = text[i];

            if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != (unsigned char) word[i])
                return false;
        }

        return true;
    }

    /** The length of the well-formed reference that starts at this ampersand, or 0: one of
        the five predefined entities (in any case, as JUCE reads them), or a decimal or
        hexadecimal character reference to a code point other than 0, a surrogate, or one
        beyond U+10FFFF.
    */
    size_t referenceLength (const unsigned char* text, size_t available) noexcept
    {
        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (startsWithIgnoringCase (text + 1, available - 1, name))
                return 1 + std::strlen (name);

        if (available < 4 || text[1] != '#')
            return 0;

        const auto hex = text[2] == 'x' || text[2] == 'X';
        const size_t firstDigit = hex ? 3 : 2;
        size_t i = firstDigit;
        juce::uint32 codePoint = 0;

        for (; i < available && text[i] != ';'; ++i)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i])
                                   : (text[i] >= '0' && text[i] <= '9' ? (int) (text[i] - '0') : -1);

            if (digit < 0 || i - firstDigit >= maxReferenceDigits)
                return 0;

            codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) digit;

            if (codePoint > 0x10ffff)
                return 0;
        }

        if (i >= available || i == firstDigit || codePoint == 0 || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return 0;

        return i + 1;
    }

    /** The bytes that the character starting the text takes in a value or between tags:
        a reference or a UTF-8 sequence; 0 for a less-than sign, a broken reference or
        anything that is not strict UTF-8.
    */
    size_t characterLength (const unsigned char* text, size_t available) noexcept
    {
        switch (text[0])
        {
            case '&':  return referenceLength (text, available);
            case '<':  return 0;
            default:   return utf8SequenceLength (text, available);
        }
    }

    /** A run of bytes in a text. */
    struct Span
    {
        size_t start = 0, length = 0;
    };

    //==============================================================================
    /**
        Reads an XML text once, the way JUCE's parser would read it, and refuses every
        text that is not a well-formed document within the limits above.

        It knows the elements JUCE would open: a text passes only when every '<' outside
        a comment, an instruction or a CDATA section begins an end tag or an element
        name, so the elements counted are exactly the ones the parser recurses into. Every byte it passes is strict UTF-8, since the parser runs
        past the end of broken sequences. The root's lastFreqInput value is measured in
        characters and, when it is longer than the limit, the part beyond it is reported,
        to be left out of what the parser sees.
    */
    class DocumentScreen final
    {
    public:
        explicit DocumentScreen (const unsigned char* textToScreen, size_t numBytes) noexcept
            : text (textToScreen), size (numBytes), leftOut { numBytes, 0 }
        {
        }

        /** The bytes to leave out (none when the length is 0), or nothing when the text
            is refused.
        */
        std::optional<Span> run() noexcept
        {
            if (! skipMisc())
                return {};

            if (startsWith ("<!DOCTYPE") && ! (skipDocumentType() && skipMisc()))
                return {};

            if (! readStartTag())
                return {};

            while (depth > 0)
                if (! readContent())
                    return {};

            if (! skipMisc() || pos != size)
                return {};

            return leftOut;
        }

    private:
        //==============================================================================
        bool startsWith (const char* prefix) const noexcept
        {
            const auto length = std::strlen (prefix);
            return size - pos >= length && std::memcmp (text + pos, prefix, length) == 0;
        }

        bool isAt (unsigned char c) const noexcept
        {
            return pos < size && text[pos] == c;
        }

        /** Skips white space and says whether there was any. */
        bool skipSpace() noexcept
        {
            const auto start = pos;

            while (pos < size && isXmlSpace (text[pos]))
                ++pos;

            return pos != start;
        }

        /** Skips white space, comments and processing instructions, the parts of a document
            that the parser passes over before, between and after its elements.
        */
        bool skipMisc() noexcept
        {
            for (;;)
            {
                skipSpace();

                if (startsWith ("<!--"))
                {
                    if (! skipPast (4, "-->"))
                        return false;
                }
                else if (startsWith ("<?"))
                {
                    if (! skipPast (2, "?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        /** Skips an opening of this many bytes and everything up to and including the
            closing text, which must follow; what lies between must be strict UTF-8.
        */
        bool skipPast (size_t openingLength, const char* closing) noexcept
        {
            const auto* start = text + pos + openingLength;
            const auto* end = std::search (start, text + size, closing, closing + std::strlen (closing));

            if (end == text + size || ! isValidUtf8 (start, (size_t) (end - start)))
                return false;

            pos = (size_t) (end - text) + std::strlen (closing);
            return isWithinBudget();
        }

        /** The parser ends a document type declaration where its angle brackets balance,
            and so does this, whatever they stand in.
        */
        bool skipDocumentType() noexcept
        {
            pos += std::strlen ("<!DOCTYPE");

            for (int open = 1; open > 0;)
            {
                if (pos >= size)
                    return false;

                const auto length = utf8SequenceLength (text + pos, size - pos);

                if (length == 0)
                    return false;

                open += text[pos] == '<' ? 1 : (text[pos] == '>' ? -1 : 0);
                pos += length;
            }

            return isWithinBudget();
        }

        /** The parser's input so far is small enough. */
        bool isWithinBudget() const noexcept
        {
            return pos - leftOut.length <= maxParsedBytes;
        }

        Span readName() noexcept
        {
            const auto start = pos;

            while (pos < size && isNameCharacter (text[pos]))
                ++pos;

            return { start, pos - start };
        }

        bool isSameName (Span a, Span b) const noexcept
        {
            return a.length == b.length && std::memcmp (text + a.start, text + b.start, a.length) == 0;
        }

        bool isNamed (Span name, const char* expected) const noexcept
        {
            return name.length == std::strlen (expected) && std::memcmp (text + name.start, expected, name.length) == 0;
        }

        //==============================================================================
        bool readStartTag() noexcept
        {
            if (! (isAt ('<') && pos + 1 < size && isNameStart (text[pos + 1])) || ++elements > StateBlock::maxElements)
                return false;

            ++pos;
            const auto name = readName();
            const auto firstAttribute = attributes;

            for (;;)
            {
                const auto spaced = skipSpace();

                if (startsWith ("/>"))
                {
                    pos += 2;
                    return isWithinBudget();
                }

                if (isAt ('>'))
                {
                    ++pos;
                    openElements[(size_t) depth++] = name;
                    return isWithinBudget();
                }

                if (! spaced || pos >= size || ! isNameStart (text[pos]) || attributes == maxAttributes)
                    return false;

                const auto attributeName = readName();

                for (auto i = firstAttribute; i < attributes; ++i)
                    if (isSameName (attributeNames[(size_t) i], attributeName))
                        return false;

                attributeNames[(size_t) attributes++] = attributeName;
                skipSpace();

                if (! isAt ('='))
                    return false;

                ++pos;
                skipSpace();

                if (! readValue (depth == 0 && isNamed (attributeName, "lastFreqInput")))
                    return false;
            }
        }

        bool readValue (bool isFreqInput) noexcept
        {
            if (! (isAt ('"') || isAt ('\'')))
                return false;

            const auto quote = text[pos++];

            for (int characters = 0; pos < size && text[pos] != quote; ++characters)
            {
                if (isFreqInput && characters == StateBlock::maxFreqInputLength)
                    return skipRestOfFreqInput (quote);

                if (! skipCharacter())
                    return false;
            }

            return closeValue();
        }

        /** Checks the rest of an over-long frequency text and leaves it out. Old blocks can
            hold megabytes of it, so plain ASCII takes the shortest path.
        */
        bool skipRestOfFreqInput (unsigned char quote) noexcept
        {
            const auto start = pos;

            while (pos < size && text[pos] != quote)
            {
                const auto c = text[pos];

                if (c < 0x80 && c != '&' && c != '<')
                {
                    ++pos;
                    continue;
                }

                const auto length = characterLength (text + pos, size - pos);

                if (length == 0)
                    return false;

                pos += length;
            }

            leftOut = { start, pos - start };
            return closeValue();
        }

        bool skipCharacter() noexcept
        {
            const auto length = characterLength (text + pos, size - pos);
            pos += length;
            return length != 0 && isWithinBudget();
        }

        bool closeValue() noexcept
        {
            if (pos >= size)
                return false;

            ++pos;
            return isWithinBudget();
        }

        /** Text up to the next markup, then that markup. */
        bool readContent() noexcept
        {
            while (pos < size && text[pos] != '<')
                if (! skipCharacter())
                    return false;

            if (startsWith ("<!--"))
                return skipPast (4, "-->");

            // The parser loops forever on an instruction that text follows.
            if (startsWith ("<?"))
                return skipPast (2, "?>") && skipMisc() && isAt ('<');

            if (startsWith ("<![CDATA["))
                return skipPast (9, "]]>");

            if (startsWith ("</"))
                return readEndTag();

            return readStartTag();
        }

        bool readEndTag() noexcept
        {
            pos += 2;

            if (! isSameName (readName(), openElements[(size_t) depth - 1]))
                return false;

            skipSpace();

            if (! isAt ('>'))
                return false;

            ++pos;
            --depth;
            return isWithinBudget();
        }

        //==============================================================================
        const unsigned char* const text;
        const size_t size;
        size_t pos = 0;
        Span leftOut;
        int elements = 0, depth = 0, attributes = 0;
        std::array<Span, StateBlock::maxElements> openElements;
        std::array<Span, maxAttributes> attributeNames;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocumentScreen)
    };

    std::optional<Span> screen (const char* text, size_t numBytes) noexcept
    {
        return DocumentScreen (reinterpret_cast<const unsigned char*> (text), numBytes).run();
    }

    /** The text with every broken UTF-8 sequence in it replaced by U+FFFD. A string can
        hold one, from a paste decoded from broken bytes, and JUCE writes what it decodes
        from it as a reference that no reader takes, to a lone surrogate for instance.
    */
    juce::String withBrokenSequencesReplaced (const juce::String& text)
    {
        // The bytes as they are: JUCE's own byte count decodes them and can stop early.
        const auto* raw = text.toRawUTF8();
        const auto* bytes = reinterpret_cast<const unsigned char*> (raw);
        const auto size = std::strlen (raw);

        if (isValidUtf8 (bytes, size))
            return text;

        juce::MemoryOutputStream out (size);

        for (size_t i = 0; i < size;)
        {
            const auto length = utf8SequenceLength (bytes + i, size - i);

            if (length > 0)
            {
                out.write (bytes + i, length);
                i += length;
                continue;
            }

            // One replacement for the first byte and the continuation bytes that follow it.
            out.appendUTF8Char (replacementCharacter);
            const auto end = std::min (size, i + 4);

            for (++i; i < end && isContinuationByte (bytes[i]); ++i) {}
        }

        return out.toUTF8();
    }
}

//==============================================================================
void StateBlock::write (const Contents& contents, juce::MemoryBlock& destination)
{
    juce::XmlElement xml (tagName);
    xml.setAttribute ("selectedKey", contents.selectedKey);
    xml.setAttribute ("lastFreqInput", withBrokenSequencesReplaced (contents.lastFreqInput));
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
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
    const auto length = zero != nullptr ? (size_t) (zero - text) : available;

    const auto leftOut = screen (text, length);

    if (! leftOut.has_value())
        return std::nullopt;

    const auto end = leftOut->start + leftOut->length;
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) leftOut->start)
                                     + juce::String::fromUTF8 (text + end, (int) (length - end)));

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
    return screen (text, numBytes).has_value();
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

/*
 * Checks in one forward pass whether a text is a single well-formed XML document that JUCE's
 * parser would read as written and cheaply. run() walks leading white space, comments and
 * processing instructions, an optional document type declaration, the root's start tag, then
 * content until every opened element is closed, and finally trailing misc, which must reach
 * exactly the end of the text. Every reader advances the shared cursor pos and returns false at
 * the first fault. Element and attribute counts, the stack of open element names and the left-out
 * span persist across readers. The byte budget is measured net of leftOut, so the checked tail of
 * the long attribute never counts against maxParsedBytes.
 */
#include "processor/XmlSafetyCheck.h"

#include "processor/StrictUtf8.h"

#include <algorithm>
#include <cstring>

namespace
{
    // No code point needs more digits, and JUCE's parser misreads longer hexadecimal references.
    constexpr size_t maxReferenceDigits = 8;

    bool isXmlSpace (unsigned char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    // Names are kept to ASCII: JUCE classifies other characters by the C library's locale.
    bool isNameStart (unsigned char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    // Digits, hyphen and dot may follow a name's first byte but not begin it, so callers vet the
    // first byte with isNameStart before readName runs on.
    bool isNameCharacter (unsigned char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    /** True when text starts with word, a lower-case ASCII word, in any case. */
    bool startsWithIgnoringCase (const unsigned char* text, size_t available, const char* word) noexcept
    {
        // Running out of text before the word ends is a mismatch; only ASCII upper case is folded,
        // so word must be lower case: "AMP;" matches "amp;".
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
        // Predefined entities are tried first, one byte past the ampersand; "&Lt;" matches "lt;"
        // and gives a length of 4.
        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (startsWithIgnoringCase (text + 1, available - 1, name))
                return 1 + std::strlen (name);

        // A character reference needs at least "&#", one digit and ";", so fewer than 4 bytes
        // cannot hold one; a hexadecimal one is caught later if it is still short.
        if (available < 4 || text[1] != '#')
            return 0;

        const auto hex = text[2] == 'x' || text[2] == 'X';
        const size_t firstDigit = hex ? 3 : 2;
        size_t i = firstDigit;
        juce::uint32 codePoint = 0;

        // Each digit is checked before it is added, and the value is refused as soon as it passes
        // U+10FFFF, so codePoint never overflows 32 bits.
        for (; i < available && text[i] != ';'; ++i)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[i])
                                   : (text[i] >= '0' && text[i] <= '9' ? (int) (text[i] - '0') : -1);

            // The digit count is limited even when leading zeros keep the value small:
            // "&#000000065;" has nine digits and is refused.
            if (digit < 0 || i - firstDigit >= maxReferenceDigits)
                return 0;

            codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) digit;

            if (codePoint > 0x10ffff)
                return 0;
        }

        // Refused when no semicolon came, no digit was read ("&#;" or "&#x;"), or the value is 0
        // or a UTF-16 surrogate. For "&#x41;" the loop stops with i at 5 on the semicolon, so the
        // length is 6.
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
        // An ampersand must open a complete reference and a less-than sign ends the text; any
        // other byte must begin a strict UTF-8 sequence.
        switch (text[0])
        {
            case '&':  return referenceLength (text, available);
            case '<':  return 0;
            default:   return StrictUtf8::sequenceLength (text, available);
        }
    }
}

//==============================================================================
XmlSafetyCheck::XmlSafetyCheck (const char* textToCheck, size_t numBytes,
                                const char* longAttributeName, int maxValueLength) noexcept
    : text (reinterpret_cast<const unsigned char*> (textToCheck)),
      size (numBytes),
      longAttribute (longAttributeName),
      maxLongValueLength (maxValueLength),
      leftOut { numBytes, 0 }
{
}

std::optional<XmlSafetyCheck::Span> XmlSafetyCheck::run() noexcept
{
    if (! skipMisc())
        return {};

    // A document type declaration is accepted only before the root; its brackets are balanced and
    // skipped, never interpreted.
    if (startsWith ("<!DOCTYPE") && ! (skipDocumentType() && skipMisc()))
        return {};

    if (! readStartTag())
        return {};

    // readStartTag raises depth unless the root closes itself with "/>", in which case no content
    // is read.
    while (depth > 0)
        if (! readContent())
            return {};

    // Anything after the root other than white space, comments or instructions refuses the text; a
    // second root element is one example.
    if (! skipMisc() || pos != size)
        return {};

    // leftOut still has length 0 unless skipRestOfLongValue replaced it.
    return leftOut;
}

//==============================================================================
bool XmlSafetyCheck::startsWith (const char* prefix) const noexcept
{
    const auto length = std::strlen (prefix);
    // Bytes are compared only when enough remain, so no read runs past size.
    return size - pos >= length && std::memcmp (text + pos, prefix, length) == 0;
}

bool XmlSafetyCheck::isAt (unsigned char c) const noexcept
{
    return pos < size && text[pos] == c;
}

bool XmlSafetyCheck::skipSpace() noexcept
{
    const auto start = pos;

    while (pos < size && isXmlSpace (text[pos]))
        ++pos;

    return pos != start;
}

bool XmlSafetyCheck::skipMisc() noexcept
{
    // Loops because white space, comments and instructions may alternate in any order; it fails
    // only when one of them is unclosed or breaks the budget.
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

bool XmlSafetyCheck::skipPast (size_t openingLength, const char* closing) noexcept
{
    // The closing must lie within the budget, so a long run of text is not searched to its end.
    const auto* start = text + pos + openingLength;
    const auto* limit = text + getBudgetEnd();

    // start can lie past limit when the opening itself ends beyond the budget end; the search
    // range would then be reversed.
    if (start > limit)
        return false;

    const auto* end = std::search (start, limit, closing, closing + std::strlen (closing));

    // The closing must be found wholly before limit, and the body between must be strict UTF-8.
    // For "<!---->" the body is empty and pos ends just after "-->".
    if (end == limit || ! StrictUtf8::isValid (start, (size_t) (end - start)))
        return false;

    pos = (size_t) (end - text) + std::strlen (closing);
    return isWithinBudget();
}

bool XmlSafetyCheck::skipDocumentType() noexcept
{
    // The parser ends the declaration where its angle brackets balance, whatever they stand in.
    pos += std::strlen ("<!DOCTYPE");

    // open counts unbalanced angle brackets, starting at 1 for the declaration's own; each step
    // takes a whole UTF-8 sequence. In "<!DOCTYPE a [<!ENTITY b 'c'>]>" open goes 1, 2, 1, 0 and
    // stops at the last '>'.
    for (int open = 1; open > 0;)
    {
        if (pos >= getBudgetEnd())
            return false;

        const auto length = StrictUtf8::sequenceLength (text + pos, size - pos);

        if (length == 0)
            return false;

        open += text[pos] == '<' ? 1 : (text[pos] == '>' ? -1 : 0);
        pos += length;
    }

    return isWithinBudget();
}

bool XmlSafetyCheck::isWithinBudget() const noexcept
{
    // Bytes consumed minus the long value's left-out tail; before a tail is found its length is 0,
    // so this is just pos.
    return pos - leftOut.length <= maxParsedBytes;
}

size_t XmlSafetyCheck::getBudgetEnd() const noexcept
{
    return std::min (size, maxParsedBytes + leftOut.length);
}

XmlSafetyCheck::Span XmlSafetyCheck::readName() noexcept
{
    const auto start = pos;

    // May return an empty span; readEndTag relies on an empty name never matching an open
    // element's name, which always has at least one byte.
    while (pos < size && isNameCharacter (text[pos]))
        ++pos;

    return { start, pos - start };
}

bool XmlSafetyCheck::isSameName (Span a, Span b) const noexcept
{
    // Byte-exact, so names that differ only in case are different.
    return a.length == b.length && std::memcmp (text + a.start, text + b.start, a.length) == 0;
}

bool XmlSafetyCheck::isNamed (Span name, const char* expected) const noexcept
{
    return name.length == std::strlen (expected) && std::memcmp (text + name.start, expected, name.length) == 0;
}

//==============================================================================
bool XmlSafetyCheck::readStartTag() noexcept
{
    // The element count is raised before the rest of the tag is read, so the 33rd start tag is
    // refused.
    if (! (isAt ('<') && pos + 1 < size && isNameStart (text[pos + 1])) || ++elements > maxElements)
        return false;

    ++pos;
    const auto name = readName();
    // Attributes are counted over the whole document, but duplicates are sought only among this
    // tag's, so one name may appear on several elements.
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
            // depth never exceeds the element count, which stays at most maxElements, so this
            // index stays in bounds.
            openElements[(size_t) depth++] = name;
            return isWithinBudget();
        }

        // An attribute must follow white space and start with a name-start byte: in '<a
        // b="1"c="2">' the tag is refused at c. The 33rd attribute in the document is refused.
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

        // depth is still 0 while the root's own tag is read, so only the root's attributes may run
        // long.
        if (! readValue (depth == 0 && isNamed (attributeName, longAttribute)))
            return false;
    }
}

bool XmlSafetyCheck::readValue (bool mayRunLong) noexcept
{
    if (! (isAt ('"') || isAt ('\'')))
        return false;

    const auto quote = text[pos++];

    // characters counts whole characters, a reference as one. A value of exactly
    // maxLongValueLength closes normally; with a limit of 256, a 257th character hands the rest to
    // skipRestOfLongValue.
    for (int characters = 0; pos < size && text[pos] != quote; ++characters)
    {
        if (mayRunLong && characters == maxLongValueLength)
            return skipRestOfLongValue (quote);

        if (! skipCharacter())
            return false;
    }

    return closeValue();
}

bool XmlSafetyCheck::skipRestOfLongValue (unsigned char quote) noexcept
{
    // Old state blocks can hold megabytes of text, so plain ASCII takes the shortest path.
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

    // Reached at most once per check: only the root's tag allows a long value and duplicate names
    // are refused, so leftOut is never overwritten. The closing quote is then counted against the
    // budget net of this span.
    leftOut = { start, pos - start };
    return closeValue();
}

bool XmlSafetyCheck::skipCharacter() noexcept
{
    // A length of 0 leaves pos unchanged and the result is false.
    const auto length = characterLength (text + pos, size - pos);
    pos += length;
    return length != 0 && isWithinBudget();
}

bool XmlSafetyCheck::closeValue() noexcept
{
    // Text that ends inside a value is refused.
    if (pos >= size)
        return false;

    ++pos;
    return isWithinBudget();
}

bool XmlSafetyCheck::readContent() noexcept
{
    // Text between tags is checked character by character as in a value, so a bare '&' or broken
    // UTF-8 refuses it. At the end of the text with elements still open, every branch below fails,
    // readStartTag included.
    while (pos < size && text[pos] != '<')
        if (! skipCharacter())
            return false;

    if (startsWith ("<!--"))
        return skipPast (4, "-->");

    // The parser loops forever on an instruction that text follows.
    if (startsWith ("<?"))
        return skipPast (2, "?>") && skipMisc() && isAt ('<');

    // CDATA bodies are only checked for strict UTF-8; references in them are not interpreted.
    if (startsWith ("<![CDATA["))
        return skipPast (9, "]]>");

    if (startsWith ("</"))
        return readEndTag();

    return readStartTag();
}

bool XmlSafetyCheck::readEndTag() noexcept
{
    // run loops only while depth is above 0, so openElements[depth - 1] is the innermost open
    // element.
    pos += 2;

    if (! isSameName (readName(), openElements[(size_t) depth - 1]))
        return false;

    skipSpace();

    // Only white space may follow the name: "</a >" passes and "</a b>" fails.
    if (! isAt ('>'))
        return false;

    ++pos;
    --depth;
    return isWithinBudget();
}

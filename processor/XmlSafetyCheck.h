#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

//==============================================================================
/**
    Decides whether JUCE's XML parser may be given a text that anyone could have
    edited: a well-formed document that the parser reads as written, at a cost
    bounded whatever the text holds.

    The parser recurses once per element, copies a value again for every reference
    in it, keeps every attribute name in a global pool, reads past the end of broken
    UTF-8 or references, takes a start tag cut off by the end of the text for a whole
    document, expands the entities a document type declares without end, and never
    finishes a document where text follows a processing instruction inside an
    element. So the check reads the text once, in time proportional to its size, the
    way the parser would, and refuses it for any of these and for what parsing it
    would cost: more than maxElements elements, more than maxAttributes attributes, or
    more than maxParsedBytes of text. Anything the parser reads as written and cheaply
    passes: white space, comments and processing instructions around and inside the
    root, a document type declaration before it, CDATA sections, and elements and
    attributes of any name.

    One value may run long: the root's attribute of a given name, whose value is
    measured in characters. Its part beyond the limit is checked, reported and left
    out of what the parser may see, so that texts saved by older versions still load.
*/
class XmlSafetyCheck final
{
public:
    //==============================================================================
    /** A run of bytes in the text. */
    struct Span
    {
        size_t start = 0, length = 0;
    };

    /** Checks numBytes of text (no zero byte needed at its end). The root attribute named
        longAttributeName may hold more than maxValueLength characters.
    */
    explicit XmlSafetyCheck (const char* textToCheck, size_t numBytes,
                             const char* longAttributeName, int maxValueLength) noexcept;

    /** Nothing when the text is refused; otherwise the bytes of the long value beyond its
        limit, to be left out of what the parser sees (a length of 0 when it is within).
        Call it once.
    */
    std::optional<Span> run() noexcept;

    //==============================================================================
    // A state block holds two attributes and, with its text at the length limit, under
    // 3 KB of XML; these leave room for hand edits and keep the parser's work small.
    static constexpr int maxElements = 32;
    static constexpr int maxAttributes = 32;
    static constexpr size_t maxParsedBytes = 16 * 1024;

private:
    //==============================================================================
    bool startsWith (const char* prefix) const noexcept;
    bool isAt (unsigned char c) const noexcept;

    /** The parser's input so far is small enough. */
    bool isWithinBudget() const noexcept;

    /** How far the text may reach and still be within the budget. */
    size_t getBudgetEnd() const noexcept;

    /** Skips white space and says whether there was any. */
    bool skipSpace() noexcept;

    /** Skips white space, comments and processing instructions, the parts of a document
        that the parser passes over before, between and after its elements.
    */
    bool skipMisc() noexcept;

    /** Skips an opening of this many bytes and everything up to and including the
        closing text, which must follow; what lies between must be strict UTF-8.
    */
    bool skipPast (size_t openingLength, const char* closing) noexcept;

    bool skipDocumentType() noexcept;

    Span readName() noexcept;
    bool isSameName (Span a, Span b) const noexcept;
    bool isNamed (Span name, const char* expected) const noexcept;

    bool readStartTag() noexcept;
    bool readValue (bool mayRunLong) noexcept;

    /** Checks the rest of an over-long value and leaves it out. */
    bool skipRestOfLongValue (unsigned char quote) noexcept;

    bool skipCharacter() noexcept;
    bool closeValue() noexcept;

    /** Text up to the next markup, then that markup. */
    bool readContent() noexcept;

    bool readEndTag() noexcept;

    //==============================================================================
    const unsigned char* const text;
    const size_t size;
    const char* const longAttribute;
    const int maxLongValueLength;

    size_t pos = 0;
    Span leftOut;
    int elements = 0, depth = 0, attributes = 0;
    std::array<Span, maxElements> openElements;
    std::array<Span, maxAttributes> attributeNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlSafetyCheck)
};

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/**
    The plug-in's persistent state: the selected key and the last frequency text,
    as one QVRState element inside JUCE's binary XML container.

    Blocks come from project files that anyone can edit, so reading never trusts
    them. JUCE's XML parser recurses once per element, copies a value again for
    every reference in it, keeps every attribute name in a global pool, reads past
    the end of broken UTF-8 or references, takes a start tag cut off by the end of
    the text for a whole document, and never finishes one where text follows a
    processing instruction inside an element. So a screen reads the text first, once
    and in time proportional to its size, and passes every well-formed document that
    the parser reads as written at a bounded cost: comments, processing instructions
    and elements or attributes a later version might add included. The parser then
    runs once, on a text of at most 16 KB.

    A loaded frequency text is limited to maxFreqInputLength characters. A longer one
    is cut to that length rather than refused: older versions saved texts of any
    length, and their key should survive. Anything else beyond what such a block
    holds (more than maxElements elements, more than 32 attributes, more than 16 KB
    of XML besides the cut text) has the whole block refused.

    Writing replaces every broken UTF-8 sequence in the text (a lone UTF-16 surrogate,
    a value beyond U+10FFFF, a stray byte) with U+FFFD, so every block written loads
    back, and one with a text within the limit loads back unchanged.
*/
class StateBlock final
{
public:
    /** What a valid block holds. */
    struct Contents
    {
        int selectedKey = -1;
        juce::String lastFreqInput;
    };

    /** Replaces the contents of destination with the block for these values. */
    static void write (const Contents& contents, juce::MemoryBlock& destination);

    /** The values of a valid block, or nothing when the block is malformed, is not a
        QVRState block, or holds text that is unsafe to parse. A key outside -1..11
        is read as -1 (no key); a text longer than maxFreqInputLength is cut.
    */
    static std::optional<Contents> read (const void* data, int sizeInBytes);

    /** True when read would hand this XML text to JUCE's parser (with an over-long
        frequency text cut): valid UTF-8 holding one well-formed element, with white
        space, comments and processing instructions around it and a document type
        declaration before it, at most maxElements elements, only the five predefined
        entities and character references to real characters, and no processing
        instruction that text follows inside an element.
    */
    static bool isSafeToParse (const char* text, size_t numBytes) noexcept;

    /** The decimal reading of C's atoi: leading white space, an optional sign, digits up
        to the first other character; no digits gives 0. Saturates instead of overflowing.
    */
    static int parseLeadingInteger (const juce::String& text) noexcept;

    static constexpr const char* tagName = "QVRState";
    static constexpr int maxElements = 32;

    /** The longest frequency text that is kept, in characters; far more than any
        frequency needs. The editor's frequency box takes no more either.
    */
    static constexpr int maxFreqInputLength = 256;

private:
    StateBlock() = delete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateBlock)
};

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/**
    The plug-in's persistent state: the selected key and the last frequency text,
    as one QVRState element inside JUCE's binary XML container.

    Blocks come from project files that anyone can edit, so reading never trusts
    them: the XML text goes to JUCE's parser only once XmlSafetyCheck has passed it,
    and the parser then runs once, on a text of at most 16 KB.

    A loaded frequency text is limited to maxFreqInputLength characters. A longer one
    is cut to that length rather than refused: older versions saved texts of any
    length, and their key should survive. Anything else beyond the check's limits
    has the whole block refused. A loaded key outside -1..11 means no key.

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

    static constexpr const char* tagName = "QVRState";

    /** The longest frequency text that is kept, in characters; far more than any
        frequency needs. The editor's frequency box takes no more either.
    */
    static constexpr int maxFreqInputLength = 256;

private:
    StateBlock() = delete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateBlock)
};

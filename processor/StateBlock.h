#pragma once

#include <juce_core/juce_core.h>

#include <optional>

//==============================================================================
/**
    The plug-in's persistent state: the selected key and the last frequency text,
    as one QVRState element inside JUCE's binary XML container.

    Blocks come from project files that anyone can edit, so reading never trusts
    them: the text is screened before JUCE's XML parser sees it, because that
    parser can loop forever, recurse without bound, and read past the end of
    malformed UTF-8 or of a broken character reference. Every block this class
    writes passes the screen unchanged.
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
        is read as -1 (no key).
    */
    static std::optional<Contents> read (const void* data, int sizeInBytes);

    /** True when the XML text holds only what JUCE's parser handles safely: valid UTF-8,
        no processing instruction other than a leading XML declaration, no markup
        declarations, comments or CDATA, only well-formed entity and character references,
        and only a few elements.
    */
    static bool isSafeToParse (const char* text, size_t numBytes) noexcept;

    /** The decimal reading of C's atoi: leading white space, an optional sign, digits up
        to the first other character; no digits gives 0. Saturates instead of overflowing.
    */
    static int parseLeadingInteger (const juce::String& text) noexcept;

    static constexpr const char* tagName = "QVRState";
    static constexpr int maxElements = 32;

private:
    StateBlock() = delete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateBlock)
};

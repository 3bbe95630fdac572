#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

//==============================================================================
/*
    Strict UTF-8, as the saved state needs it: JUCE decodes broken sequences by
    reading past their end, and writes what it decodes from them as references that
    no reader takes. Strict means no truncated or overlong sequence, no UTF-16
    surrogate and nothing beyond U+10FFFF.
*/
namespace StrictUtf8
{
    inline bool isContinuationByte (unsigned char byte) noexcept
    {
        return (byte & 0xc0) == 0x80;
    }

    /** The length of the sequence that starts the text, or 0 when it is not strict UTF-8.
        available is at least 1.
    */
    inline size_t sequenceLength (const unsigned char* text, size_t available) noexcept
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

    inline bool isValid (const unsigned char* text, size_t numBytes) noexcept
    {
        for (size_t i = 0; i < numBytes;)
        {
            const auto length = sequenceLength (text + i, numBytes - i);

            if (length == 0)
                return false;

            i += length;
        }

        return true;
    }

    /** The text with every broken sequence in it replaced by U+FFFD. A string can hold
        one, from a paste decoded from broken bytes.
    */
    inline juce::String withBrokenSequencesReplaced (const juce::String& text)
    {
        // The bytes as they are: JUCE's own byte count decodes them and can stop early.
        const auto* raw = text.toRawUTF8();
        const auto* bytes = reinterpret_cast<const unsigned char*> (raw);
        const auto size = std::strlen (raw);

        if (isValid (bytes, size))
            return text;

        juce::MemoryOutputStream out (size);

        for (size_t i = 0; i < size;)
        {
            const auto length = sequenceLength (bytes + i, size - i);

            if (length > 0)
            {
                out.write (bytes + i, length);
                i += length;
                continue;
            }

            // One replacement for the first byte and the continuation bytes that follow it.
            out.appendUTF8Char (0xfffd);
            const auto end = std::min (size, i + 4);

            for (++i; i < end && isContinuationByte (bytes[i]); ++i) {}
        }

        return out.toUTF8();
    }
}

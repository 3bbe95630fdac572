/*
 * Checks StrictUtf8 at the edges of each sequence length. For every byte string, sequenceLength
 * must give the length of the one sequence at its start, or 0 when that sequence is overlong, a
 * surrogate, out of range, a lone continuation byte or cut short. isValid must hold exactly when
 * that sequence spans the whole string.
 */
#include "processor/StrictUtf8.h"

#include <gtest/gtest.h>

#include <string>

TEST (StrictUtf8, SequencesAreMeasuredAtTheEdgesOfEachLength)
{
    // A length of 0 marks a sequence that sequenceLength must refuse.
    const struct { const char* name; std::string bytes; size_t length; } cases[] = {
        { "ASCII", "A", 1 },
        { "lowest of two bytes", "\xc2\x80", 2 },
        { "overlong two bytes", "\xc1\xbf", 0 },
        { "lowest of three bytes", "\xe0\xa0\x80", 3 },
        { "overlong three bytes", "\xe0\x9f\xbf", 0 },
        { "last before the surrogates", "\xed\x9f\xbf", 3 },
        { "surrogate", "\xed\xa0\x80", 0 },
        { "first after the surrogates", "\xee\x80\x80", 3 },
        { "lowest of four bytes", "\xf0\x90\x80\x80", 4 },
        { "overlong four bytes", "\xf0\x8f\xbf\xbf", 0 },
        { "highest code point", "\xf4\x8f\xbf\xbf", 4 },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", 0 },
        { "lead byte beyond every sequence", "\xf5\x80\x80\x80", 0 },
        { "continuation byte alone", "\x80", 0 },
        { "cut short by the end", "\xe2\x82", 0 },
        { "a continuation missing", "\xe2\x28\xa1", 0 },
    };

    for (const auto& c : cases)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (c.bytes.data());
        EXPECT_EQ (StrictUtf8::sequenceLength (bytes, c.bytes.size()), c.length) << c.name;
        // Each string holds at most one sequence, so validity means the measured length equals its
        // size: "cut short by the end" has 2 bytes and length 0, so it is invalid, while "A" gives
        // 1 == 1.
        EXPECT_EQ (StrictUtf8::isValid (bytes, c.bytes.size()), c.length == c.bytes.size()) << c.name;
    }
}

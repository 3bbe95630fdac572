/*
 * Tests XmlSafetyCheck run the way the state loader runs it: on raw XML text, with lastFreqInput
 * as the attribute whose value may exceed StateBlock::maxFreqInputLength. run() returns an
 * optional Span. An empty result means the text is refused. A Span means it passes, and the Span's
 * length gives how many bytes of that value lie beyond the limit, 0 when none do. The tests check
 * three things: everything StateBlock::write produces passes; malformed or costly documents are
 * refused; and an over-long value is reported as a span rather than refused.
 */
#include "processor/StateBlock.h"
#include "processor/XmlSafetyCheck.h"

#include "helpers/StateBlocks.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::repeated;
    using testing_helpers::xmlDeclaration;

    /** Checks a text as a state block's is checked. */
    std::optional<XmlSafetyCheck::Span> check (const std::string& text)
    {
        // The attribute name and character limit given here are the ones whose overflow run()
        // reports as a span instead of refusing.
        return XmlSafetyCheck (text.data(), text.size(), "lastFreqInput", StateBlock::maxFreqInputLength).run();
    }

    bool passes (const std::string& text)
    {
        // A text passes whenever a span comes back, whether or not anything is left out.
        return check (text).has_value();
    }
}

//==============================================================================
TEST (XmlSafetyCheck, PassesEveryTextAStateBlockIsWrittenWith)
{
    // The texts stress what writing must escape: markup characters, control characters, multi-byte
    // UTF-8, 1000 characters of "<&" (500 repeats of two) and a lone surrogate code point between
    // '4' and '0'.
    const juce::String texts[] = { "", "440", "a\"b&c<d>e'", "\x01\x1f\x7f ^`", juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5\xef\xbf\xbd"),
                                   juce::String::repeatedString ("<&", 500), testing_helpers::fromCodePoints ({ '4', 0xd800, '0' }) };

    for (const auto& text : texts)
    {
        juce::MemoryBlock block;
        // The key is irrelevant here; only the escaped text matters.
        StateBlock::write ({ 4, text }, block);
        // A block is a 4-byte magic, a 4-byte length, the text and a closing zero, so the XML
        // starts 8 bytes in.
        const auto* xml = static_cast<const char*> (block.getData()) + 8;
        // 9 framing bytes come off the size (8 before and the trailing zero), so the check sees
        // exactly the XML text.
        EXPECT_TRUE (passes ({ xml, block.getSize() - 9 })) << text;
    }
}

TEST (XmlSafetyCheck, MalformedTextsAreRefused)
{
    // Each refused case below is this passing document or a close variant with one flaw added.
    const auto valid = xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="315"/>)";
    // ASSERT stops the test here, because if the baseline fails, every refusal below would prove
    // nothing.
    ASSERT_TRUE (passes (valid));

    const struct { const char* name; std::string text; } cases[] = {
        // JUCE's parser reads past the end of truncated UTF-8 sequences.
        { "truncated UTF-8", xmlDeclaration + "<QVRState selectedKey=\"5\" lastFreqInput=\"\xf0\xbc\xf0\xbc\xcd\"/>" },
        { "truncated UTF-8 at the end", "\xf0\xbc\xf0\xbc\xcd" },
        { "overlong UTF-8", xmlDeclaration + "<QVRState selectedKey=\"5\" lastFreqInput=\"\xc0\xaf\"/>" },
        { "UTF-16 surrogate", xmlDeclaration + "<QVRState selectedKey=\"5\" lastFreqInput=\"\xed\xa0\x80\"/>" },
        // ... and past the end of a character reference that the text cuts off.
        { "hexadecimal reference cut off", "<V>text \"0e&#x" },
        { "reference without a semicolon", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="&#65"/>)" },
        { "unknown entity", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="&nbsp;"/>)" },
        { "reference to code point 0", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="&#0;"/>)" },
        { "reference beyond Unicode", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="&#x110000;"/>)" },
        { "reference to a surrogate", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="&#55296;"/>)" },
        { "bare ampersand", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="a & b"/>)" },
        // JUCE's parser takes a start tag cut off by the end of the text for a whole document.
        { "start tag cut off", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="315")" },
        { "start tag cut off after the name", xmlDeclaration + "<QVRState" },
        { "start tag cut off inside its end", xmlDeclaration + R"(<QVRState selectedKey="5"/)" },
        { "unclosed element", xmlDeclaration + R"(<QVRState selectedKey="5">)" },
        { "unclosed child", xmlDeclaration + R"(<QVRState selectedKey="5"><a></QVRState>)" },
        { "end tag of another element", xmlDeclaration + R"(<QVRState selectedKey="5"><a></b></QVRState>)" },
        { "text after the element", valid + "garbage" },
        { "second element after the first", valid + "<QVRState/>" },
        { "text before the element", xmlDeclaration + "x" + R"(<QVRState selectedKey="5"/>)" },
        { "only a xmlDeclaration", xmlDeclaration },
        // ... and drops every attribute from the one that is not quoted on.
        { "value without quotes", xmlDeclaration + R"(<QVRState lastFreqInput="315" selectedKey=5/>)" },
        { "attributes without space between them", xmlDeclaration + R"(<QVRState selectedKey="5"lastFreqInput="315"/>)" },
        { "attribute given twice", xmlDeclaration + R"(<QVRState selectedKey="5" selectedKey="6"/>)" },
        { "less-than sign in a value", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="<a>"/>)" },
        { "space before the tag name", xmlDeclaration + R"(< QVRState selectedKey="5"/>)" },
        // ... and misreads a hexadecimal reference with more than eight digits.
        { "long hexadecimal reference", xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="&#x000000041;"/>)" },
        { "comment never closed before the element", xmlDeclaration + "<!-- " + valid },
        { "comment never closed in the element", R"(<QVRState selectedKey="5"><!-- </QVRState>)" },
        { "comment in a start tag", R"(<QVRState <!-- c --> selectedKey="5"/>)" },
        { "broken UTF-8 in a comment", "<!-- \xc3 -->" + valid },
        { "instruction never closed", R"(<?app <QVRState selectedKey="5"/>)" },
        { "CDATA section never closed", R"(<QVRState selectedKey="5"><![CDATA[ x</QVRState>)" },
        { "CDATA section outside the element", "<![CDATA[x]]>" + valid },
        { "document type never closed", "<!DOCTYPE a [<!ENTITY x 'y'>" + valid },
        { "document type after the element", valid + "<!DOCTYPE a>" },
        { "two document types", "<!DOCTYPE a><!DOCTYPE b>" + valid },

    };

    // The case name is streamed with each failure so that the failing case can be identified.
    for (const auto& c : cases)
        EXPECT_FALSE (passes (c.text)) << c.name;
}

// These texts are well-formed enough to parse, but parsing them would cost too much time or
// memory, or would never end.
TEST (XmlSafetyCheck, WhatParsingWouldCostTooMuchForIsRefused)
{
    std::string attributes;

    // This builds names a0 to a99999, each with an empty value: 10·6 + 90·7 + 900·8 + 9000·9 +
    // 90000·10 = 988890 bytes.
    for (int i = 0; i < 100000; ++i)
        attributes += " a" + std::to_string (i) + "=\"\"";

    // The start tag is left open, so each case can append more attributes, "/>" or content.
    const std::string element = R"(<QVRState selectedKey="5" lastFreqInput="315")";

    const struct { const char* name; std::string text; } cases[] = {
        { "many distinct attribute names", xmlDeclaration + element + attributes + "/>" },
        { "a million references in another attribute", xmlDeclaration + element + " note=\"" + repeated ("&amp;", 1000000) + "\"/>" },
        { "a long key", xmlDeclaration + R"(<QVRState selectedKey=")" + std::string (100000, '0') + "5\"/>" },
        { "long text between the tags", xmlDeclaration + element + ">" + std::string (100000, 'x') + "</QVRState>" },
        { "a long text in a child", xmlDeclaration + element + "><a lastFreqInput=\"" + std::string (100000, 'x') + "\"/></QVRState>" },
        { "a long comment", xmlDeclaration + "<!--" + std::string (100000, 'x') + "-->" + element + "/>" },
        // JUCE's parser never finishes where text follows a processing instruction in an element...
        { "text after an instruction in the element", "<QVRState><?a?>x</QVRState>" },
        { "text after an instruction and comments", element + "><!-- a --><?a?> <!-- b --> x</QVRState>" },
        // ... and expands an entity the document declares into itself without end.
        { "a declared entity", R"(<!DOCTYPE a [<!ENTITY e "&e;">]><QVRState selectedKey="5" lastFreqInput="&e;"/>)" },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (passes (c.text)) << c.name;
}

TEST (XmlSafetyCheck, TheLongValueBeyondItsLimitIsLeftOut)
{
    // These two bytes form one character, which lets the test show that the limit counts
    // characters, not bytes.
    const auto eAcute = std::string ("\xc3\xa9");
    const auto limit = StateBlock::maxFreqInputLength;
    // This is exactly as many characters as the limit allows.
    const auto atLimit = std::string ((size_t) limit, '4');
    // The prefix ends at the value's opening quote, so its size is the byte offset where the value
    // starts.
    const auto prefix = std::string (R"(<QVRState selectedKey="5" lastFreqInput=")");

    // What is left out starts after the limit's last character and ends before the quote.
    const struct { const char* name; std::string value; size_t keptBytes, leftOutBytes; } cases[] = {
        { "within the limit", atLimit, (size_t) limit, 0 },
        { "one character over", atLimit + "5", (size_t) limit, 1 },
        { "references count as one character", repeated ("&amp;", limit + 2), (size_t) limit * 5, 10 },
        { "a two-byte character counts as one", repeated (eAcute, limit + 3), (size_t) limit * 2, 6 },
        { "a megabyte over", atLimit + std::string (1 << 20, 'x'), (size_t) limit, (size_t) 1 << 20 },
    };

    for (const auto& c : cases)
    {
        // The value is closed and the root element ends, so only the value's length varies.
        const auto result = check (prefix + c.value + "\"/>");
        ASSERT_TRUE (result.has_value()) << c.name;
        // For example, with limit + 2 references of "&amp;" the first limit references are kept
        // (limit·5 bytes) and the last 2 are left out (10 bytes); with limit + 3 two-byte
        // characters, 3·2 = 6 bytes are left out.
        EXPECT_EQ (result->length, c.leftOutBytes) << c.name;

        if (c.leftOutBytes > 0)
        {
            // The start is checked only when something is left out, because an empty span's start
            // is not pinned down.
            EXPECT_EQ (result->start, prefix.size() + c.keptBytes) << c.name;
        }
    }

    // Only the root's value may run long, and what runs long must still be well-formed.
    EXPECT_FALSE (passes (R"(<QVRState><a lastFreqInput=")" + std::string (1 << 20, 'x') + "\"/></QVRState>"));
    // The text past the limit is still checked: an unknown entity after the kept characters
    // refuses the whole text.
    EXPECT_FALSE (passes (prefix + atLimit + "&nbsp;\"/>"));
    // A lone lead byte just before the quote is truncated UTF-8 in the left-out part, so the text
    // is refused.
    EXPECT_FALSE (passes (prefix + atLimit + "\xc3\"/>"));
}

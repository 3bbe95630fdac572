/*
 * Tests for the state block the processor saves and loads. StateBlock::write turns a key and a
 * text into a block holding XML, and StateBlock::read or setStateInformation parses such a block
 * back. Loading goes through a processor seeded with key 2 and text "keep", so a refused block
 * shows as those values surviving, while an accepted block with a missing attribute shows the
 * defaults -1 and empty text. The cases cover exact bytes and escaping on the writing side, and on
 * the reading side the XML shapes that are tolerated, malformed blocks, the nesting limit, text
 * cut to maxFreqInputLength, key parsing and invalid Unicode.
 */
#include "processor/PluginProcessor.h"
#include "processor/StateBlock.h"
#include "processor/XmlSafetyCheck.h"

#include "helpers/StateBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>

namespace
{
    // Copies the bytes out so blocks can be compared byte for byte with EXPECT_EQ.
    std::vector<unsigned char> bytesOf (const juce::MemoryBlock& block)
    {
        const auto* data = static_cast<const unsigned char*> (block.getData());
        return { data, data + block.getSize() };
    }

    using testing_helpers::blockAround;
    using testing_helpers::fromCodePoints;
    using testing_helpers::repeated;
    using testing_helpers::xmlDeclaration;

    // The two values a load leaves in the processor.
    struct LoadedState
    {
        int key;
        juce::String text;
    };

    /** Loads a block into a processor that holds key 2 and the text "keep". */
    LoadedState loadInto (const void* data, int size)
    {
        TonalithAudioProcessor processor;
        processor.selectedKey = 2;
        processor.lastFreqInput.set ("keep");
        // A block that setStateInformation refuses leaves the seeded values in place.
        processor.setStateInformation (data, size);
        return { processor.selectedKey.load(), processor.lastFreqInput.get() };
    }

    LoadedState load (const juce::MemoryBlock& block)
    {
        return loadInto (block.getData(), (int) block.getSize());
    }

    /** Runs a function on a thread with the 1 MB stack that some hosts give the thread
        that loads a project.
    */
    void runOnSmallStack (std::function<void()> function)
    {
        struct SmallStackThread final : public juce::Thread
        {
            // 1 << 20 bytes is the 1 MB stack size handed to juce::Thread.
            explicit SmallStackThread (std::function<void()> f) : juce::Thread ("small stack", 1 << 20), function (std::move (f)) {}
            void run() override { function(); }
            std::function<void()> function;
        };

        SmallStackThread thread (std::move (function));
        ASSERT_TRUE (thread.startThread());
        // A timeout of -1 waits without limit, so the function, which captures locals by
        // reference, has finished before they go out of scope.
        thread.waitForThreadToExit (-1);
    }

    // The longest text a load keeps; longer texts are cut to this many characters.
    const auto maxLength = StateBlock::maxFreqInputLength;
}

//==============================================================================
TEST (StateBlockWriting, AFreshProcessorWritesTheReferenceBlock)
{
    const std::vector<unsigned char> expected = {
        0x56, 0x43, 0x32, 0x21, 0x54, 0x00, 0x00, 0x00, 0x3c, 0x3f, 0x78, 0x6d, 0x6c, 0x20, 0x76, 0x65,
        0x72, 0x73, 0x69, 0x6f, 0x6e, 0x3d, 0x22, 0x31, 0x2e, 0x30, 0x22, 0x20, 0x65, 0x6e, 0x63, 0x6f,
        0x64, 0x69, 0x6e, 0x67, 0x3d, 0x22, 0x55, 0x54, 0x46, 0x2d, 0x38, 0x22, 0x3f, 0x3e, 0x20, 0x3c,
        0x51, 0x56, 0x52, 0x53, 0x74, 0x61, 0x74, 0x65, 0x20, 0x73, 0x65, 0x6c, 0x65, 0x63, 0x74, 0x65,
        0x64, 0x4b, 0x65, 0x79, 0x3d, 0x22, 0x2d, 0x31, 0x22, 0x20, 0x6c, 0x61, 0x73, 0x74, 0x46, 0x72,
        0x65, 0x71, 0x49, 0x6e, 0x70, 0x75, 0x74, 0x3d, 0x22, 0x22, 0x2f, 0x3e, 0x00,
    };

    TonalithAudioProcessor processor;
    // Starts with 47 bytes, more than will be written, so any of them left behind would break the
    // byte comparison: writing must replace the content, not overwrite its start.
    juce::MemoryBlock block ("previous content that is longer than the block", 47);
    processor.getStateInformation (block);

    EXPECT_EQ (bytesOf (block), expected);
    // A fresh processor saves key -1 and empty text, and loading gives them back.
    EXPECT_EQ (load (block).key, -1);
    EXPECT_EQ (load (block).text, "");
}

TEST (StateBlockWriting, TextIsEscapedAsTheFormatSays)
{
    // Quotes and markup characters become named entities, while caret, backtick, non-ASCII letters
    // and line breaks become numeric references; line breaks need this because XML readers turn a
    // raw line break in an attribute value into a space.
    const struct { juce::String text; std::string written; } cases[] = {
        { "2.5k", "2.5k" },
        { "a\"b&c<d>e", "a&quot;b&amp;c&lt;d&gt;e" },
        { "x^y`z", "x&#94;y&#96;z" },
        { juce::String::fromUTF8 ("caf\xc3\xa9"), "caf&#233;" },
        { "line\nbreak\r", "line&#10;break&#13;" },
    };

    for (const auto& c : cases)
    {
        // blockSavedBy saves through a processor, and the result has to match the expected XML
        // wrapped by blockAround byte for byte.
        const auto block = testing_helpers::blockSavedBy (9, c.text);
        const auto expectedText = xmlDeclaration + "<QVRState selectedKey=\"9\" lastFreqInput=\"" + c.written + "\"/>";
        EXPECT_EQ (bytesOf (block), bytesOf (blockAround (expectedText))) << c.written;
    }
}

TEST (StateBlockWriting, KeyNineWithTwoPointFiveKHasALengthOf87)
{
    const auto block = testing_helpers::blockSavedBy (9, "2.5k");

    // For this state the block is 96 bytes and its byte at offset 4 holds 87.
    ASSERT_EQ (block.getSize(), 96u);
    EXPECT_EQ (bytesOf (block)[4], 87);
}

//==============================================================================
TEST (StateBlockReading, WrittenStatesComeBackUnchanged)
{
    // The two longest texts are cut to exactly maxLength characters, so nothing is trimmed on load
    // and the round trip must be exact; the last mixes references, a four-byte UTF-8 character and
    // a control character at that length.
    const struct { int key; juce::String text; } cases[] = {
        { -1, "" },
        { 0, "315" },
        { 9, "2.5k" },
        { 11, "a\"b&c<d>e ^`\t" },
        { 6, juce::String::fromUTF8 ("\xe2\x99\xaf 440 Hz \xf0\x9f\x8e\xb5 caf\xc3\xa9") },
        { 3, juce::String::repeatedString ("29834 ", 2000).substring (0, maxLength) },
        { 8, juce::String::repeatedString (juce::String::fromUTF8 ("&\"<>\xc3\xa9\xf0\x9f\x8e\xb5\x01"), maxLength).substring (0, maxLength) },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (testing_helpers::blockSavedBy (c.key, c.text));
        EXPECT_EQ (loaded.key, c.key);
        EXPECT_EQ (loaded.text, c.text);
    }
}

TEST (StateBlockReading, ElementsAndAttributesAreReadAsTheFormatSays)
{
    // The root tag matches in any case, but attribute names do not: SelectedKey counts as missing
    // and reads as -1. Keys outside -1..11 become -1, and references are decoded, even the
    // upper-case APOS entity and the control character &#1;.
    const struct { const char* name; std::string element; int key; juce::String text; } cases[] = {
        { "lower-case tag", R"(<qvrstate selectedKey="4" lastFreqInput="x"/>)", 4, "x" },
        { "attribute name in other case", R"(<QVRState SelectedKey="4" lastFreqInput="x"/>)", -1, "x" },
        { "no attributes", R"(<QVRState/>)", -1, "" },
        { "empty key", R"(<QVRState selectedKey="" lastFreqInput="x"/>)", 0, "x" },
        { "letters for a key", R"(<QVRState selectedKey="abc" lastFreqInput="x"/>)", 0, "x" },
        { "space before the key", R"(<QVRState selectedKey=" 7" lastFreqInput="x"/>)", 7, "x" },
        { "plus sign", R"(<QVRState selectedKey="+7" lastFreqInput="x"/>)", 7, "x" },
        { "fraction", R"(<QVRState selectedKey="3.9" lastFreqInput="x"/>)", 3, "x" },
        { "key above 11", R"(<QVRState selectedKey="12" lastFreqInput="x"/>)", -1, "x" },
        { "key below -1", R"(<QVRState selectedKey="-2" lastFreqInput="x"/>)", -1, "x" },
        { "huge key", R"(<QVRState selectedKey="99999999999999999999" lastFreqInput="x"/>)", -1, "x" },
        { "character references", R"(<QVRState selectedKey="1" lastFreqInput="&#233;&amp;&#x41;&APOS;&#1;"/>)", 1, juce::String::fromUTF8 ("\xc3\xa9&A'\x01") },
        { "raw UTF-8", "<QVRState selectedKey=\"1\" lastFreqInput=\"\xc3\xa9\"/>", 1, juce::String::fromUTF8 ("\xc3\xa9") },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (blockAround (xmlDeclaration + c.element));
        EXPECT_EQ (loaded.key, c.key) << c.name;
        EXPECT_EQ (loaded.text, c.text) << c.name;
    }
}

TEST (StateBlockReading, EveryWellFormedShapeLoadsTheKeyAndText)
{
    const std::string element = R"(<QVRState selectedKey="4" lastFreqInput="315"/>)";
    const std::string open = R"(<QVRState selectedKey="4" lastFreqInput="315">)";
    const std::string close = "</QVRState>";

    // Every shape here is well-formed XML. White space anywhere, single quotes, comments,
    // processing instructions, CDATA, a document type, and unknown children or attributes must all
    // be passed over to reach the same key and text.
    const struct { const char* name; std::string text; } cases[] = {
        { "no declaration", element },
        { "white space wherever it may be", "\n\t" + xmlDeclaration + "\r\n<QVRState\n\tselectedKey = '4'\r\n lastFreqInput=\"315\" \n/>\n\t" },
        { "comment before the root", xmlDeclaration + "<!-- saved by hand -->\n" + element },
        { "comment with markup before the root", "<!-- <QVRState selectedKey=\"9\"/> & -- -->" + element },
        { "comment inside the root", xmlDeclaration + open + "<!-- a note -->" + close },
        { "comment inside text in the root", open + "a<!-- < & -->b" + close },
        { "comment after the root", element + "<!-- end -->\n" },
        { "processing instruction before the root", xmlDeclaration + "<?app hint?>" + element },
        { "processing instructions around the root", "<?app hint?>" + element + "<?app end?>" },
        { "processing instruction before a child", open + "<?app hint?> <!-- c --> <a/>text" + close },
        { "processing instruction before the end tag", open + "text<?app hint?>\n" + close },
        { "CDATA section", open + "<![CDATA[<not> & markup]]>" + close },
        { "document type", "<!DOCTYPE QVRState [<!ELEMENT QVRState EMPTY>]>" + element },
        { "document type between comments", xmlDeclaration + "<!-- a --><!DOCTYPE QVRState SYSTEM \"state.dtd\"><!-- b -->" + element },
        { "unknown children and text", open + R"(<extra version="2"><more/></extra>text)" + close },
        { "unknown attributes", R"(<QVRState version="2" selectedKey="4" theme='dark' lastFreqInput="315" x-new="1"/>)" },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (blockAround (c.text));
        EXPECT_EQ (loaded.key, 4) << c.name;
        EXPECT_EQ (loaded.text, "315") << c.name;
    }
}

TEST (StateBlockReading, ALengthFieldBeyondTheDataIsCutAtTheEnd)
{
    // The second argument sets the length field, and 100000 points far beyond the data; reading
    // uses only what is there.
    auto block = blockAround (xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="315"/>)", 100000);
    const auto loaded = load (block);
    EXPECT_EQ (loaded.key, 5);
    EXPECT_EQ (loaded.text, "315");
}

TEST (StateBlockReading, BlocksOfAnotherShapeChangeNothing)
{
    const auto valid = xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="315"/>)";

    auto swappedMagic = blockAround (valid);
    // Reversing the first four bytes puts the magic in the other byte order.
    std::reverse (static_cast<char*> (swappedMagic.getData()), static_cast<char*> (swappedMagic.getData()) + 4);

    // Each block is refused as a whole, so the seeded key 2 and text "keep" stay; valid.size() - 2
    // leaves the element's closing "/>" outside the length.
    const struct { const char* name; juce::MemoryBlock block; } cases[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", juce::MemoryBlock (blockAround (valid).getData(), 8) },
        { "magic in the other byte order", swappedMagic },
        { "length of zero", blockAround (valid, 0) },
        { "length with the top bit set", blockAround (valid, (juce::int32) 0x80000010) },
        { "not XML", blockAround ("this is not xml at all") },
        { "another root element", blockAround (xmlDeclaration + R"(<OtherState selectedKey="5" lastFreqInput="315"/>)") },
        { "zero byte before the element", blockAround (xmlDeclaration + std::string (1, '\0') + R"(<QVRState selectedKey="5"/>)") },
        { "length field that cuts the start tag", blockAround (valid, (juce::int32) valid.size() - 2) },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (c.block);
        EXPECT_EQ (loaded.key, 2) << c.name;
        EXPECT_EQ (loaded.text, "keep") << c.name;
    }

    // A null pointer with a nonzero size is refused too.
    const auto nothing = loadInto (nullptr, 100);
    EXPECT_EQ (nothing.key, 2);
}

TEST (StateBlockReading, DeepNestingIsRefusedRatherThanRecursedInto)
{
    // JUCE's parser opens an element at every '<' that starts no end tag, whatever follows.
    const struct { const char* tag; int depth; } cases[] = {
        { "<a>", 200000 }, { "<1>", 30000 }, { "< a>", 30000 }, { "<-a>", 30000 }, { "<.a>", 30000 },
        { "<\xc3\xa9>", 30000 }, { "<1>", 4000 },
    };

    for (const auto& c : cases)
    {
        const auto block = blockAround (xmlDeclaration + "<QVRState selectedKey=\"5\">" + repeated (c.tag, c.depth));
        // Starts true, so the check fails if the read never ran.
        auto accepted = true;
        // Run on the small stack, so recursing into the nesting would show as a crash rather than
        // a pass; read returns an empty optional when it refuses.
        runOnSmallStack ([&] { accepted = StateBlock::read (block.getData(), (int) block.getSize()).has_value(); });
        EXPECT_FALSE (accepted) << c.tag << " x " << c.depth;
    }
}

TEST (StateBlockReading, ChildElementsLoadUpToTheLimit)
{
    // nested(n) builds n elements in all, the root included, with text and a reference at the
    // innermost level.
    const auto nested = [] (int depth)
    {
        return blockAround (xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="315">)" + repeated ("<a>", depth - 1)
                          + "text &amp; more" + repeated ("</a>", depth - 1) + "</QVRState>");
    };

    const struct { const char* name; juce::MemoryBlock block; int key; } cases[] = {
        { "children, text and end tags", blockAround (xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="315"> <a x='1'><b/></a >text</QVRState >)"), 5 },
        { "nested to the limit", nested (XmlSafetyCheck::maxElements), 5 },
        { "nested beyond the limit", nested (XmlSafetyCheck::maxElements + 1), 2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (load (c.block).key, c.key) << c.name;
}

TEST (StateBlockReading, OverLongTextsAreCutAndTheKeyKept)
{
    const auto written = [] (const juce::String& text)
    {
        juce::MemoryBlock block;
        StateBlock::write ({ 7, text }, block);
        return block;
    };

    const auto eAcute = juce::String::fromUTF8 ("\xc3\xa9");
    const auto note = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5");

    // Cutting counts decoded characters, not bytes: "&" written as "&amp;" takes five bytes and a
    // raw note four, yet each counts once, so 300 pairs of é and & keep maxLength / 2 pairs.
    const struct { const char* name; juce::MemoryBlock block; juce::String text; } cases[] = {
        { "one character over", written (juce::String::repeatedString ("4", maxLength + 1)), juce::String::repeatedString ("4", maxLength) },
        { "references", written (juce::String::repeatedString (eAcute + "&", 300)), juce::String::repeatedString (eAcute + "&", maxLength / 2) },
        { "a million ampersands the plug-in saved", written (juce::String::repeatedString ("&", 1000000)), juce::String::repeatedString ("&", maxLength) },
        { "raw UTF-8", blockAround (xmlDeclaration + "<QVRState selectedKey=\"7\" lastFreqInput='" + repeated ("\xf0\x9f\x8e\xb5", 1000) + "'/>"),
          juce::String::repeatedString (note, maxLength) },
        { "a million references by hand", blockAround (xmlDeclaration + R"(<QVRState selectedKey="7" lastFreqInput=")" + repeated ("&amp;", 1000000) + "\"/>"),
          juce::String::repeatedString ("&", maxLength) },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (c.block);
        EXPECT_EQ (loaded.key, 7) << c.name;
        EXPECT_EQ (loaded.text, c.text) << c.name;
    }
}

TEST (StateBlockReading, KeysAreReadAsAtoiReadsThemAndKeptToKeyIndices)
{
    // Keys parse as atoi does. Leading white space and a plus sign are skipped, a fraction or
    // trailing letters end the number, and "- 7" or no digits give 0. 4294967301 is 2^32 + 5 and
    // -4294967291 is -2^32 + 5, so wrapping would give key 5; clamped to the int range, both fall
    // outside -1..11 and read as -1.
    const struct { const char* value; int key; } cases[] = {
        { "7", 7 }, { "-1", -1 }, { " \t7", 7 }, { "+7", 7 }, { "3.9", 3 }, { "", 0 }, { "abc", 0 },
        { "- 7", 0 }, { "11abc", 11 }, { "12", -1 }, { "-2", -1 }, { "2147483647", -1 }, { "-2147483648", -1 },
        // Beyond the range of int: read as the nearest int, so never as a key that wrapped round.
        { "4294967301", -1 }, { "-4294967291", -1 }, { "99999999999999999999", -1 }, { "-99999999999", -1 },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (blockAround (xmlDeclaration + "<QVRState selectedKey=\"" + c.value + "\" lastFreqInput=\"x\"/>"));
        EXPECT_EQ (loaded.key, c.key) << c.value;
        EXPECT_EQ (loaded.text, "x") << c.value;
    }
}

//==============================================================================
TEST (StateBlockWriting, BrokenSequencesAreSavedAsReplacementCharacters)
{
    // A paste decoded from broken UTF-8 leaves such sequences in a string; JUCE would write
    // what it reads from them as references no reader takes, or stop writing at them.
    const auto bytes = [] (const char* text) { return juce::String::fromUTF8 (text, (int) std::strlen (text)); };

    // Surrogate code points, code points above 0x10FFFF and broken UTF-8 sequences each load back
    // as a single U+FFFD. The two halves of a pair stored as separate code points give two, while
    // 0x10FFFF itself survives.
    const struct { const char* name; juce::String text; std::vector<juce::juce_wchar> loaded; } cases[] = {
        { "lone high surrogate", fromCodePoints ({ '4', 0xd800, '0' }), { '4', 0xfffd, '0' } },
        { "lone low surrogate at the end", fromCodePoints ({ '4', '4', 0xdfff }), { '4', '4', 0xfffd } },
        { "surrogate pair", fromCodePoints ({ 0xd83c, 0xdfb5 }), { 0xfffd, 0xfffd } },
        { "beyond Unicode", fromCodePoints ({ 0x110000, 'k' }), { 0xfffd, 'k' } },
        { "highest code point", fromCodePoints ({ 0x10ffff }), { 0x10ffff } },
        { "stray continuation bytes", bytes ("4\x85\xa6" "0"), { '4', 0xfffd, '0' } },
        { "a byte JUCE reads as the end", bytes ("4\x80" "0"), { '4', 0xfffd, '0' } },
        { "sequence cut short", bytes ("4\xf0\x9f" "0"), { '4', 0xfffd, '0' } },
        { "overlong sequence", bytes ("4\xc0\xaf"), { '4', 0xfffd } },
    };

    for (const auto& c : cases)
    {
        const auto loaded = load (testing_helpers::blockSavedBy (4, c.text));
        EXPECT_EQ (loaded.key, 4) << c.name;
        EXPECT_EQ (loaded.text, fromCodePoints (c.loaded)) << c.name;
    }
}

TEST (StateBlockWriting, RandomTextsWithinTheLimitLoadBack)
{
    // A fixed seed draws the same texts on every run, so a failing index reproduces.
    juce::Random random (20260);

    // Mostly the characters the escaping treats specially, and every kind of code point.
    const auto randomCharacter = [&random]() -> juce::juce_wchar
    {
        // Characters the escaping treats specially, control characters, and code points at range
        // edges.
        static const juce::juce_wchar special[] = { '"', '&', '<', '>', '\'', '^', '`', '\t', '\n', '\r', 1, 0x7f, 0x80, 0xfffd, 0xfffe, 0xffff };

        // Five draws of equal chance: a special character, printable ASCII 0x20..0x7e, a surrogate
        // 0xD800..0xDFFF, a code point from 1 to 0xFFFF, or one from 0x10000 to 0x10FFFF.
        switch (random.nextInt (5))
        {
            case 0:  return special[random.nextInt ((int) std::size (special))];
            case 1:  return 0x20 + random.nextInt (0x5f);
            case 2:  return 0xd800 + random.nextInt (0x800);
            case 3:  return 1 + random.nextInt (0xffff);
            default: return 0x10000 + random.nextInt (0x100000);
        }
    };

    for (int i = 0; i < 2000; ++i)
    {
        std::vector<juce::juce_wchar> text, expected;

        // Lengths from 0 to maxLength inclusive, so no text is cut on load.
        for (int n = random.nextInt (maxLength + 1); --n >= 0;)
        {
            const auto c = randomCharacter();
            text.push_back (c);
            // Surrogates are written as U+FFFD, as the test above shows, so the expectation
            // replaces them too.
            expected.push_back (c >= 0xd800 && c <= 0xdfff ? 0xfffd : c);
        }

        // Keys from -1 to 11, the whole range a load keeps.
        const auto key = random.nextInt (13) - 1;
        juce::MemoryBlock block;
        StateBlock::write ({ key, fromCodePoints (text) }, block);
        const auto loaded = StateBlock::read (block.getData(), (int) block.getSize());

        // ASSERT ends the test at the first refused block, before loaded is dereferenced.
        ASSERT_TRUE (loaded.has_value()) << i;
        EXPECT_EQ (loaded->selectedKey, key) << i;
        EXPECT_EQ (loaded->lastFreqInput, fromCodePoints (expected)) << i;
    }
}

/*
 * Times StateBlock::read on blocks that are costly to parse, each built by a generator from XML
 * text grown to the byte count in the benchmark's argument and wrapped by blockAround. The
 * loadBlock template takes a generator as a template argument, builds its block once before
 * timing, then reads it repeatedly and reports throughput and whether the read returned contents.
 * loadOrdinaryBlock times a small block from StateBlock::write as the baseline.
 */
#include "processor/StateBlock.h"
#include "helpers/StateBlocks.h"

#include <benchmark/benchmark.h>

#include <string>

// Loading the worst state blocks we can build, each filled up to the size in the argument
// (1 MB, and 64 MB, the most the CLAP layer accepts from a host's stream). Whatever the
// block, a load must end in well under a second; the ordinary block is the floor.
namespace
{
    using testing_helpers::blockAround;
    using testing_helpers::xmlDeclaration;

    /** The text repeated until it is at least this many bytes long. */
    std::string repeatUpTo (const std::string& text, size_t bytes)
    {
        // Rounds the copy count up so the result is never shorter than asked: "&amp;" (5 bytes)
        // for 1048576 bytes gives (1048576 + 4) / 5 = 209716 copies, 1048580 bytes.
        return testing_helpers::repeated (text, (int) ((bytes + text.size() - 1) / text.size()));
    }

    juce::MemoryBlock referencesInTheText (size_t bytes)
    {
        // Every reference sits in lastFreqInput itself, so each must be resolved in the attribute
        // the loader reads.
        return blockAround (xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput=")" + repeatUpTo ("&amp;", bytes) + "\"/>");
    }

    juce::MemoryBlock referencesInAnotherAttribute (size_t bytes)
    {
        // The same references in an attribute other than lastFreqInput, which holds an ordinary
        // value here.
        return blockAround (xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput="440" note=")" + repeatUpTo ("&amp;", bytes) + "\"/>");
    }

    juce::MemoryBlock distinctAttributeNames (size_t bytes)
    {
        std::string attributes;
        attributes.reserve (bytes + 32);

        // Adds a0, a1, a2 and so on until the text reaches the size, so no attribute name repeats
        // and the last one may overshoot by a few bytes.
        for (int i = 0; attributes.size() < bytes; ++i)
            attributes += " a" + std::to_string (i) + "=\"\"";

        return blockAround (xmlDeclaration + R"(<QVRState selectedKey="5")" + attributes + "/>");
    }

    juce::MemoryBlock deepNesting (size_t bytes)
    {
        // Opens the same tag again and again with no closing tag, so the nesting depth grows with
        // the size.
        return blockAround (xmlDeclaration + R"(<QVRState selectedKey="5">)" + repeatUpTo ("<1>", bytes));
    }

    juce::MemoryBlock plainText (size_t bytes)
    {
        return blockAround (xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput=")" + std::string (bytes, '4') + "\"/>");
    }

    juce::MemoryBlock longComment (size_t bytes)
    {
        return blockAround (xmlDeclaration + "<!--" + std::string (bytes, 'x') + R"(--><QVRState selectedKey="5"/>)");
    }

    juce::MemoryBlock longDocumentType (size_t bytes)
    {
        // Starts with the document type instead of xmlDeclaration, its internal subset filled with
        // repeated element declarations.
        return blockAround ("<!DOCTYPE QVRState [" + repeatUpTo ("<!ELEMENT a ANY>", bytes) + R"(]><QVRState selectedKey="5"/>)");
    }

    // What the plug-in itself saves for a text of ampersands: each is written as &amp;.
    juce::MemoryBlock savedAmpersands (size_t bytes)
    {
        juce::MemoryBlock block;
        // Saves bytes / 5 ampersands, each written as five bytes: for 1 MB, 209715 of them give
        // 1048575 bytes of escaped text.
        StateBlock::write ({ 5, juce::String::repeatedString ("&", (int) (bytes / 5)) }, block);
        return block;
    }

    template <juce::MemoryBlock (*makeBlock) (size_t)>
    void loadBlock (benchmark::State& state)
    {
        // Built before the loop so that only the reading is timed.
        const auto block = makeBlock ((size_t) state.range (0));
        auto loaded = false;

        for (auto _ : state)
        {
            const auto contents = StateBlock::read (block.getData(), (int) block.getSize());
            // Holds the result of the last read: 1 if the block loaded, 0 if it was refused.
            loaded = contents.has_value();
            benchmark::DoNotOptimize (contents);
        }

        // Throughput is per byte of the whole block, wrapper included.
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
        state.counters["loaded"] = loaded ? 1.0 : 0.0;
    }

    void loadOrdinaryBlock (benchmark::State& state)
    {
        juce::MemoryBlock block;
        StateBlock::write ({ 9, "2.5k" }, block);

        for (auto _ : state)
            benchmark::DoNotOptimize (StateBlock::read (block.getData(), (int) block.getSize()));
    }

    constexpr int64_t oneMegabyte = 1 << 20;
    constexpr int64_t largestBlock = 64 << 20;
}

BENCHMARK (loadOrdinaryBlock)->Unit (benchmark::kMicrosecond);
// Name replaces the template instantiation in the report; each case runs at 1048576 and 67108864
// bytes.
BENCHMARK (loadBlock<referencesInTheText>)->Name ("loadReferencesInTheText")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<referencesInAnotherAttribute>)->Name ("loadReferencesInAnotherAttribute")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<distinctAttributeNames>)->Name ("loadDistinctAttributeNames")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<deepNesting>)->Name ("loadDeepNesting")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<plainText>)->Name ("loadPlainText")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<longComment>)->Name ("loadLongComment")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<longDocumentType>)->Name ("loadLongDocumentType")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);
BENCHMARK (loadBlock<savedAmpersands>)->Name ("loadSavedAmpersands")->Arg (oneMegabyte)->Arg (largestBlock)->Unit (benchmark::kMillisecond);

#include "processor/PluginProcessor.h"
#include "processor/StateBlock.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Arbitrary bytes as a state block: nothing may crash, hang or read out of bounds,
// nothing cut short may load, the key must stay a key index, the text within its limit,
// and whatever loads must save and load again the same; any text, saved, loads again.
namespace
{
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    std::unique_ptr<TonalithAudioProcessor> processor;

    constexpr size_t frameBytes = 9;

    /** Writes the magic, a length field that matches the text and the closing zero
        around a text of this size that starts at offset 8.
    */
    size_t frame (std::uint8_t* data, size_t textSize)
    {
        const auto magic = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356);
        const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) textSize);
        std::memcpy (data, &magic, 4);
        std::memcpy (data + 4, &length, 4);
        data[8 + textSize] = 0;
        return textSize + frameBytes;
    }

    /** Where to insert: anywhere, or just after a quote or a '>', where values and
        the content of elements begin.
    */
    size_t insertionPoint (const std::uint8_t* text, size_t size, std::minstd_rand& random)
    {
        auto at = random() % (size + 1);

        if (random() % 2 == 0)
        {
            const auto* end = text + size;
            const auto* next = std::find_if (text + at, end, [] (std::uint8_t c) { return c == '"' || c == '\'' || c == '>'; });
            at = next == end ? at : (size_t) (next - text) + 1;
        }

        return at;
    }

    /** What to insert many times over: a piece of the text itself, one of the pieces the
        known costly blocks repeat, or attributes with names that all differ.
    */
    std::string makeRepeats (const std::uint8_t* text, size_t size, size_t room, std::minstd_rand& random)
    {
        static const char* const pieces[] = { "<a>", "<1>", "< a>", "<-a>", "<.a>", "</a>", "&amp;", "&#233;", "x", "\xc3\xa9" };

        const auto times = 1 + random() % 50000;
        std::string repeats;

        switch (random() % 3)
        {
            case 0:
            {
                const auto start = random() % size;
                const std::string piece (text + start, text + start + 1 + random() % std::min<size_t> (16, size - start));

                for (size_t i = 0; i < times && repeats.size() + piece.size() <= room; ++i)
                    repeats += piece;

                break;
            }

            case 1:
            {
                const std::string piece (pieces[random() % std::size (pieces)]);

                for (size_t i = 0; i < times && repeats.size() + piece.size() <= room; ++i)
                    repeats += piece;

                break;
            }

            default:
            {
                for (size_t i = 0; i < times; ++i)
                {
                    const auto attribute = " a" + std::to_string (i) + "=\"\"";

                    if (repeats.size() + attribute.size() > room)
                        break;

                    repeats += attribute;
                }

                break;
            }
        }

        return repeats;
    }

    /** Deep nesting, long runs of references, long texts and many attributes come from
        this; byte-wise mutations would take far too long to build them.
    */
    size_t insertRepeats (std::uint8_t* text, size_t size, size_t maxSize, std::minstd_rand& random)
    {
        if (size == 0 || size >= maxSize)
            return size;

        const auto repeats = makeRepeats (text, size, maxSize - size, random);
        const auto at = insertionPoint (text, size, random);

        std::memmove (text + at + repeats.size(), text + at, size - at);
        std::memcpy (text + at, repeats.data(), repeats.size());
        return size + repeats.size();
    }

    /** True when the text, less white space at its end, ends with '>', as every
        complete document does.
    */
    bool endsLikeADocument (const std::uint8_t* data, std::size_t size)
    {
        if (size < frameBytes)
            return false;

        const auto declared = (std::size_t) juce::ByteOrder::littleEndianInt (data + 4);
        const auto* text = data + 8;
        auto length = std::min (declared, size - 8);
        length = (std::size_t) (std::find (text, text + length, 0) - text);

        while (length > 0 && std::isspace (text[length - 1]))
            --length;

        return length > 0 && text[length - 1] == '>';
    }
}

// libFuzzer's entry points, and its own mutator for ours to call.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" size_t LLVMFuzzerCustomMutator (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
extern "C" size_t LLVMFuzzerMutate (std::uint8_t* data, size_t size, size_t maxSize);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    processor = std::make_unique<TonalithAudioProcessor>();
    return 0;
}

// Mostly mutates the XML text and frames it again, so that mutations reach the parser
// instead of the magic and length checks; now and then the raw block, frame included.
extern "C" size_t LLVMFuzzerCustomMutator (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random (seed);

    if (size < frameBytes || maxSize <= frameBytes || random() % 8 == 0)
        return LLVMFuzzerMutate (data, size, maxSize);

    auto* text = data + 8;
    const auto maxTextSize = maxSize - frameBytes;
    auto textSize = LLVMFuzzerMutate (text, size - frameBytes, maxTextSize);

    if (random() % 4 == 0)
        textSize = insertRepeats (text, textSize, maxTextSize, random);

    return frame (data, textSize);
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    processor->selectedKey = 3;
    processor->lastFreqInput.set ("keep");
    const auto accepted = processor->restoreState (data, (int) size);

    if (accepted && ! endsLikeADocument (data, size))
        std::abort();

    const auto key = processor->selectedKey.load();
    const auto text = processor->lastFreqInput.get();

    if (key < -1 || key > 11 || text.length() > StateBlock::maxFreqInputLength)
        std::abort();

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    processor->selectedKey = 3;
    processor->lastFreqInput.set ("other");
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    if (processor->selectedKey.load() != key || processor->lastFreqInput.get() != text)
        std::abort();

    // The same bytes as a pasted text, decoded however broken they are: saved, it loads.
    const std::string pasted (reinterpret_cast<const char*> (data), std::min<std::size_t> (size, 4 * StateBlock::maxFreqInputLength));
    juce::MemoryBlock block;
    StateBlock::write ({ 5, juce::String::fromUTF8 (pasted.c_str(), (int) pasted.size()) }, block);
    const auto loaded = StateBlock::read (block.getData(), (int) block.getSize());

    if (! loaded.has_value() || loaded->selectedKey != 5)
        std::abort();

    return 0;
}

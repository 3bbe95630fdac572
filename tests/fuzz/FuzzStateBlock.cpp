#include "processor/PluginProcessor.h"
#include "processor/StateBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

// Arbitrary bytes as a state block: nothing may crash, hang or read out of bounds,
// the key must stay a key index, the text within its limit, and whatever loads must
// save and load again the same.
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

    /** Inserts a short piece of the text many times over at one place: deep nesting,
        long runs of references and many attributes come from this, which byte-wise
        mutations would take far too long to build.
    */
    size_t repeatAPiece (std::uint8_t* text, size_t size, size_t maxSize, std::minstd_rand& random)
    {
        if (size == 0 || size >= maxSize)
            return size;

        const auto start = random() % size;
        const auto length = 1 + random() % std::min<size_t> (16, size - start);
        const std::vector<std::uint8_t> piece (text + start, text + start + length);
        const auto times = std::min<size_t> ((maxSize - size) / length, 1 + random() % 50000);
        const auto at = random() % (size + 1);
        const auto inserted = times * length;

        std::memmove (text + at + inserted, text + at, size - at);

        for (size_t i = 0; i < inserted; ++i)
            text[at + i] = piece[i % length];

        return size + inserted;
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
        textSize = repeatAPiece (text, textSize, maxTextSize, random);

    return frame (data, textSize);
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    processor->selectedKey = 3;
    processor->lastFreqInput.set ("keep");
    processor->setStateInformation (data, (int) size);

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

    return 0;
}

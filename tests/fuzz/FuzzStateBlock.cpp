#include "processor/PluginProcessor.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

// Arbitrary bytes as a state block: nothing may crash, hang or read out of bounds,
// the key must stay a key index, and whatever loads must save and load again the same.
namespace
{
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    std::unique_ptr<TonalithAudioProcessor> processor;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    processor = std::make_unique<TonalithAudioProcessor>();
    return 0;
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

    if (key < -1 || key > 11)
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

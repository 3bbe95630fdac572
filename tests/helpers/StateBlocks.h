#pragma once

#include "processor/PluginProcessor.h"

#include <optional>
#include <string>
#include <vector>

namespace testing_helpers
{
    /** The XML declaration every saved state starts with. */
    inline const std::string xmlDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

    /** A state block around this XML text: the magic number, the length field (the text's
        length unless another is given), the text and its terminating zero.
    */
    inline juce::MemoryBlock blockAround (const std::string& text, std::optional<juce::int32> lengthField = {})
    {
        juce::MemoryOutputStream out (8 + text.size() + 1);
        out.writeInt (0x21324356);
        out.writeInt (lengthField.value_or ((juce::int32) text.size()));
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    /** The block that a processor holding this key and text saves. */
    inline juce::MemoryBlock blockSavedBy (int key, const juce::String& text)
    {
        TonalithAudioProcessor processor;
        processor.selectedKey = key;
        processor.lastFreqInput.set (text);

        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** The text, this many times over. */
    inline std::string repeated (const std::string& text, int times)
    {
        std::string result;
        result.reserve (text.size() * (size_t) times);

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    }

    /** A string of these code points, which need not be valid: surrogates and values
        beyond U+10FFFF stay as they are.
    */
    inline juce::String fromCodePoints (std::vector<juce::juce_wchar> codePoints)
    {
        codePoints.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (codePoints.data())));
    }
}

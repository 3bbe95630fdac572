#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TonalithAudioProcessor;

//==============================================================================
/**
    The plug-in's window. For now it shows the product name on the dark
    background while the full editor is being built.
*/
class TonalithAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit TonalithAudioProcessorEditor (TonalithAudioProcessor& processorToEdit);
    ~TonalithAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    TonalithAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalithAudioProcessorEditor)
};

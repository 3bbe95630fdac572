#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

TonalithAudioProcessorEditor::TonalithAudioProcessorEditor (TonalithAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit)
{
    setSize (751, 720);
}

TonalithAudioProcessorEditor::~TonalithAudioProcessorEditor() = default;

void TonalithAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff181819));
    g.setColour (juce::Colour (0xffd4a017));
    g.setFont (juce::Font (36.0f, juce::Font::bold));
    g.drawText (audioProcessor.getName(), getLocalBounds(), juce::Justification::centred, false);
}

#include "editor/FrequencyEntry.h"

#include "editor/Fonts.h"
#include "editor/Palette.h"

FrequencyEntry::FrequencyEntry()
{
    setInterceptsMouseClicks (false, true);

    frequencyHeading.setText ("2.  TYPE YOUR FREQUENCY (Hz)", juce::dontSendNotification);
    frequencyHeading.setColour (juce::Label::textColourId, Palette::greyText());
    addAndMakeVisible (frequencyHeading);

    frequencyInput.setMultiLine (false);
    frequencyInput.setReturnKeyStartsNewLine (false);
    frequencyInput.setFont (Fonts::plain (22.0f));
    frequencyInput.setJustification (juce::Justification::left);
    frequencyInput.setTextToShowWhenEmpty ("e.g.  315  or  2.5k  or  29834", Palette::greyText().withAlpha ((juce::uint8) 0x80));
    addAndMakeVisible (frequencyInput);

    hintLabel.setColour (juce::Label::textColourId, Palette::greyText());
    addAndMakeVisible (hintLabel);

    // The button never flips itself: the editor flips the processor's flag and the
    // button together, so the two can't disagree.
    listenButton.setClickingTogglesState (false);
    addAndMakeVisible (listenButton);
}

FrequencyEntry::~FrequencyEntry() = default;

void FrequencyEntry::applyLayout (const EditorLayout& layout)
{
    const auto area = layout.frequencyHeading.getUnion (layout.frequencyInput)
                                             .getUnion (layout.hintLabel)
                                             .getUnion (layout.listenButton);
    setBounds (area);
    const auto origin = area.getPosition();

    frequencyHeading.setFont (Fonts::plain (layout.headingFontHeight()));
    frequencyHeading.setBounds (layout.frequencyHeading - origin);

    frequencyInput.setBounds (layout.frequencyInput - origin);

    // The text already in the box takes the new size too: left at its old height it
    // looks lost in a larger box, and the box scrolls it half out of sight.
    frequencyInput.applyFontToAllText (Fonts::plain (layout.boxFontHeight()));

    hintLabel.setFont (Fonts::plain (layout.labelFontHeight()));
    hintLabel.setBounds (layout.hintLabel - origin);

    listenButton.setBounds (layout.listenButton - origin);
}

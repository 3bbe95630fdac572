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
    frequencyInput.setFont (Fonts::plain (restoredTextHeight));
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
    setTypingFont (Fonts::plain (layout.boxFontHeight()));

    hintLabel.setFont (Fonts::plain (layout.labelFontHeight()));
    hintLabel.setBounds (layout.hintLabel - origin);

    listenButton.setBounds (layout.listenButton - origin);
}

void FrequencyEntry::showRestoredText (const juce::String& text)
{
    const auto typingFont = frequencyInput.getFont();
    frequencyInput.setFont (Fonts::plain (restoredTextHeight));
    frequencyInput.setText (text, false);
    setTypingFont (typingFont);
}

void FrequencyEntry::setTypingFont (const juce::Font& font)
{
    frequencyInput.setFont (font);

    // The box places its line by the height of this font, but works the place out again
    // only when it is resized or edited; left stale, text in another font is cut off.
    frequencyInput.resized();
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The editor's gold-on-dark style: rounded gradient buttons (gold when toggled
    on), captions sized by the button height, the question-mark and ankh icons on
    the buttons whose component ids are "qmark" and "donate", and translucent
    rounded text boxes. Everything else keeps JUCE's dark V4 look.
*/
class QVRLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    QVRLookAndFeel();
    ~QVRLookAndFeel() override;

    //==============================================================================
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    int getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    //==============================================================================
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVRLookAndFeel)
};

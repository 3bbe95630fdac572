#pragma once

#include "editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The second step of the window: the heading, the frequency box, the hint line
    under it and the LISTEN button beside it.

    The box and the button belong to the editor's flow (typing analyses, listening
    writes detected pitches into the box), so the editor listens to them; this room
    builds them, styles them and places them.
*/
class FrequencyEntry final : public juce::Component
{
public:
    //==============================================================================
    FrequencyEntry();
    ~FrequencyEntry() override;

    /** Takes the entry's places and font sizes from the window's layout. The box's font
        is for the text inserted from then on: text already in it keeps its own.
    */
    void applyLayout (const EditorLayout& layout);

    /** Puts a saved text into the box without a change notification, in the font a new
        box starts with, whatever the layout's font is.
    */
    void showRestoredText (const juce::String& text);

    /** The height of the font a new box starts with, and of the text restored into it. */
    static constexpr float restoredTextHeight = 22.0f;

    //==============================================================================
    juce::Label frequencyHeading;
    juce::TextEditor frequencyInput;
    juce::Label hintLabel;
    juce::TextButton listenButton { "LISTEN" };

private:
    /** The font of the text inserted from now on. */
    void setTypingFont (const juce::Font& font);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyEntry)
};

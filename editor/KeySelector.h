#pragma once

#include "editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/**
    The first step of the window: the twelve major-key buttons, Clear, the heading,
    the key line naming the selected key with its relative minor, and the pulsing
    glow round the selected key's button.

    The buttons never toggle themselves: a click is reported, and the editor lights
    the key it selects, so the lit button is always the selected key. The glow is
    drawn in the window's coordinates, exactly as if the window drew it.
*/
class KeySelector final : public juce::Component
{
public:
    //==============================================================================
    KeySelector();
    ~KeySelector() override;

    /** Called with key 0..11 when its button is clicked. */
    std::function<void (int key)> onKeyButtonClicked;

    /** Called when Clear is clicked. */
    std::function<void()> onClearClicked;

    //==============================================================================
    /** Lights the button of key 0..11, shows Clear and names the key; -1 for none. */
    void showKey (int key);

    /** Moves the glow's pulse to this animation phase, repainting only the glow. */
    void setGlowPhase (float phase);

    /** Takes the key selector's places from the window's layout. */
    void applyLayout (const EditorLayout& layout);

    //==============================================================================
    void paint (juce::Graphics& g) override;

    //==============================================================================
    juce::Label keyHeading;
    juce::Label keyLabel;
    juce::OwnedArray<juce::TextButton> keyButtons;
    juce::TextButton clearButton { "Clear" };

private:
    //==============================================================================
    void createKeyButtons();
    int getLitKey() const;
    juce::Rectangle<int> getGlowArea() const;

    float glowPhase = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeySelector)
};

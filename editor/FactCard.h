#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

//==============================================================================
/**
    The pop-up card of the editor's "DID YOU KNOW?" button and of the six
    reference-tone numbers: a title and a text on a dark card with a gold border,
    a close circle and a footer. It lives inside a juce::CallOutBox, which owns it;
    a press round the close circle dismisses that box.

    The card never sizes itself (its creator makes it 440 x 280 for a trivia fact,
    370 x 200 for a reference tone) and draws at fixed pixel sizes, whatever the
    editor's scale.
*/
class FactCard final : public juce::Component
{
public:
    //==============================================================================
    FactCard (juce::String cardTitle, juce::String cardBody);
    ~FactCard() override;

    //==============================================================================
    const juce::String& getTitleText() const noexcept   { return title; }
    const juce::String& getBodyText() const noexcept    { return body; }

    /** The drawn close circle: (width - 32, 10, 20, 20). */
    juce::Rectangle<int> getCloseButtonBounds() const noexcept;

    //==============================================================================
    /** A press within 8 pixels of the close circle, (width - 40, 2, 36, 36),
        dismisses the enclosing call-out box; any other press does nothing.
    */
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    juce::String title;
    juce::String body;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactCard)
};

//==============================================================================
/** The six reference tones under the editor, in order: the frequency as text
    without a unit, and a one-sentence description. Built on the first call and
    shared by every editor of the process.
*/
const std::vector<std::pair<juce::String, juce::String>>& getReferenceTones();

/** The 73 trivia facts, title and text, plain ASCII. Built on the first call and
    shared by every editor of the process.
*/
const std::vector<std::pair<const char*, const char*>>& getTriviaFacts();

/** A random index into getTriviaFacts() that differs from lastFactIndex (pass -1
    when no fact has been shown yet). Draws with random.nextInt until it differs.
*/
int pickFactIndex (int lastFactIndex, juce::Random& random);

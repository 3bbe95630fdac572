/*
 * Builds the twelve key buttons and Clear, reports their clicks through two callbacks, and draws a
 * pulsing gold glow round whichever button is lit. The editor calls showKey to light a key and
 * setGlowPhase on each tick. Both repaint only the glow's rectangles, which are found from the lit
 * button's bounds. The component's bounds take in a glowReach margin round every key button, so
 * the glow, painted behind the children, is not clipped.
 */
#include "editor/KeySelector.h"

#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "model/MusicTheory.h"

#include <cmath>

namespace
{
    // The glow reaches 15 pixels out of its button; one more covers its anti-aliased edge.
    constexpr int glowReach = 16;
}

//==============================================================================
KeySelector::KeySelector()
{
    // Clicks between the buttons fall through to the window beneath.
    setInterceptsMouseClicks (false, true);

    keyHeading.setText ("1.  SELECT YOUR KEY", juce::dontSendNotification);
    keyHeading.setColour (juce::Label::textColourId, Palette::lightGold());
    addAndMakeVisible (keyHeading);

    keyLabel.setColour (juce::Label::textColourId, Palette::lightGold());
    keyLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (keyLabel);

    createKeyButtons();

    clearButton.onClick = [this] { if (onClearClicked != nullptr) onClearClicked(); };
    // Clear stays hidden until showKey is given a major key.
    addChildComponent (clearButton);
}

KeySelector::~KeySelector() = default;

void KeySelector::createKeyButtons()
{
    for (int i = 0; i < EditorLayout::numKeys; ++i)
    {
        auto* button = keyButtons.add (std::make_unique<juce::TextButton> (majorKeyNames[(size_t) i]));
        // A click only reports its key. The lit state comes from showKey, so a button never lights
        // before the editor has accepted the key.
        button->setClickingTogglesState (false);
        button->onClick = [this, i] { if (onKeyButtonClicked != nullptr) onKeyButtonClicked (i); };
        addAndMakeVisible (button);
    }
}

//==============================================================================
void KeySelector::showKey (int key)
{
    // The old glow rectangle is taken before the toggles change, because afterwards getLitKey
    // finds the new button. Repainting both rectangles erases the old glow and draws the new one.
    // For -1 every button goes dark and the second rectangle is empty.
    const auto hadGlow = getGlowArea();

    for (int i = 0; i < keyButtons.size(); ++i)
        keyButtons[i]->setToggleState (i == key, juce::dontSendNotification);

    const auto hasKey = isMajorKey (key);
    clearButton.setVisible (hasKey);
    // For key 0 the line is the first majorKeyNames entry, then " Major / ", then the first
    // relativeMinorNames entry. With no key the line is empty.
    keyLabel.setText (hasKey ? juce::String (majorKeyNames[(size_t) key]) + " Major / " + relativeMinorNames[(size_t) key]
                             : juce::String(),
                      juce::dontSendNotification);

    repaint (hadGlow);
    repaint (getGlowArea());
}

void KeySelector::setGlowPhase (float phase)
{
    glowPhase = phase;
    repaint (getGlowArea());
}

int KeySelector::getLitKey() const
{
    // The first toggled button wins, and -1 is returned when none is lit.
    for (int i = 0; i < keyButtons.size(); ++i)
        if (keyButtons[i]->getToggleState())
            return i;

    return -1;
}

juce::Rectangle<int> KeySelector::getGlowArea() const
{
    const auto key = getLitKey();
    return key < 0 ? juce::Rectangle<int>() : keyButtons[key]->getBounds().expanded (glowReach);
}

//==============================================================================
void KeySelector::applyLayout (const EditorLayout& layout)
{
    auto area = layout.keyHeading.getUnion (layout.keyLabel).getUnion (layout.clearButton);

    // Each button is grown by glowReach before the union, so even a button at the edge leaves room
    // for the widest glow.
    for (const auto& button : layout.keyButtons)
        area = area.getUnion (button.expanded (glowReach));

    setBounds (area);
    const auto origin = area.getPosition();

    keyHeading.setFont (Fonts::plain (layout.headingFontHeight()));
    keyHeading.setBounds (layout.keyHeading - origin);

    keyLabel.setFont (Fonts::plain (layout.labelFontHeight()));
    keyLabel.setBounds (layout.keyLabel - origin);

    for (int i = 0; i < keyButtons.size(); ++i)
        keyButtons[i]->setBounds (layout.keyButtons[(size_t) i] - origin);

    clearButton.setBounds (layout.clearButton - origin);
}

void KeySelector::paint (juce::Graphics& g)
{
    const auto key = getLitKey();

    if (key < 0)
        return;

    // The lit button's bounds are shifted by this component's position into the window's
    // coordinates, and this transform shifts them back, so the glow lands round the button.
    g.addTransform (juce::AffineTransform::translation ((float) -getX(), (float) -getY()));

    const auto b = (keyButtons[key]->getBounds() + getPosition()).toFloat();
    // k swings between 0 and 1, and d, the glow's margin, swings between 8 and 15 pixels, inside
    // glowReach. At phase 0, k is 0.5, d is 11.5 and the centre alpha is 0.51.
    const auto k = 0.5f + 0.5f * std::sin (1.4f * glowPhase);
    const auto d = 8.0f + 7.0f * k;
    const juce::Rectangle<float> glow (b.getX() - d, b.getY() - d,
                                       juce::jmax (b.getWidth() + 2.0f * d, 0.0f),
                                       juce::jmax (b.getHeight() + 2.0f * d, 0.0f));

    // A radial gradient that fades from the centre colour to transparent at the distance of the
    // glow's top edge.
    g.setGradientFill (juce::ColourGradient (Palette::gold().withAlpha (0.4f + 0.22f * k), glow.getCentreX(), glow.getCentreY(),
                                             juce::Colours::transparentBlack, glow.getCentreX(), glow.getY(), true));
    g.fillRoundedRectangle (glow, 10.0f);
}

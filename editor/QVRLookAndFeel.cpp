/*
 * Gives the editor's text buttons and text editors their gold-on-dark drawing, with one shared
 * colour scheme set up front in the constructor. For a text button, JUCE calls
 * drawButtonBackground for the rounded gradient body and then drawButtonText for the caption.
 * Buttons whose component id is "qmark" or "donate" also get an icon column in drawButtonText. The
 * toggle state picks the gold variant in both calls. The caption's font size comes from
 * getTextButtonFont in both the width measure and the drawing, so a font change there moves both.
 */
#include "editor/QVRLookAndFeel.h"

#include "editor/DrawingHelpers.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"

#include <cmath>

// Sets the colour ids that the components and the V4 base read for whatever these overrides don't
// draw themselves, such as the editor's text, the caret and label text.
QVRLookAndFeel::QVRLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, Palette::panelDark());
    setColour (juce::TextButton::buttonOnColourId, Palette::gold());
    setColour (juce::TextButton::textColourOffId, Palette::creamText());
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0a0800));
    setColour (juce::TextEditor::backgroundColourId, Palette::dark());
    setColour (juce::TextEditor::textColourId, Palette::lightGold());
    setColour (juce::TextEditor::outlineColourId, Palette::lineGrey());
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::gold());
    setColour (juce::CaretComponent::caretColourId, Palette::gold());
    setColour (juce::Label::textColourId, Palette::creamText());
}

QVRLookAndFeel::~QVRLookAndFeel() = default;

//==============================================================================
void QVRLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Half a pixel in from every edge, so the outline lands on whole pixels.
    const auto w = (float) juce::jmax (0, button.getWidth() - 1);
    // jmax keeps a zero-sized button from giving a negative rectangle.
    const auto h = (float) juce::jmax (0, button.getHeight() - 1);
    const juce::Rectangle<float> shape (0.5f, 0.5f, w, h);
    // The corner radius grows with height but stops at 6. A 20-pixel-high shape gets 4.4, and a
    // 40-pixel one would get 8.8, so it takes 6.
    const auto corner = juce::jmin (6.0f, 0.22f * h);
    const auto centreX = 0.5f + w / 2.0f;
    // A one-pixel sheen along the top edge, inset by the corner radius at both ends so it stops
    // where the rounding begins.
    const juce::Line<float> highlightLine (corner + 0.5f, 1.5f, 0.5f + w - corner, 1.5f);

    // A toggled button ignores hover and press and always draws the same gold body; the early
    // return skips the dark path.
    if (button.getToggleState())
    {
        // A vertical gradient from the top edge to the bottom edge, with two extra stops at 0.45
        // and 0.7.
        juce::ColourGradient fill (Palette::paleGold(), centreX, 0.5f,
                                   Palette::deepGold(), centreX, 0.5f + h, false);
        fill.addColour (0.45, Palette::lightGold());
        fill.addColour (0.7, Palette::gold());
        g.setGradientFill (fill);
        g.fillRoundedRectangle (shape, corner);

        g.setColour (Palette::paleGold().withAlpha ((juce::uint8) 0xa6));
        g.drawLine (highlightLine, 1.0f);

        g.setColour (Palette::lightGold());
        g.drawRoundedRectangle (shape, corner, 1.3f);
        return;
    }

    // Pressing takes precedence over hovering; only the top colour of the gradient changes between
    // the three states.
    const auto top = shouldDrawButtonAsDown        ? juce::Colour (0xe6050510)
                   : shouldDrawButtonAsHighlighted ? juce::Colour (0xd91c1933)
                                                   : juce::Colour (0xdb0c0b18);

    // The bottom colour is the same in every untoggled state.
    g.setGradientFill (juce::ColourGradient (top, centreX, 0.5f, juce::Colour (0xe6070611), centreX, 0.5f + h, false));
    g.fillRoundedRectangle (shape, corner);

    // Pressing changes only the fill; the line and the outline follow the hover alone.
    g.setColour (Palette::paleGold().withAlpha (shouldDrawButtonAsHighlighted ? 0.14f : 0.06f));
    g.drawLine (highlightLine, 1.0f);

    // The outline brightens while the mouse is over the button.
    g.setColour (Palette::gold().withAlpha ((juce::uint8) (shouldDrawButtonAsHighlighted ? 0xbf : 0x59)));
    g.drawRoundedRectangle (shape, corner, 1.0f);
}

juce::Font QVRLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The caption is 0.28 of the button height, limited to 10..14. A 30-pixel button gives 8.4,
    // raised to 10; a 40-pixel one gives 11.2; a 60-pixel one gives 16.8, cut to 14.
    return Fonts::bold (juce::jlimit (10.0f, 14.0f, 0.28f * (float) buttonHeight));
}

int QVRLookAndFeel::getTextButtonWidthToFitText (juce::TextButton& button, int buttonHeight)
{
    // Measured with the plain font, not the bold caption font.
    const auto font = Fonts::plain (0.65f * (float) buttonHeight);
    // The text width at 0.65 of the height, rounded up, plus 16 for the two side margins. The icon
    // columns drawn in drawButtonText are not added.
    return (int) std::ceil (Fonts::stringWidth (font, button.getButtonText())) + 16;
}

void QVRLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A toggled button has a gold body, so its caption and icon switch to one dark colour.
    const auto toggled = button.getToggleState();
    const auto captionColour = toggled ? juce::Colour (0xff20160a) : Palette::creamText();
    const auto iconColour = toggled ? juce::Colour (0xff20160a) : Palette::lightGold();

    // The caption area is the button less 4 pixels on each side and 2 at top and bottom, clamped
    // at zero for tiny buttons.
    const auto areaWidth = juce::jmax (0, button.getWidth() - 8);
    const auto areaHeight = juce::jmax (0, button.getHeight() - 4);
    juce::Rectangle<int> caption (4, 2, areaWidth, areaHeight);

    const auto& id = button.getComponentID();

    // The question mark takes a column on the left and the caption moves right. With areaHeight
    // 26: size 20, column 28, icon at (8, 5) and the caption starting at x 32.
    if (id == "qmark")
    {
        const auto size = juce::jmin (areaHeight, 20);
        // The column is capped at areaWidth so the caption's width never goes negative.
        const auto column = juce::jmin (size + 8, areaWidth);
        caption = { 4 + column, 2, areaWidth - column, areaHeight };

        const juce::Rectangle<int> icon (4 + (column - size) / 2, 2 + (areaHeight - size) / 2, size, size);
        drawQuestionIcon (g, icon.toFloat().reduced (1.0f), iconColour, 1.4f);
    }
    else if (id == "donate")
    {
        // The ankh takes a column on the right, up to 22 pixels square, and the caption keeps the
        // left part of the area.
        const auto size = juce::jmin (areaHeight, 22);
        const auto column = juce::jmin (size + 8, areaWidth);
        caption = { 4, 2, areaWidth - column, areaHeight };

        // The icon is centred inside the right-hand column, which starts at 4 + areaWidth -
        // column.
        const juce::Rectangle<int> icon (4 + (areaWidth - column) + (column - size) / 2,
                                         2 + (areaHeight - size) / 2, size, size);
        drawAnkhIcon (g, icon.toFloat().reduced (1.0f), iconColour, 1.4f);
    }

    g.setColour (captionColour);
    // Uses the same height rule as getTextButtonFont, taken from the full button height rather
    // than the caption area.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // Draws one line that may be squeezed to 45% of its width before it is cut short.
    g.drawFittedText (button.getButtonText(), caption, juce::Justification::centred, 1, 0.45f);
}

//==============================================================================
void QVRLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // A fixed colour with a radius of 5, matching the outline drawn by drawTextEditorOutline.
    g.setColour (juce::Colour (0xd2161318));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f);
}

void QVRLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Focus on a child of the editor doesn't count.
    g.setColour (editor.hasKeyboardFocus (false) ? Palette::gold() : Palette::lineGrey());
    // Inset by half a pixel so the one-pixel stroke lands on whole pixels inside the editor's
    // bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 5.0f, 1.0f);
}

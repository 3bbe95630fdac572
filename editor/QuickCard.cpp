/*
 * Draws one result card from four strings and a placeholder flag. The two setters replace the
 * strings, set the flag and repaint. paint lays out a tinted rounded body, a coloured top bar and
 * a border in the kind's colour. It then stacks text from the top: the title, then either the hint
 * alone or the value, subtitle and detail. Every size in paint is multiplied by uiScale, which the
 * owner sets and then repaints.
 */
#include "editor/QuickCard.h"

#include "editor/Fonts.h"

QuickCard::QuickCard (CardKind cardKind)
    : kind (cardKind)
{
}

QuickCard::~QuickCard() = default;

//==============================================================================
void QuickCard::setPlaceholder (const juce::String& hint)
{
    // The hint is kept in detail, so paint draws it in detail's place, right under the empty
    // title.
    detail = hint;
    title.clear();
    value.clear();
    subtitle.clear();
    showingPlaceholder = true;
    repaint();
}

void QuickCard::setContent (const juce::String& newTitle, const juce::String& newValue,
                            const juce::String& newSubtitle, const juce::String& newDetail)
{
    title = newTitle;
    value = newValue;
    subtitle = newSubtitle;
    detail = newDetail;
    showingPlaceholder = false;
    repaint();
}

//==============================================================================
void QuickCard::paint (juce::Graphics& g)
{
    // Every length in paint is scaled by s.
    const auto s = uiScale;
    const auto w = getWidth();
    const auto h = getHeight();
    const auto c = Palette::forCard (kind);

    // Half a pixel in, so the 1.3-pixel border isn't clipped at the component edge.
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0));
    const auto corner = 7.0f * s;

    // A dark vertical gradient first, then the same shape filled again with the kind's colour at
    // low alpha as a tint.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xc2141226), 0.5f, 0.5f,
                                             juce::Colour (0xd8080810), 0.5f, r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);

    g.setColour (c.withAlpha ((juce::uint8) 0x1f));
    g.fillRoundedRectangle (r, corner);

    // On a card narrower than its two corners there is no room for the bar.
    const auto barWidth = r.getWidth() - 2.0f * corner;

    // A 100-pixel-wide card at scale 1 has a corner of 7 and a bar 86 wide, starting at x 7.5.
    if (barWidth > 0.0f)
    {
        g.setColour (c.withAlpha ((juce::uint8) 0xd9));
        g.fillRoundedRectangle ({ 0.5f + corner, 0.5f, barWidth, 2.4f * s }, 1.0f);
    }

    g.setColour (c.withAlpha ((juce::uint8) 0xa6));
    g.drawRoundedRectangle (r, corner, 1.3f);

    // The padding is truncated to whole pixels, and the text column is the width less the padding
    // on both sides.
    const auto pad = (int) (10.0f * s);
    const auto textWidth = w - 2 * pad;
    // Each line is one left-justified row clipped to the text column, with an ellipsis if the text
    // is too long.
    const auto drawLine = [&g, pad, textWidth] (const juce::String& text, int top, int height)
    {
        g.drawText (text, juce::Rectangle<int> (pad, top, textWidth, height).toFloat(),
                    juce::Justification::left, true);
    };

    g.setFont (Fonts::plain (8.5f * s));
    g.setColour (c);
    // The title is drawn upper-case in both modes. In placeholder mode it is empty, so nothing
    // shows there.
    drawLine (title.toUpperCase(), pad, (int) (12.0f * s));

    // Text below the title starts 14 scaled pixels under the top padding.
    auto y = pad + (int) (14.0f * s);

    // Placeholder mode skips the value and subtitle, so only the font and colour for the hint are
    // set here.
    if (showingPlaceholder)
    {
        g.setFont (Fonts::plain (11.0f * s));
        g.setColour (Palette::greyText());
    }
    else
    {
        g.setFont (Fonts::plain (28.0f * s));
        g.setColour (c);
        drawLine (value, y, (int) (34.0f * s));
        // Each row moves y down by its own height, so the detail follows the subtitle.
        y += (int) (34.0f * s);

        g.setFont (Fonts::plain (13.0f * s));
        g.setColour (Palette::creamText());
        drawLine (subtitle, y, (int) (18.0f * s));
        y += (int) (18.0f * s);

        g.setFont (Fonts::plain (10.0f * s));
        g.setColour (Palette::greyText());
    }

    // The detail gets up to three lines in whatever height is left, never less than 12 scaled
    // pixels. At scale 1 and height 100 in placeholder mode: y is 24, so the box is max(12, 100 -
    // 24 - 10) = 66 high.
    g.drawFittedText (detail, { pad, y, textWidth, juce::jmax ((int) (12.0f * s), h - y - pad) },
                      juce::Justification::topLeft, 3, 0.0f);
}

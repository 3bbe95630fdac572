/*
 * Sizes, paints and routes presses for the window's bottom strip. applyLayout must run first: it
 * stores the row rectangles relative to the footer, and rowAt, the hover tracking and paint all
 * read them.
 */
#include "editor/Footer.h"

#include "editor/FactCard.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"

Footer::Footer()
{
    factButton.setComponentID ("qmark");
    donateButton.setComponentID ("donate");

    // Each click forwards only when its callback is set, so an unassigned callback leaves its
    // button inert.
    chartButton.onClick = [this] { if (onShowChartClicked != nullptr) onShowChartClicked(); };
    factButton.onClick = [this] { if (onFactButtonClicked != nullptr) onFactButtonClicked(); };
    donateButton.onClick = [this] { if (onDonateClicked != nullptr) onDonateClicked(); };

    for (auto* button : { &chartButton, &factButton, &donateButton })
        addAndMakeVisible (button);
}

Footer::~Footer() = default;

void Footer::applyLayout (const EditorLayout& layout)
{
    // The footer's bounds are the smallest rectangle that holds the three buttons and every row.
    // Subtracting its top-left converts each window rectangle to footer coordinates.
    auto area = layout.chartButton.getUnion (layout.factButton).getUnion (layout.donateButton);

    for (const auto& row : layout.referenceRowBounds)
        area = area.getUnion (row);

    setBounds (area);
    const auto origin = area.getPosition();

    chartButton.setBounds (layout.chartButton - origin);
    factButton.setBounds (layout.factButton - origin);
    donateButton.setBounds (layout.donateButton - origin);

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = layout.referenceRowBounds[i] - origin;

    uiScale = layout.uiScale;
}

//==============================================================================
int Footer::rowAt (juce::Point<int> position) const noexcept
{
    for (int i = 0; i < (int) rows.size(); ++i)
        if (rows[(size_t) i].contains (position))
            return i;

    return -1;
}

void Footer::setHoveredRow (int row)
{
    // Moves within the same row cause no repaint. Otherwise only the old row and the new row are
    // redrawn.
    if (row == hoveredRow)
        return;

    if (hoveredRow >= 0)
        repaint (rows[(size_t) hoveredRow]);

    hoveredRow = row;

    if (hoveredRow >= 0)
        repaint (rows[(size_t) hoveredRow]);

    setMouseCursor (row >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void Footer::mouseEnter (const juce::MouseEvent& event)   { setHoveredRow (rowAt (event.getPosition())); }
void Footer::mouseMove (const juce::MouseEvent& event)    { setHoveredRow (rowAt (event.getPosition())); }
void Footer::mouseExit (const juce::MouseEvent&)          { setHoveredRow (-1); }

void Footer::mouseDown (const juce::MouseEvent& event)
{
    const auto row = rowAt (event.getPosition());

    if (row >= 0 && onReferenceRowClicked != nullptr)
        onReferenceRowClicked (row);
}

//==============================================================================
void Footer::paint (juce::Graphics& g)
{
    const auto& tones = getReferenceTones();
    const auto count = juce::jmin ((int) tones.size(), (int) rows.size());

    // Shifting by minus the footer's position cancels the plus getPosition() below, so each number
    // lands on its footer-local row. The font is at least 8: at uiScale 0.7, 9.5 * 0.7 = 6.65 is
    // raised to 8.
    g.addTransform (juce::AffineTransform::translation ((float) -getX(), (float) -getY()));
    g.setFont (Fonts::bold (juce::jmax (9.5f * uiScale, 8.0f)));

    for (int i = 0; i < count; ++i)
    {
        g.setColour (Palette::lightGold().withAlpha (i == hoveredRow ? 0.85f : 0.3f));
        g.drawText (tones[(size_t) i].first, (rows[(size_t) i] + getPosition()).toFloat(), juce::Justification::centred, false);
    }
}

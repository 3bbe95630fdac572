#pragma once

#include "editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

//==============================================================================
/**
    The bottom of the window: SHOW FULL CHART, DID YOU KNOW?, DONATE, and the six
    reference-tone numbers, each of which opens a card about its tone.

    The numbers brighten under the pointer. The pointer is followed from the mouse
    events the footer receives, so painting never has to ask where the mouse is.
    The numbers are drawn in the window's coordinates, exactly as if the window drew
    them.
*/
class Footer final : public juce::Component
{
public:
    //==============================================================================
    Footer();
    ~Footer() override;

    /** The click actions of the three buttons. */
    std::function<void()> onShowChartClicked;
    std::function<void()> onFactButtonClicked;
    std::function<void()> onDonateClicked;

    /** Called with row 0..5 when a reference number is pressed. */
    std::function<void (int row)> onReferenceRowClicked;

    /** Takes the footer's places from the window's layout. */
    void applyLayout (const EditorLayout& layout);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;

    //==============================================================================
    juce::TextButton chartButton { "SHOW FULL CHART" };
    juce::TextButton factButton { "DID YOU KNOW?" };
    juce::TextButton donateButton { "DONATE" };

private:
    //==============================================================================
    int rowAt (juce::Point<int> position) const noexcept;
    void setHoveredRow (int row);

    std::array<juce::Rectangle<int>, EditorLayout::numReferenceRows> rows;   // within the footer
    float uiScale = 1.0f;
    int hoveredRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Footer)
};

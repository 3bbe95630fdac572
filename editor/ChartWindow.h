#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ChartContent.h"

#include <optional>

//==============================================================================
/**
    The separate, resizable desktop window that shows the frequency chart of the
    editor's key, or of all keys when none is selected.

    The editor owns it; closing it only hides it, so the editor can show the same
    window again and keep it up to date while it is hidden. On every resize it tells
    the chart how wide it may be, so the chart scales to the window.
*/
class ChartWindow final : public juce::DocumentWindow
{
public:
    //==============================================================================
    /** Builds the window for a key (0..11; anything else shows all keys) and shows it. */
    explicit ChartWindow (int keyIndex);
    ~ChartWindow() override;

    /** Shows the chart of another key, and names the window after it. */
    void setKey (int keyIndex);

    /** Shows a hidden window again where it was, or on the nearest display when no display
        holds its title bar any more, and brings the window to the front.
    */
    void showAgain();

    /** Where a window whose frame lies here, its title bar along the top, is shown again:
        in the same place while one of the user areas holds enough of the title bar to
        grab it; otherwise moved the least distance into the nearest user area.
    */
    static juce::Rectangle<int> placeOnDisplays (juce::Rectangle<int> frame, int titleBarHeight,
                                                 const juce::Array<juce::Rectangle<int>>& userAreas);

    //==============================================================================
    void resized() override;
    void closeButtonPressed() override;

private:
    //==============================================================================
    void showAt (juce::Rectangle<int> place);
    void tellPlace (juce::Rectangle<int> place);

    //==============================================================================
    juce::Viewport viewport;
    ChartContent content;

    // Where the window was when its close button hid it.
    std::optional<juce::Rectangle<int>> placeWhenClosed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartWindow)
};

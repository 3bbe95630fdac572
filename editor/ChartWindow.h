#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/ChartContent.h"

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

    //==============================================================================
    void resized() override;
    void closeButtonPressed() override;

private:
    //==============================================================================
    juce::Viewport viewport;
    ChartContent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartWindow)
};

#include "editor/ChartWindow.h"
#include "editor/Palette.h"

#include "model/MusicTheory.h"

namespace
{
    constexpr int preferredWidth = 1100;
    constexpr int preferredHeight = 760;
    constexpr int displayMargin = 80;

    juce::String getWindowTitle (int keyIndex)
    {
        const juce::String prefix ("Frequency Chart  |  ");

        // Like the chart, anything that is not a key names all keys.
        if (! isMajorKey (keyIndex))
            return prefix + "All Keys";

        return prefix + majorKeyNames[(size_t) keyIndex] + " Major";
    }
}

//==============================================================================
ChartWindow::ChartWindow (int keyIndex)
    : juce::DocumentWindow (getWindowTitle (keyIndex), Palette::panelDark(),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    content.setKey (keyIndex);

    viewport.setViewedComponent (&content, false);

    // A horizontal bar appears only when the chart, held at its smallest scale, is
    // wider than a narrow window; otherwise its right-hand part would be unreachable.
    viewport.setScrollBarsShown (true, true, false, false);

    setContentNonOwned (&viewport, false);

    auto width = preferredWidth;
    auto height = preferredHeight;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        width = juce::jmin (preferredWidth, display->userArea.getWidth() - displayMargin);
        height = juce::jmin (preferredHeight, display->userArea.getHeight() - displayMargin);
    }

    setResizeLimits (560, 360, 2400, 1600);
    centreWithSize (width, height);
    setVisible (true);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::setKey (int keyIndex)
{
    content.setKey (keyIndex);
    setName (getWindowTitle (keyIndex));
}

//==============================================================================
void ChartWindow::resized()
{
    juce::DocumentWindow::resized();
    content.setAvailableWidth (viewport.getMaximumVisibleWidth());
}

void ChartWindow::closeButtonPressed()
{
    setVisible (false);
}

#include "editor/ChartWindow.h"
#include "editor/Palette.h"

#include "model/MusicTheory.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
    constexpr int preferredWidth = 1100;
    constexpr int preferredHeight = 760;
    constexpr int displayMargin = 80;

    // The width of title bar a user needs on a display to take hold of the window.
    constexpr int minimumGripWidth = 100;

    /** How far apart two areas lie; 0 when they touch or overlap. */
    double distanceBetween (juce::Rectangle<int> a, juce::Rectangle<int> b)
    {
        const auto dx = juce::jmax (0, b.getX() - a.getRight(), a.getX() - b.getRight());
        const auto dy = juce::jmax (0, b.getY() - a.getBottom(), a.getY() - b.getBottom());
        return std::hypot ((double) dx, (double) dy);
    }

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
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false)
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

    // The native window is made only now, at its size and place: made first and sized
    // after, it may be shown before the window manager hears of the size, at the smallest
    // size in a corner.
    addToDesktop();
    setVisible (true);
}

ChartWindow::~ChartWindow() = default;

void ChartWindow::setKey (int keyIndex)
{
    content.setKey (keyIndex);
    setName (getWindowTitle (keyIndex));
}

void ChartWindow::showAgain()
{
    if (isVisible())
    {
        toFront (true);
        return;
    }

    juce::BorderSize<int> frame;

    if (const auto* peer = getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;

    juce::Array<juce::Rectangle<int>> userAreas;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        userAreas.add (display.userArea);

    const auto lastPlace = std::exchange (placeWhenClosed, std::nullopt).value_or (getBounds());
    const auto place = frame.subtractedFrom (placeOnDisplays (frame.addedTo (lastPlace), frame.getTop(), userAreas));

    // Shown, the window comes to the front by itself.
    showAt (place);
}

void ChartWindow::showAt (juce::Rectangle<int> place)
{
    // The window manager forgets a hidden window and places it anew when it is shown. Told
    // the place just before, it mostly keeps it, but it may read it after JUCE has written
    // other hints over it; asked again once it has the window, it moves the window there.
    tellPlace (place);
    setVisible (true);
    tellPlace (place);
}

void ChartWindow::tellPlace (juce::Rectangle<int> place)
{
    // JUCE passes a place on to the window system only when it changes.
    setBounds (place.translated (1, 0));
    setBounds (place);
}

juce::Rectangle<int> ChartWindow::placeOnDisplays (juce::Rectangle<int> frame, int titleBarHeight,
                                                   const juce::Array<juce::Rectangle<int>>& userAreas)
{
    const auto titleBar = frame.withHeight (juce::jmax (1, titleBarHeight));

    for (const auto& area : userAreas)
    {
        const auto held = area.getIntersection (titleBar);

        if (held.getHeight() == titleBar.getHeight() && held.getWidth() >= juce::jmin (minimumGripWidth, titleBar.getWidth()))
            return frame;
    }

    // The nearest area: the one that holds most of the window, or without any, the closest.
    const juce::Rectangle<int>* nearest = nullptr;
    juce::int64 mostHeld = -1;
    auto closest = std::numeric_limits<double>::max();

    for (const auto& area : userAreas)
    {
        const auto overlap = area.getIntersection (frame);
        const auto held = (juce::int64) overlap.getWidth() * overlap.getHeight();
        const auto distance = distanceBetween (area, frame);

        if (held > mostHeld || (held == mostHeld && distance < closest))
        {
            nearest = &area;
            mostHeld = held;
            closest = distance;
        }
    }

    return nearest != nullptr ? frame.constrainedWithin (*nearest) : frame;
}

//==============================================================================
void ChartWindow::resized()
{
    juce::DocumentWindow::resized();
    content.setAvailableWidth (viewport.getMaximumVisibleWidth());
}

void ChartWindow::closeButtonPressed()
{
    // Taken before hiding: a window manager that lets a window go may move it to where its
    // frame was, and JUCE then reports that place.
    placeWhenClosed = getBounds();
    setVisible (false);
}

#include "helpers/ComponentRendering.h"
#include "helpers/EditorDriving.h"

#include <gtest/gtest.h>

#include <atomic>

// The window system's own declarations, after everything else: its macros would clash.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/Xcursor/Xcursor.h>
#include <juce_gui_basics/native/x11/juce_linux_X11_Symbols.h>

//==============================================================================
namespace
{
    std::atomic<int> pointerQueries { 0 };

    Bool countingQueryPointer (::Display*, ::Window, ::Window*, ::Window*, int*, int*, int*, int*, unsigned int*)
    {
        ++pointerQueries;
        return False;
    }
}

// Asking the X server where the mouse is costs a round trip, on every paint.
TEST (EditorRepaints, PaintingNeverAsksTheWindowSystemWhereTheMouseIs)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display: run the tests under Xvfb";

    // Connects to the display, so that the window system's functions are in place.
    juce::Desktop::getInstance().getDisplays();
    auto* symbols = juce::X11Symbols::getInstance();
    const auto original = symbols->xQueryPointer;
    symbols->xQueryPointer = countingQueryPointer;

    testing_helpers::EditorHarness h;
    h.clickKey (2);
    h.enter ("440");

    // The hook sees a query when one is made.
    juce::Desktop::getMousePosition();
    const auto seenWhenAsked = pointerQueries.exchange (0);

    testing_helpers::moveTo (*h.editor, h.editor->getLayout().referenceRowBounds[1].getCentre());

    for (const auto scale : { 1.0f, 2.0f })
        testing_helpers::renderComponent (*h.editor, scale);

    symbols->xQueryPointer = original;

    EXPECT_GT (seenWhenAsked, 0);
    EXPECT_EQ (pointerQueries.load(), 0);
}

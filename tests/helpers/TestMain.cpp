#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace
{
    // The window manager may destroy a frame that JUCE is still about to query when a
    // window is hidden and shown again quickly, and Xlib's default handler then ends the
    // process. JUCE ignores X errors in a standalone program; this run hosts the editor
    // the same way, so it does too.
    int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

// One JUCE initialisation for the whole run: the message manager, fonts and
// images work from here on, with or without a display.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

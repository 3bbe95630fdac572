#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// One JUCE initialisation for the whole run: the message manager, fonts and
// images work from here on, with or without a display.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}

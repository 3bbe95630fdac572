#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    JUCE's GUI start-up, held by one plug-in instance from init to destroy.

    JUCE counts its own initialisers in a plain integer and creates its message manager
    without a guard, so two hosts (or one host's threads) starting instances at the same
    time would race. Every start and shut-down of JUCE in this module goes through here,
    under one lock.
*/
class JuceRuntime final
{
public:
    /** Starts JUCE if no other instance holds it, and makes this thread its message thread. */
    JuceRuntime();

    /** Shuts JUCE down when the last holder goes. */
    ~JuceRuntime();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceRuntime)
};

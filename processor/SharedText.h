#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    A string that the message thread and a host's state calls share.

    Hosts may save or load the plug-in state on a thread of their own while the
    editor writes the same text, so every access copies the whole string under a
    lock. It is never touched on the audio thread.
*/
class SharedText final
{
public:
    SharedText() = default;

    /** A copy of the current text. */
    juce::String get() const;

    /** Replaces the text. */
    void set (const juce::String& newText);

private:
    mutable juce::CriticalSection lock;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedText)
};

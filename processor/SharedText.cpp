/*
 * Each get and set copies the whole string under one lock.
 */
#include "processor/SharedText.h"

juce::String SharedText::get() const
{
    const juce::ScopedLock scope (lock);
    return text;
}

void SharedText::set (const juce::String& newText)
{
    const juce::ScopedLock scope (lock);
    text = newText;
}

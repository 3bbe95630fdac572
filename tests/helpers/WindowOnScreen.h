#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace testing_helpers
{
    /** Where the window system shows a desktop window: the area of its content on the
        screen as the X server has it, whatever JUCE believes; nothing while it is not mapped.
    */
    std::optional<juce::Rectangle<int>> getAreaOnScreen (const juce::Component& window);

    /** Delivers messages, the window system's events among them, until the check holds;
        false when it still fails after the time given.
    */
    bool waitUntil (const std::function<bool()>& check, int timeoutMs = 5000);

    /** Waits until the window is shown and the window manager has put it where it stays:
        the same area on two looks 200 ms apart. Returns that area, or nothing.
    */
    std::optional<juce::Rectangle<int>> waitUntilPlaced (const juce::Component& window);
}

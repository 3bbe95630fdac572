#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's own message loop step (juce_events, not in its public headers). With modal
// loops switched off it is the only way a test can deliver posted messages: a text
// box's change notification, a button's click, a call-out box's dismissal.
namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testing_helpers
{
    /** Delivers every message waiting for the message thread. */
    inline void dispatchPendingMessages()
    {
        for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    /** A left-button press at a position in a component's own coordinates, as JUCE
        would deliver it to that component.
    */
    inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position)
    {
        const auto where = position.toFloat();
        const auto now = juce::Time::getCurrentTime();

        return { juce::Desktop::getInstance().getMainMouseSource(), where, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, where, now, 1, false };
    }

    /** The component of a window that JUCE would deliver a mouse event at this point to. */
    inline juce::Component& componentUnder (juce::Component& window, juce::Point<int> point)
    {
        auto* target = window.getComponentAt (point);
        return target != nullptr ? *target : window;
    }

    /** A press at a point of the window, delivered to the component under it. */
    inline void pressAt (juce::Component& window, juce::Point<int> point)
    {
        auto& target = componentUnder (window, point);
        target.mouseDown (mouseEventAt (target, target.getLocalPoint (&window, point)));
    }

    /** The pointer moved to a point of the window, delivered to the component under it;
        returns the cursor that component asks for.
    */
    inline juce::MouseCursor moveTo (juce::Component& window, juce::Point<int> point)
    {
        auto& target = componentUnder (window, point);
        target.mouseMove (mouseEventAt (target, target.getLocalPoint (&window, point)));
        return target.getMouseCursor();
    }
}

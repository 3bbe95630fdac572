/*
 * Asks the X server directly where a JUCE desktop window's content sits on screen, and polls that
 * answer while pumping JUCE messages until a condition holds or time runs out. getAreaOnScreen
 * takes one snapshot over a private Xlib connection opened once and shared by every call.
 * waitUntil drives the message loop between checks, and waitUntilPlaced builds on both: the window
 * counts as placed once the same area has been seen for 200 ms.
 */
#include "WindowOnScreen.h"

#include "MessagePump.h"

#include <thread>

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace testing_helpers
{
    namespace
    {
        /** A connection of the test's own, so that what it sees is the server's, not JUCE's. */
        ::Display* getConnection()
        {
            // Opened on first use and kept for the whole run; if no display can be reached it
            // stays null and every query reports nothing.
            static ::Display* const connection = XOpenDisplay (nullptr);
            return connection;
        }
    }

    std::optional<juce::Rectangle<int>> getAreaOnScreen (const juce::Component& window)
    {
        auto* display = getConnection();
        const auto* peer = window.getPeer();

        if (display == nullptr || peer == nullptr)
            return std::nullopt;

        // The native handle carries the X window id in pointer form, so it is converted through an
        // integer of pointer size rather than dereferenced.
        const auto handle = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, handle, &attributes) == 0 || attributes.map_state != IsViewable)
            return std::nullopt;

        int x = 0, y = 0;
        ::Window child = 0;
        // Maps the window's own origin (0, 0) into root coordinates, so the result is where the
        // content lies on the whole screen.
        XTranslateCoordinates (display, handle, attributes.root, 0, 0, &x, &y, &child);
        return juce::Rectangle<int> (x, y, attributes.width, attributes.height);
    }

    bool waitUntil (const std::function<bool()>& check, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            dispatchPendingMessages();

            if (check())
                return true;

            // The deadline is tested only after the check, so even a timeout of zero gets one
            // dispatch and one check.
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
    }

    std::optional<juce::Rectangle<int>> waitUntilPlaced (const juce::Component& window)
    {
        std::optional<juce::Rectangle<int>> last;
        auto lastChange = juce::Time::getMillisecondCounter();

        const auto settled = waitUntil ([&]
        {
            const auto now = getAreaOnScreen (window);

            if (now != last)
            {
                last = now;
                lastChange = juce::Time::getMillisecondCounter();
            }

            // Any change of area, appearing or vanishing included, restarts the 200 ms clock: a
            // window the manager moves 150 ms after mapping is reported only 200 ms after that
            // move.
            return last.has_value() && juce::Time::getMillisecondCounter() - lastChange >= 200;
        });

        // On timeout the last area seen is dropped, even if the window was shown but still moving.
        return settled ? last : std::nullopt;
    }
}

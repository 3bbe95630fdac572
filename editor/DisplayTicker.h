#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/**
    Calls a function at a steady interval, timed by the display's refresh while the
    component is in a window and by a timer while it is not.

    A window already wakes on every refresh of its display to paint; a timer of its
    own would wake the program again between those, and the repaints a tick asks for
    would wait for the next refresh. Ticking on the refresh does both in one wake-up.
*/
class DisplayTicker final : private juce::ComponentListener,
                            private juce::Timer
{
public:
    //==============================================================================
    DisplayTicker (juce::Component& componentOnScreen, int intervalMilliseconds, std::function<void()> tickFunction);
    ~DisplayTicker() override;

    //==============================================================================
    /** Ticks from now on, the first time at the next refresh. */
    void start();

    /** No more ticks until start(); tests tick by hand. */
    void stop();

    /** Whether the ticks come from the display's refresh, not from a timer of their own.
        JUCE's removeFromDesktop() tells no listener that the window is gone: a component
        taken off the desktop that way ticks again only after start().
    */
    bool isTimedByDisplay() const       { return ticking && ! isTimerRunning() && component.getPeer() != nullptr; }

    //==============================================================================
    /** Whether a refresh at this moment is due to tick, and if so, moves on to the next
        tick: due once the interval is up, give or take a little for the refresh timer's
        own jitter, and never more than once per refresh to catch up.
    */
    bool takeTickAt (double nowMilliseconds);

private:
    //==============================================================================
    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback() override;
    void onVBlank();
    void chooseClock();

    //==============================================================================
    juce::Component& component;
    const double intervalMs;
    std::function<void()> tick;
    bool ticking = false;
    double nextTickMs = 0.0;
    juce::VBlankAttachment vBlankAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayTicker)
};

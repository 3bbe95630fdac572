#include "editor/DisplayTicker.h"

namespace
{
    // Refresh timers run on whole milliseconds: a 60 Hz display refreshes every 16 ms,
    // so a 33 ms interval is due at the second refresh only with some slack.
    constexpr double slackMs = 2.0;
}

DisplayTicker::DisplayTicker (juce::Component& componentOnScreen, int intervalMilliseconds, std::function<void()> tickFunction)
    : component (componentOnScreen),
      intervalMs ((double) intervalMilliseconds),
      tick (std::move (tickFunction)),
      vBlankAttachment (&componentOnScreen, [this] { onVBlank(); })
{
    jassert (tick != nullptr && intervalMilliseconds > 0);
    component.addComponentListener (this);
}

DisplayTicker::~DisplayTicker()
{
    component.removeComponentListener (this);
    stopTimer();
}

//==============================================================================
void DisplayTicker::start()
{
    ticking = true;
    nextTickMs = 0.0;
    chooseClock();
}

void DisplayTicker::stop()
{
    ticking = false;
    stopTimer();
}

bool DisplayTicker::takeTickAt (double nowMilliseconds)
{
    if (nowMilliseconds + slackMs < nextTickMs)
        return false;

    // After a long gap (a hidden window, a busy thread) start counting again from now.
    const auto fellBehind = nowMilliseconds - nextTickMs >= intervalMs;
    nextTickMs = (fellBehind ? nowMilliseconds : nextTickMs) + intervalMs;
    return true;
}

//==============================================================================
void DisplayTicker::componentParentHierarchyChanged (juce::Component&)
{
    chooseClock();
}

void DisplayTicker::chooseClock()
{
    if (! ticking || component.getPeer() != nullptr)
        stopTimer();
    else if (! isTimerRunning())
        startTimer ((int) intervalMs);
}

void DisplayTicker::timerCallback()
{
    // Should the component reach a window, the refreshes carry on from this tick.
    nextTickMs = juce::Time::getMillisecondCounterHiRes() + intervalMs;
    tick();
}

void DisplayTicker::onVBlank()
{
    // A component taken out of a window still hears that window's refreshes.
    if (isTimedByDisplay() && takeTickAt (juce::Time::getMillisecondCounterHiRes()))
        tick();
}

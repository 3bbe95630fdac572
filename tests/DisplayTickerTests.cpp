/*
 * Tests a ticker that calls its callback about every 33 ms, timed by the display's refresh while
 * its component sits in a window on the desktop and by its own timer otherwise. The pacing tests
 * never start the ticker. They feed made-up refresh moments straight to takeTickAt and record
 * which ones tick. The window tests need a real display: they start the ticker, pump the message
 * loop and count callback calls while the component joins and leaves a window.
 */
#include "editor/DisplayTicker.h"

#include "helpers/MessagePump.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // At 33 ms the ticker aims at about 30 ticks a second: three seconds hold 3000 / 33 = 90.9
    // intervals, plus the tick at 0, so the pacing cases expect 91.
    constexpr int intervalMs = 33;

    /** The moments at which a ticker ticks, when refreshes come at these moments. */
    std::vector<double> ticksAt (const std::vector<double>& refreshes)
    {
        juce::Component owner;
        // The ticker is never started, so the empty callback never runs: only what takeTickAt
        // returns for each moment counts.
        DisplayTicker ticker (owner, intervalMs, [] {});
        std::vector<double> ticks;

        for (const auto now : refreshes)
            if (ticker.takeTickAt (now))
                ticks.push_back (now);

        return ticks;
    }

    std::vector<double> everyMs (double periodMs, double fromMs, double untilMs)
    {
        std::vector<double> moments;

        // Half-open range: everyMs (16, 0, 3000) gives 0, 16, ..., 2992, which is 188 moments.
        for (auto t = fromMs; t < untilMs; t += periodMs)
            moments.push_back (t);

        return moments;
    }

    /** Runs the message loop until enough ticks arrived or a generous time is up. */
    int pumpUntilTicks (const int& ticks, int wanted, int givingUpAfterMs)
    {
        // The ticks count is a const reference so that this loop sees the increments the callback
        // makes while messages are dispatched; the unsigned subtraction of millisecond counters
        // still works across a counter wrap.
        const auto start = juce::Time::getMillisecondCounter();

        while (ticks < wanted && juce::Time::getMillisecondCounter() - start < (juce::uint32) givingUpAfterMs)
        {
            testing_helpers::dispatchPendingMessages();
            juce::Thread::sleep (2);
        }

        return ticks;
    }
}

TEST (DisplayTicker, TicksThirtyTimesASecondOnEveryCommonRefreshRate)
{
    // Refresh timers run on whole milliseconds: 16 ms stands for 60 Hz, 6 for 144.
    struct Case { double refreshMs; int ticksInThreeSeconds; };

    for (const auto c : { Case { 10.0, 91 }, Case { 16.0, 91 }, Case { 6.0, 91 }, Case { 8.0, 91 }, Case { 33.0, 91 } })
    {
        SCOPED_TRACE (c.refreshMs);
        const auto ticks = ticksAt (everyMs (c.refreshMs, 0.0, 3000.0));

        EXPECT_NEAR ((double) ticks.size(), (double) c.ticksInThreeSeconds, 1.0);

        for (size_t i = 1; i < ticks.size(); ++i)
            ASSERT_GE (ticks[i] - ticks[i - 1], intervalMs - c.refreshMs) << "at " << ticks[i];
    }
}

TEST (DisplayTicker, ASlowDisplayTicksOnEveryRefresh)
{
    // Refreshes every 42 ms are slower than the interval, so each of the 72 moments from 0 to 2982
    // must tick.
    const auto refreshes = everyMs (42.0, 0.0, 3000.0);
    EXPECT_EQ (ticksAt (refreshes).size(), refreshes.size());
}

TEST (DisplayTicker, AfterAGapTicksResumeAtTheirPaceWithoutCatchingUp)
{
    auto refreshes = everyMs (10.0, 0.0, 200.0);
    const auto resumed = everyMs (10.0, 900.0, 1100.0);
    refreshes.insert (refreshes.end(), resumed.begin(), resumed.end());

    const auto ticks = ticksAt (refreshes);
    const auto firstAfterGap = std::find (ticks.begin(), ticks.end(), 900.0);
    ASSERT_NE (firstAfterGap, ticks.end());
    ASSERT_NE (firstAfterGap + 1, ticks.end());
    // Refreshes stop after 190 and resume at 900: the tick at 900 must be followed by one at least
    // 30 ms later, not by a burst making up for the gap.
    EXPECT_GE (*(firstAfterGap + 1) - 900.0, 30.0);
}

TEST (DisplayTicker, TicksOffScreenAndInAWindowAndNotOnceStopped)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "a window needs a display: run the tests under Xvfb";

    juce::Component owner;
    owner.setSize (100, 100);
    int ticks = 0;
    DisplayTicker ticker (owner, intervalMs, [&ticks] { ++ticks; });
    ticker.start();

    // Off screen, a timer ticks.
    EXPECT_FALSE (ticker.isTimedByDisplay());
    EXPECT_GE (pumpUntilTicks (ticks, 3, 5000), 3);

    // In a window, the display's refresh does.
    owner.addToDesktop (0);
    owner.setVisible (true);
    EXPECT_TRUE (ticker.isTimedByDisplay());
    ticks = 0;
    EXPECT_GE (pumpUntilTicks (ticks, 3, 5000), 3);

    ticker.stop();
    // Messages queued before stop are dispatched before the count is reset, so only ticks that
    // come after stopping count.
    testing_helpers::dispatchPendingMessages();
    ticks = 0;
    pumpUntilTicks (ticks, 1, 200);
    EXPECT_EQ (ticks, 0);

    owner.removeFromDesktop();
}

TEST (DisplayTicker, AnEditorInsideAWindowTicksOnTheRefresh)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "a window needs a display: run the tests under Xvfb";

    // As the standalone program holds it: a child of the window's content.
    juce::Component window, content;
    window.setSize (200, 200);
    window.addAndMakeVisible (content);
    content.setBounds (0, 20, 200, 180);

    int ticks = 0;
    DisplayTicker ticker (content, intervalMs, [&ticks] { ++ticks; });
    ticker.start();
    EXPECT_FALSE (ticker.isTimedByDisplay());

    window.addToDesktop (0);
    EXPECT_TRUE (ticker.isTimedByDisplay());

    // Out of a window that stays open, the timer ticks alone: the window's refreshes,
    // which still reach the ticker, must not tick as well.
    window.removeChildComponent (&content);
    EXPECT_FALSE (ticker.isTimedByDisplay());

    testing_helpers::dispatchPendingMessages();
    ticks = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Asking for 1000 ticks makes the pump run the full 400 ms; ticks are then capped at elapsed /
    // 33 + 2, about 14, which a timer and the window's refreshes both ticking would exceed.
    pumpUntilTicks (ticks, 1000, 400);
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_LE (ticks, (int) (elapsedMs / intervalMs) + 2);

    window.removeFromDesktop();
}

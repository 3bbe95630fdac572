/*
 * Tests ChartWindow, a desktop window whose content is a juce::Viewport that shows a ChartContent
 * sized from a key; in these cases 0, 6 and 11 name one key, and -1, -7 and 12 give the all-keys
 * chart. The fixture opens a window for a key and reaches the viewport and chart by dynamic_cast,
 * so every fixture test depends on that content layout. The tests check the title, natural height,
 * first size and placement, how the chart scales to the visible width, when a sideways scroll bar
 * appears, key changes and hiding on close. The last test calls the static placeOnDisplays
 * directly, so it needs no display.
 */
#include "editor/ChartWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // Expected chart height at a given visible width: the natural height times visibleWidth /
    // baseWidth, rounded to the nearest pixel; the float casts stop the integer division from
    // truncating the factor to zero or one.
    int scaledHeight (int naturalHeight, int visibleWidth)
    {
        return (int) std::round ((float) naturalHeight * ((float) visibleWidth / (float) ChartContent::baseWidth));
    }

    // The title compares exactly, so the two spaces on each side of the bar are part of it.
    juce::String allKeysTitle()    { return "Frequency Chart  |  All Keys"; }
}

//==============================================================================
/** The window lives on the desktop, so these tests need a display (Xvfb will do). */
class ChartWindowTest : public ::testing::Test
{
protected:
    // Skipping in SetUp skips the test body too; the ChartWindowPlace test further down has no
    // fixture and runs without a display.
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "ChartWindow needs a display: run the tests under Xvfb";
    }

    // Resetting the unique_ptr destroys any earlier window, so viewport and chart are fetched
    // again. A failed ASSERT here only leaves this helper, which is why callers wrap open in
    // ASSERT_NO_FATAL_FAILURE.
    void open (int key)
    {
        window = std::make_unique<ChartWindow> (key);
        viewport = dynamic_cast<juce::Viewport*> (window->getContentComponent());
        ASSERT_NE (viewport, nullptr);
        chart = dynamic_cast<ChartContent*> (viewport->getViewedComponent());
        ASSERT_NE (chart, nullptr);
    }

    // The first check is the viewport's setting and the second is whether the bar is on screen
    // now; only both together mean the chart scrolls sideways.
    bool showsHorizontalBar() const
    {
        return viewport->isHorizontalScrollBarShown() && viewport->getHorizontalScrollBar().isVisible();
    }

    std::unique_ptr<ChartWindow> window;
    // Raw pointers into the window's content, valid only until the next open replaces the window.
    juce::Viewport* viewport = nullptr;
    ChartContent* chart = nullptr;
};

//==============================================================================
TEST_F (ChartWindowTest, TitleNamesTheKeyOrAllKeys)
{
    // Out-of-range keys, negative or 12, fall back to the all-keys title and height just as -1
    // does.
    const struct { int key; const char* title; int naturalHeight; } cases[] = {
        { -1, "Frequency Chart  |  All Keys",  ChartContent::allKeysHeight },
        { 0,  "Frequency Chart  |  C Major",   ChartContent::singleKeyHeight },
        { 6,  "Frequency Chart  |  F#/Gb Major", ChartContent::singleKeyHeight },
        { 11, "Frequency Chart  |  B Major",   ChartContent::singleKeyHeight },
        { -7, "Frequency Chart  |  All Keys",  ChartContent::allKeysHeight },
        { 12, "Frequency Chart  |  All Keys",  ChartContent::allKeysHeight },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        ASSERT_NO_FATAL_FAILURE (open (c.key));

        EXPECT_EQ (window->getName(), c.title);
        EXPECT_EQ (chart->getNaturalHeight(), c.naturalHeight);
    }
}

TEST_F (ChartWindowTest, OpensCentredOnTheMainDisplayAsAResizableWindow)
{
    ASSERT_NO_FATAL_FAILURE (open (0));

    // 1100 x 760, kept 80 pixels smaller than the main display's user area.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;

    // On a small display the window shrinks to keep an 80-pixel margin: a 1024 x 768 user area
    // gives 944 x 688.
    EXPECT_EQ (window->getWidth(), juce::jmin (1100, area.getWidth() - 80));
    EXPECT_EQ (window->getHeight(), juce::jmin (760, area.getHeight() - 80));
    // Within one pixel, since an odd difference between window and area sizes cannot centre
    // exactly.
    EXPECT_LE (window->getBounds().getCentre().getDistanceFrom (area.getCentre()), 1);

    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_TRUE (window->isResizable());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff1f1f22));

    const auto flags = window->getDesktopWindowStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    // Minimise and close are offered but maximise is not.
    EXPECT_EQ (flags & juce::ComponentPeer::windowHasMaximiseButton, 0);

    const auto* limits = window->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 560);
    EXPECT_EQ (limits->getMinimumHeight(), 360);
    EXPECT_EQ (limits->getMaximumWidth(), 2400);
    EXPECT_EQ (limits->getMaximumHeight(), 1600);

    // The viewport fills the window; the window owns neither it nor the chart.
    EXPECT_EQ (viewport->getBounds(), window->getLocalBounds());
}

TEST_F (ChartWindowTest, TheChartScalesToTheVisibleWidth)
{
    const struct { int width, height; } sizes[] = { { 1100, 760 }, { 800, 600 }, { 2400, 1600 } };

    // Both chart kinds, since the taller all-keys chart brings a vertical bar that narrows the
    // visible width.
    for (auto key : { 0, -1 })
    {
        ASSERT_NO_FATAL_FAILURE (open (key));

        for (const auto& size : sizes)
        {
            SCOPED_TRACE (juce::String ("key ") + juce::String (key) + ", " + juce::String (size.width) + " x " + juce::String (size.height));
            window->setSize (size.width, size.height);

            const auto visibleWidth = viewport->getMaximumVisibleWidth();
            // The visible width is the window width less the vertical bar's thickness when that
            // bar is on screen.
            EXPECT_EQ (visibleWidth, size.width - (viewport->isVerticalScrollBarShown() && viewport->getVerticalScrollBar().isVisible()
                                                       ? viewport->getScrollBarThickness() : 0));
            EXPECT_EQ (chart->getWidth(), visibleWidth);
            EXPECT_EQ (chart->getHeight(), scaledHeight (chart->getNaturalHeight(), visibleWidth));
            EXPECT_FALSE (showsHorizontalBar());
        }
    }

    // At the widest window a one-key chart is about 2.2 times its natural size.
    ASSERT_NO_FATAL_FAILURE (open (4));
    window->setSize (2400, 1600);
    // With a tolerance of 10 pixels, as the scale is only approximate.
    EXPECT_NEAR (chart->getHeight(), 960, 10);
}

TEST_F (ChartWindowTest, AChartWiderThanTheViewportScrollsSideways)
{
    ASSERT_NO_FATAL_FAILURE (open (0));
    // Read once here; the all-keys thresholds below shift by this thickness.
    const auto bar = viewport->getScrollBarThickness();

    // The all-keys chart is always taller than the window, so its vertical bar takes
    // room from the width; the one-key chart fits these heights.
    const struct { int key; int width; bool sideways; } cases[] = {
        { 0,  560,           true },
        { 0,  591,           true },
        { 0,  592,           false },
        { 0,  1100,          false },
        { -1, 560,           true },
        { -1, 592 + bar - 1, true },
        { -1, 592 + bar,     false },
        { -1, 1100,          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("key ") + juce::String (c.key) + ", width " + juce::String (c.width));
        ASSERT_NO_FATAL_FAILURE (open (c.key));
        window->setSize (c.width, 600);

        // The one-key chart stops shrinking at 592 pixels of view width: at 591 it scrolls
        // sideways, at 592 it does not. The all-keys chart needs the bar's thickness more window
        // width to reach the same view width.
        EXPECT_EQ (showsHorizontalBar(), c.sideways);
        EXPECT_EQ (chart->getWidth() > viewport->getViewWidth(), c.sideways);

        // Scrolled fully to the right, the chart's right edge is in view.
        viewport->setViewPosition (100000, 0);
        // Setting a position far past the end is clamped, so the view ends exactly at the chart's
        // right edge.
        EXPECT_EQ (viewport->getViewArea().getRight(), chart->getWidth());
    }
}

TEST_F (ChartWindowTest, TheSidewaysBarComesAndGoesWithTheWidth)
{
    ASSERT_NO_FATAL_FAILURE (open (3));

    // Narrow, wide, narrow, then wider again, so the bar must both reappear and disappear after
    // the first layout; 570 and 700 lie on either side of the 592 threshold.
    for (auto [width, sideways] : { std::pair { 560, true }, std::pair { 1100, false }, std::pair { 570, true }, std::pair { 700, false } })
    {
        SCOPED_TRACE (width);
        window->setSize (width, 500);

        EXPECT_EQ (showsHorizontalBar(), sideways);
        EXPECT_EQ (chart->getWidth() > viewport->getViewWidth(), sideways);
    }
}

TEST_F (ChartWindowTest, ChangingTheKeyKeepsTheChartWidthAndScale)
{
    ASSERT_NO_FATAL_FAILURE (open (4));
    window->setSize (900, 700);
    // Taken before the key changes; setKey must keep the chart at this width and only recompute
    // its height.
    const auto visibleWidth = viewport->getMaximumVisibleWidth();
    ASSERT_EQ (chart->getWidth(), visibleWidth);

    window->setKey (-1);
    EXPECT_EQ (window->getName(), allKeysTitle());
    EXPECT_EQ (chart->getNaturalHeight(), ChartContent::allKeysHeight);
    EXPECT_EQ (chart->getWidth(), visibleWidth);
    EXPECT_EQ (chart->getHeight(), scaledHeight (ChartContent::allKeysHeight, visibleWidth));

    window->setKey (9);
    EXPECT_EQ (window->getName(), "Frequency Chart  |  A Major");
    EXPECT_EQ (chart->getHeight(), scaledHeight (ChartContent::singleKeyHeight, visibleWidth));
}

TEST_F (ChartWindowTest, TheCloseButtonOnlyHidesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE (open (2));
    // Odd bounds, so that keeping them after hiding cannot be a coincidence with the default
    // placement.
    window->setBounds (100, 80, 820, 640);

    // Called directly, with no click; the window object stays alive and usable afterwards.
    window->closeButtonPressed();
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (100, 80, 820, 640));
    EXPECT_EQ (window->getName(), "Frequency Chart  |  D Major");

    // A hidden window still follows the key.
    window->setKey (-1);
    EXPECT_EQ (window->getName(), allKeysTitle());
    EXPECT_EQ (chart->getNaturalHeight(), ChartContent::allKeysHeight);

    window->setVisible (true);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (100, 80, 820, 640));
}

//==============================================================================
TEST (ChartWindowPlace, AWindowComesBackWhereItWasWhileADisplayHoldsItsTitleBar)
{
    constexpr int titleBar = 20;
    // Two displays side by side; the right one is narrower and 300 pixels shorter.
    const juce::Rectangle<int> left (0, 0, 1600, 1000), right (1600, 0, 1024, 700);

    const struct
    {
        const char* name;
        juce::Rectangle<int> frame;
        juce::Array<juce::Rectangle<int>> userAreas;
        juce::Rectangle<int> expected;
    } cases[] = {
        { "on a display",                        { 200, 100, 1100, 760 },  { left, right }, { 200, 100, 1100, 760 } },
        { "across two displays",                 { 1000, 100, 1100, 760 }, { left, right }, { 1000, 100, 1100, 760 } },
        { "100 pixels of title bar to hold",     { 1500, 100, 1100, 760 }, { left },        { 1500, 100, 1100, 760 } },
        { "wider than the display",              { -300, 50, 2400, 900 },  { left },        { -300, 50, 2400, 900 } },
        { "50 pixels of title bar to hold",      { 1550, 100, 1100, 760 }, { left },        { 500, 100, 1100, 760 } },
        { "on a display that has gone",          { 3000, 100, 1100, 760 }, { left },        { 500, 100, 1100, 760 } },
        { "far off to the left",                 { -5000, 300, 1100, 760 }, { left, right }, { 0, 240, 1100, 760 } },
        { "title bar above the top",             { 200, -15, 1100, 760 },  { left },        { 200, 0, 1100, 760 } },
        { "title bar below the bottom",          { 200, 990, 1100, 760 },  { left },        { 200, 240, 1100, 760 } },
        { "below the shorter display",           { 1700, 750, 800, 600 },  { left, right }, { 1700, 100, 800, 600 } },
        { "no displays known",                   { 3000, 100, 1100, 760 }, {},              { 3000, 100, 1100, 760 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A window stays where it is while a display shows enough of its title bar: 100 pixels is
        // enough, but with only 50 it is moved so its right edge meets the display's. A title bar
        // above the top goes to the top, and one below the bottom moves up until the frame fits
        // that display (1000 - 760 = 240, 700 - 600 = 100). With no displays the frame is returned
        // as it is. Comparing strings prints readable rectangles on failure.
        EXPECT_EQ (ChartWindow::placeOnDisplays (c.frame, titleBar, c.userAreas).toString(), c.expected.toString());
    }
}

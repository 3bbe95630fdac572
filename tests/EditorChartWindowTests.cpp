/*
 * Tests the lifetime of the editor's chart window. The first press of the chart button creates it,
 * a key selection retitles it whether it is shown or hidden, a close hides it and a later press
 * shows it again at its old screen place, and closing the editor destroys it. Every test needs a
 * desktop display, so the fixture skips when DISPLAY is empty. Screen positions are polled with
 * waitUntilPlaced and waitUntil, because the window manager places windows some time after they
 * are shown or hidden.
 */
#include "helpers/EditorDriving.h"
#include "helpers/WindowOnScreen.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorHarness;

    // Title expected from getName() when no key is selected, whether on the first press or after
    // Clear.
    const juce::String allKeysTitle ("Frequency Chart  |  All Keys");
}

//==============================================================================
/** The chart window lives on the desktop, so these tests need a display (Xvfb will do). */
class EditorChartWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default passed is empty, so an unset variable and an empty one both count as no
        // display, and the test is skipped rather than failed.
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "the chart window needs a display: run the tests under Xvfb";
    }

    // Goes through the harness's click on the footer button instead of calling openChartWindow, so
    // the button's own handler is exercised.
    void pressShowChart()    { h.click (h.editor->footer.chartButton); }

    // Each test gets its own harness, and its editor is already usable when the test body starts.
    EditorHarness h;
};

TEST_F (EditorChartWindow, TheFirstPressWithoutAKeyOpensTheAllKeysChart)
{
    ASSERT_TRUE (h.editor->getChartWindow() == nullptr);
    pressShowChart();

    ASSERT_TRUE (h.editor->getChartWindow() != nullptr);
    EXPECT_EQ (h.editor->getChartWindow()->getName(), allKeysTitle);
    EXPECT_TRUE (h.editor->getChartWindow()->isVisible());
    EXPECT_TRUE (h.editor->getChartWindow()->isOnDesktop());
}

TEST_F (EditorChartWindow, AHiddenWindowFollowsTheKeyAndComesBack)
{
    pressShowChart();
    auto* window = h.editor->getChartWindow();
    // closeButtonPressed only hides the window; the pointer stays valid and is compared against
    // getChartWindow() again below.
    window->closeButtonPressed();
    ASSERT_FALSE (window->isVisible());

    // Selecting a key tells the hidden window without showing it.
    h.clickKey (7);
    EXPECT_EQ (window->getName(), "Frequency Chart  |  G Major");
    EXPECT_FALSE (window->isVisible());

    pressShowChart();
    // A second press reuses the same window object rather than building a new one.
    EXPECT_EQ (h.editor->getChartWindow(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Frequency Chart  |  G Major");
}

TEST_F (EditorChartWindow, AClosedWindowComesBackWhereItWas)
{
    // The window manager forgets a window that is hidden and places it anew when it is
    // shown: it used to come back in the screen's top-left corner.
    using namespace testing_helpers;

    // The first pass leaves the window where it opened and the second moves it first, so both a
    // default place and a user-chosen place must survive a close.
    for (const auto movedByUser : { false, true })
    {
        SCOPED_TRACE (movedByUser ? "moved by the user" : "where it opened");
        // Reopens the editor, so each pass starts from a new editor and a new press.
        h.open();
        pressShowChart();
        auto* window = h.editor->getChartWindow();
        const auto opened = waitUntilPlaced (*window);
        ASSERT_TRUE (opened.has_value());

        if (movedByUser)
        {
            const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (*opened);
            ASSERT_NE (display, nullptr);
            // 170 by 130 pixels into the display's user area, a place the assertion below requires
            // to differ from where the window opened.
            window->setTopLeftPosition (display->userArea.getPosition() + juce::Point<int> (170, 130));
        }

        const auto place = waitUntilPlaced (*window);
        ASSERT_TRUE (place.has_value());
        // The position differs from the opening one only in the pass that moved it.
        ASSERT_EQ (place->getPosition() != opened->getPosition(), movedByUser);

        window->closeButtonPressed();
        // Waits until the hide has reached the screen before pressing again; otherwise the reshow
        // could race the hide.
        ASSERT_TRUE (waitUntil ([&] { return ! getAreaOnScreen (*window).has_value(); }));

        pressShowChart();
        // value_or turns a timeout into an empty rectangle, so the comparison fails instead of
        // throwing; both the on-screen area and the component's own bounds must match the saved
        // place.
        EXPECT_EQ (waitUntilPlaced (*window).value_or (juce::Rectangle<int>()).toString(), place->toString());
        EXPECT_EQ (window->getScreenBounds().toString(), place->toString());
    }
}

TEST_F (EditorChartWindow, PressingAgainWhileOpenSwitchesTheSameWindow)
{
    pressShowChart();
    auto* window = h.editor->getChartWindow();

    h.clickKey (2);
    EXPECT_EQ (window->getName(), "Frequency Chart  |  D Major");

    // Clear leaves the window on the last key; the next press shows all keys again.
    h.clickClear();
    EXPECT_EQ (window->getName(), "Frequency Chart  |  D Major");

    pressShowChart();
    EXPECT_EQ (h.editor->getChartWindow(), window);
    EXPECT_EQ (window->getName(), allKeysTitle);
    EXPECT_TRUE (window->isVisible());
}

TEST_F (EditorChartWindow, ClosingTheEditorTakesTheWindowWithIt)
{
    pressShowChart();
    // SafePointer becomes null when its component is deleted, which lets the test see the
    // destruction without touching freed memory.
    juce::Component::SafePointer<juce::Component> window (h.editor->getChartWindow());
    ASSERT_NE (window, nullptr);

    h.close();
    EXPECT_EQ (window, nullptr);
}

TEST_F (EditorChartWindow, DeletingThroughAnyBaseDestroysTheWholeEditor)
{
    // Pass 0 deletes the editor through its AudioProcessorEditor base and pass 1 through its
    // TextEditor::Listener base; in both the chart window must go, showing the whole editor was
    // destroyed.
    for (int base = 0; base < 2; ++base)
    {
        SCOPED_TRACE (base);
        auto editor = std::make_unique<TonalithAudioProcessorEditor> (h.processor);
        editor->openChartWindow();
        juce::Component::SafePointer<juce::Component> window (editor->getChartWindow());
        ASSERT_NE (window, nullptr);

        if (base == 0)
            std::unique_ptr<juce::AudioProcessorEditor> (editor.release()).reset();
        else
            std::unique_ptr<juce::TextEditor::Listener> (editor.release()).reset();

        EXPECT_EQ (window, nullptr);
        // Runs any messages posted during destruction before the next pass builds another editor.
        testing_helpers::dispatchPendingMessages();
    }
}

#include "helpers/EditorDriving.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorHarness;

    const juce::String allKeysTitle ("Frequency Chart  |  All Keys");
}

//==============================================================================
/** The chart window lives on the desktop, so these tests need a display (Xvfb will do). */
class EditorChartWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "the chart window needs a display: run the tests under Xvfb";
    }

    void pressShowChart()    { h.click (h.editor->footer.chartButton); }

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
    window->closeButtonPressed();
    ASSERT_FALSE (window->isVisible());

    // Selecting a key tells the hidden window without showing it.
    h.clickKey (7);
    EXPECT_EQ (window->getName(), "Frequency Chart  |  G Major");
    EXPECT_FALSE (window->isVisible());

    pressShowChart();
    EXPECT_EQ (h.editor->getChartWindow(), window);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Frequency Chart  |  G Major");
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
    juce::Component::SafePointer<juce::Component> window (h.editor->getChartWindow());
    ASSERT_NE (window, nullptr);

    h.close();
    EXPECT_EQ (window, nullptr);
}

TEST_F (EditorChartWindow, DeletingThroughAnyBaseDestroysTheWholeEditor)
{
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
        testing_helpers::dispatchPendingMessages();
    }
}

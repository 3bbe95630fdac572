/*
 * Drives the editor through a test harness, clicking key buttons, typing into the frequency box
 * and advancing the debounce by ticks. It checks that the result panel and the three cards show
 * what FrequencyAnalysis::analyse computes for the same text and key. Key selection is checked
 * across the buttons, the key label, the hint, the editor and the processor's selectedKey.
 * Clearing or entering unusable text must hide the panel while leaving the box, the stored text
 * and the panel's last result in place.
 */
#include "model/FrequencyAnalysis.h"

#include "helpers/EditorDriving.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorHarness;

    // The key after clearing reads -1, the same value as noKey; keys index the 12 buttons, with 0
    // for C and 2 for D.
    constexpr int noKey = -1;
    constexpr int keyC = 0, keyD = 2;

    /** Selects the key with its button (or leaves none), then types the text and lets
        the debounce run out.
    */
    void analyse (EditorHarness& h, int key, const juce::String& text)
    {
        if (key >= 0)
            h.clickKey (key);

        h.enter (text);
    }

    void expectShows (const QuickCard& card, const FrequencyAnalysis::Card& expected)
    {
        // A card is in its placeholder state exactly when the expected card is a hint, and all
        // four texts must match either way.
        EXPECT_EQ (card.isShowingPlaceholder(), expected.isHint);
        EXPECT_EQ (card.getTitleText(), expected.title);
        EXPECT_EQ (card.getValueText(), expected.value);
        EXPECT_EQ (card.getSubtitleText(), expected.subtitle);
        EXPECT_EQ (card.getDetailText(), expected.detail);
    }

    /** The panel and the three cards show exactly this analysis. */
    void expectShows (const TonalithAudioProcessorEditor& editor, const FrequencyAnalysis& analysis)
    {
        EXPECT_EQ (editor.resultPanel.hasResult(), analysis.result.has_value());

        // The result is compared only when one is expected, because a hidden panel still holds its
        // previous result.
        if (analysis.result.has_value())
        {
            EXPECT_TRUE (editor.resultPanel.getResult() == *analysis.result);
        }

        expectShows (editor.cardStrip.snapCard, analysis.snap);
        expectShows (editor.cardStrip.cutCard, analysis.cut);
        expectShows (editor.cardStrip.vocalCard, analysis.vocal);
    }

    void expectNoResult (const TonalithAudioProcessorEditor& editor)
    {
        expectShows (editor, FrequencyAnalysis::withoutResult());
    }

    const juce::String& resultNote (const TonalithAudioProcessorEditor& editor)
    {
        return editor.resultPanel.getResult().resultNoteName;
    }
}

//==============================================================================
TEST (EditorAnalysis, TheWindowShowsTheAnalysisOfTheBoxInTheSelectedKey)
{
    // Each expectation comes from the model itself, so these cases check that the editor matches
    // it for an ordinary value, one without a key, a high value, a "k" suffix and text that is not
    // a number.
    const struct { const char* typed; int key; } cases[] = {
        { "440", keyC }, { "315", keyC }, { "315", noKey }, { "33000", keyC }, { "2.5k", keyD }, { "abc", keyC },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (c.key));
        EditorHarness h;
        analyse (h, c.key, c.typed);
        expectShows (*h.editor, FrequencyAnalysis::analyse (juce::String (c.typed), c.key));
    }
}

TEST (EditorAnalysis, TextWithoutAUsableFrequencyHidesThePanelAndKeepsTheOldResult)
{
    for (const auto key : { noKey, keyC })
    {
        // Empty, zero, negative, infinite and denormal text all give no usable frequency.
        for (const auto* text : { "abc", "", "0", "-5", "inf", "1e-320" })
        {
            SCOPED_TRACE (juce::String ("'") + text + "' in key " + juce::String (key));
            EditorHarness h;
            analyse (h, key, "440");
            ASSERT_TRUE (h.editor->resultPanel.hasResult());

            h.enter (text);
            expectNoResult (*h.editor);
            // The earlier A4 result at "440.00" stays readable behind the hidden panel, while the
            // processor stores the new text all the same.
            EXPECT_EQ (resultNote (*h.editor), "A4");
            EXPECT_EQ (h.editor->resultPanel.getResult().resultFrequency, "440.00");
            EXPECT_EQ (h.processor.lastFreqInput.get(), text);
        }
    }
}

//==============================================================================
TEST (EditorKeySelection, AKeyButtonSelectsItsKeyEverywhere)
{
    const struct { int key; const char* keyLine; const char* hint; } cases[] = {
        { 0,  "C Major / Am",          "Key of C selected. Type a frequency." },
        { 10, "A#/Bb Major / Gm",      "Key of A#/Bb selected. Type a frequency." },
        { 11, "B Major / G#m/Abm",     "Key of B selected. Type a frequency." },
        { 6,  "F#/Gb Major / D#m/Ebm", "Key of F#/Gb selected. Type a frequency." },
    };

    // One harness serves every case, so each click must also unlight the previously selected
    // button.
    EditorHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keyLine);
        h.clickKey (c.key);
        const auto& e = *h.editor;

        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (e.keySelector.keyButtons[i]->getToggleState(), i == c.key) << "button " << i;

        EXPECT_TRUE (e.keySelector.clearButton.isVisible());
        EXPECT_EQ (e.keySelector.keyLabel.getText(), c.keyLine);
        EXPECT_EQ (e.frequencyEntry.hintLabel.getText(), c.hint);
        EXPECT_EQ (e.getSelectedKey(), c.key);
        EXPECT_EQ (h.processor.selectedKey.load(), c.key);
    }
}

TEST (EditorKeySelection, ClickingTheLitButtonAgainKeepsItLit)
{
    EditorHarness h;
    h.clickKey (4);
    h.clickKey (4);

    EXPECT_TRUE (h.editor->keySelector.keyButtons[4]->getToggleState());
    EXPECT_EQ (h.editor->getSelectedKey(), 4);
}

TEST (EditorKeySelection, SelectingAKeyAnalysesTheBoxAtOnce)
{
    EditorHarness h;
    h.enter ("315");
    // Without a key, the result's key line asks for one.
    ASSERT_EQ (h.editor->resultPanel.getResult().resultKeyText, "Select a key for in/out-of-key result");

    h.clickKey (keyC);
    expectShows (*h.editor, FrequencyAnalysis::analyse (juce::String ("315"), keyC));
    // A key click analyses at once and leaves no analysis pending.
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 0);
}

TEST (EditorKeySelection, SelectingAKeyWithAnEmptyBoxShowsNoResult)
{
    for (const auto* text : { "", "abc" })
    {
        EditorHarness h;
        h.enter (text);
        h.clickKey (keyD);

        EXPECT_EQ (h.editor->keySelector.keyLabel.getText(), "D Major / Bm");
        EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), "Key of D selected. Type a frequency.");
        expectNoResult (*h.editor);
    }
}

TEST (EditorKeySelection, AKeyClickDuringTheDebounceAnalysesNowAndAgainLater)
{
    EditorHarness h;
    h.type ("440");
    h.tick();
    // One tick after typing leaves a countdown of 3, so the debounce is counted in ticks.
    ASSERT_EQ (h.editor->getAnalysisCountdown(), 3);

    h.clickKey (keyC);
    EXPECT_TRUE (h.editor->resultPanel.hasResult());
    EXPECT_EQ (resultNote (*h.editor), "A4");
    // The immediate analysis from the click does not reset the pending countdown.
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 3);

    // The pending analysis still runs, and reads the box as it is then.
    h.editor->frequencyEntry.frequencyInput.setText ("466.16", false);
    // After two more ticks the countdown is at 1 and the old note stays; the third tick runs the
    // pending analysis on the box's new text.
    h.tick (2);
    EXPECT_EQ (resultNote (*h.editor), "A4");
    h.tick();
    EXPECT_EQ (resultNote (*h.editor), "A#/Bb4");
}

TEST (EditorKeySelection, ClearHidesTheResultAndLeavesTheBoxAlone)
{
    EditorHarness h;
    h.clickKey (keyC);
    h.enter ("440");
    ASSERT_TRUE (h.editor->resultPanel.hasResult());

    h.clickClear();
    const auto& e = *h.editor;

    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE (e.keySelector.keyButtons[i]->getToggleState()) << "button " << i;

    EXPECT_FALSE (e.keySelector.clearButton.isVisible());
    EXPECT_EQ (e.keySelector.keyLabel.getText(), "");
    EXPECT_EQ (e.frequencyEntry.hintLabel.getText(), "Select your key above, then type a frequency here.");
    EXPECT_EQ (e.getSelectedKey(), -1);
    EXPECT_EQ (h.processor.selectedKey.load(), -1);
    expectNoResult (e);
    // Clearing leaves both the box text and the processor's stored text as they were.
    EXPECT_EQ (e.frequencyEntry.frequencyInput.getText(), "440");
    EXPECT_EQ (h.processor.lastFreqInput.get(), "440");

    // The next edit brings back a result, now without a key.
    h.enter ("441");
    EXPECT_TRUE (h.editor->resultPanel.hasResult());
    EXPECT_EQ (h.editor->resultPanel.getResult().resultKeyText, "Select a key for in/out-of-key result");
}

TEST (EditorKeySelection, ClearWithoutAKeyStillShowsTheHints)
{
    EditorHarness h;
    h.clickClear();

    expectNoResult (*h.editor);
    EXPECT_EQ (h.processor.selectedKey.load(), -1);
}

TEST (EditorKeySelection, KeysOutsideTheTablesAreIgnored)
{
    EditorHarness h;
    h.clickKey (keyD);

    for (const auto key : { -1, 12, -2, 1000 })
    {
        // Values outside 0 to 11 change neither the editor's key nor the processor's.
        h.editor->selectKey (key);
        EXPECT_EQ (h.editor->getSelectedKey(), keyD);
        EXPECT_EQ (h.processor.selectedKey.load(), keyD);
    }
}

#include "editor/MusicTheory.h"

#include "helpers/EditorDriving.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::EditorHarness;

    constexpr int noKey = -1;
    constexpr int keyC = 0, keyCSharp = 1, keyD = 2, keyFSharp = 6;

    const juce::String snapHint ("Select your key for the nearest in-key snap.");
    const juce::String cutHint ("Select your key for the nearest cut candidate.");
    const juce::String vocalHint ("Type a frequency to see the vocal context.");

    /** Selects the key with its button (or leaves none), then types the text and lets
        the debounce run out.
    */
    void analyse (EditorHarness& h, int key, const juce::String& text)
    {
        if (key >= 0)
            h.clickKey (key);

        h.enter (text);
    }

    juce::String tipOf (const char* bandTitle)
    {
        for (const auto& band : vocalContextBands)
            if (juce::String (band.title) == bandTitle)
                return band.tip;

        ADD_FAILURE() << "no band " << bandTitle;
        return {};
    }

    void expectPlaceholder (const QuickCard& card, const juce::String& hint)
    {
        EXPECT_TRUE (card.isShowingPlaceholder());
        EXPECT_EQ (card.getTitleText(), "");
        EXPECT_EQ (card.getValueText(), "");
        EXPECT_EQ (card.getSubtitleText(), "");
        EXPECT_EQ (card.getDetailText(), hint);
    }

    void expectInvalidPath (const TonalithAudioProcessorEditor& editor)
    {
        EXPECT_FALSE (editor.hasResult);
        expectPlaceholder (editor.snapCard, snapHint);
        expectPlaceholder (editor.cutCard, cutHint);
        expectPlaceholder (editor.vocalCard, vocalHint);
    }
}

//==============================================================================
TEST (EditorAnalysis, ResultFieldsByTypedFrequencyAndKey)
{
    const struct
    {
        const char* typed;
        int key;
        const char* note;
        const char* frequency;
        const char* cents;
        const char* degree;
        const char* keyText;
        bool inKey;
        bool airBand;
    } cases[] = {
        { "440",    keyC,      "A4",      "440.00", "dead on",   "6th",  "C / Am", true, false },
        { "435",    keyC,      "A4",      "440.00", "-20 cents", "6th",  "C / Am", true, false },
        { "261.63", keyC,      "C4",      "261.63", "dead on",   "Root", "C / Am", true, false },
        { "315",    keyC,      "D#/Eb4",  "311.13", "+21 cents", "",     "C / Am", false, false },
        { "315",    noKey,     "D#/Eb4",  "311.13", "",          "",     "Select a key for in/out-of-key result", false, false },
        { "277.18", keyCSharp, "Db4",     "277.18", "dead on",   "Root", "C#/Db / A#m/Bbm", true, false },
        { "277.18", keyC,      "C#/Db4",  "277.18", "dead on",   "",     "C / Am", false, false },
        { "349.23", keyFSharp, "E#4",     "349.23", "dead on",   "7th",  "F#/Gb / D#m/Ebm", true, false },
        { "33000",  keyC,      "C11",     "33.49k", "-25 cents", "Root", "C / Am", true, true },
        { "29834",  keyC,      "A#/Bb10", "29.83k", "dead on",   "",     "C / Am", false, false },
        { "2.5k",   keyC,      "D#/Eb7",  "2489.0", "+8 cents",  "",     "C / Am", false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (c.key));
        EditorHarness h;
        analyse (h, c.key, c.typed);
        const auto& e = *h.editor;

        EXPECT_TRUE (e.hasResult);
        EXPECT_EQ (e.resultNoteName, c.note);
        EXPECT_EQ (e.resultFrequency, c.frequency);
        EXPECT_EQ (e.resultCents, c.cents);
        EXPECT_EQ (e.resultDegree, c.degree);
        EXPECT_EQ (e.resultKeyText, c.keyText);
        EXPECT_EQ (e.resultInKey, c.inKey);
        EXPECT_EQ (e.resultAirBand, c.airBand);
    }
}

TEST (EditorAnalysis, CardsByTypedFrequencyAndKey)
{
    enum Card { snap, cut, vocal };

    const struct
    {
        const char* typed;
        int key;
        Card card;
        const char* title;
        const char* value;
        const char* subtitle;
        juce::String detail;
    } cases[] = {
        { "440",    keyC,      snap,  "In Key Snap",           "A4",      "440.00", "6th of C  -  safe to boost" },
        { "440",    keyC,      cut,   "Nearest Cut Candidate", "G#/Ab4",  "415.30", "Out of key  -  24 Hz away" },
        { "315",    keyC,      snap,  "Nearest In-Key Snap",   "D4",      "293.66", "2nd of C  -  17 Hz away" },
        { "315",    keyC,      cut,   "Cut Candidate",         "D#/Eb4",  "311.13", "Out of key  -  try narrow Q cut here" },
        { "277.18", keyC,      snap,  "Nearest In-Key Snap",   "C4",      "261.63", "Root of C  -  15 Hz away" },
        { "261.63", keyC,      cut,   "Nearest Cut Candidate", "C#/Db4",  "277.18", "Out of key  -  15 Hz away" },
        { "349.23", keyFSharp, snap,  "In Key Snap",           "E#4",     "349.23", "7th of F#/Gb  -  safe to boost" },
        { "349.23", keyFSharp, cut,   "Nearest Cut Candidate", "E4",      "329.63", "Out of key  -  19 Hz away" },
        { "261.63", keyD,      snap,  "Nearest In-Key Snap",   "B3",      "246.94", "6th of D  -  14 Hz away" },
        { "16.35",  keyC,      cut,   "Nearest Cut Candidate", "C#/Db0",  "17.32",  "Out of key  -  0 Hz away" },
        { "33000",  keyC,      cut,   "Nearest Cut Candidate", "C#/Db11", "35.48k", "Out of key  -  1991 Hz away" },
        { "440",    keyC,      vocal, "Vocal Context",         "Mud Zone", "",      tipOf ("Mud Zone") },
        { "80",     keyC,      vocal, "Vocal Context",         "Sub / High-Pass", "", tipOf ("Sub / High-Pass") },
        { "33000",  keyC,      vocal, "Vocal Context",         "Ultrasonic Air Band", "", tipOf ("Ultrasonic Air Band") },
        { "315",    noKey,     vocal, "Vocal Context",         "Mud Zone", "",      tipOf ("Mud Zone") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (c.key) + ", card " + juce::String ((int) c.card));
        EditorHarness h;
        analyse (h, c.key, c.typed);
        const auto& e = *h.editor;
        const QuickCard* cards[] = { &e.snapCard, &e.cutCard, &e.vocalCard };
        const auto& card = *cards[c.card];

        EXPECT_FALSE (card.isShowingPlaceholder());
        EXPECT_EQ (card.getTitleText(), c.title);
        EXPECT_EQ (card.getValueText(), c.value);
        EXPECT_EQ (card.getSubtitleText(), c.subtitle);
        EXPECT_EQ (card.getDetailText(), c.detail);
    }
}

TEST (EditorAnalysis, WithoutAKeyTheSnapAndCutCardsAskForOne)
{
    EditorHarness h;
    analyse (h, noKey, "315");

    expectPlaceholder (h.editor->snapCard, snapHint);
    expectPlaceholder (h.editor->cutCard, cutHint);
    EXPECT_FALSE (h.editor->vocalCard.isShowingPlaceholder());
}

//==============================================================================
TEST (EditorAnalysis, TextWithoutAUsableFrequencyHidesThePanelAndKeepsTheOldResult)
{
    const char* const texts[] = {
        "abc", "", "0", "-5",
        // Values the note maths can't carry.
        "inf", "-inf", "nan", "1e400", "1e-4", "0.0009", "1.5e9", "1e-320", "1e308",
    };

    for (const auto key : { noKey, keyC, 11 })
    {
        for (const auto* text : texts)
        {
            SCOPED_TRACE (juce::String ("'") + text + "' in key " + juce::String (key));
            EditorHarness h;
            analyse (h, key, "440");
            ASSERT_TRUE (h.editor->hasResult);

            h.enter (text);
            expectInvalidPath (*h.editor);
            EXPECT_EQ (h.editor->resultNoteName, "A4");
            EXPECT_EQ (h.editor->resultFrequency, "440.00");
            EXPECT_EQ (h.processor.lastFreqInput.get(), text);
        }
    }
}

TEST (EditorAnalysis, TheEndsOfTheAnalysableRangeStillGiveANote)
{
    const struct { const char* typed; const char* note; } cases[] = {
        { "0.001",  "C-14" },       // note -156: octave -14 with truncating division
        { "1e9",    "A#/Bb25" },    // note 322
        { "1000000k", "A#/Bb25" },
    };

    for (const auto key : { noKey, keyC })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (key));
            EditorHarness h;
            analyse (h, key, c.typed);

            EXPECT_TRUE (h.editor->hasResult);
            EXPECT_EQ (h.editor->resultNoteName, c.note);
            EXPECT_FALSE (h.editor->vocalCard.isShowingPlaceholder());

            if (key >= 0)
            {
                EXPECT_FALSE (h.editor->snapCard.isShowingPlaceholder());
            }
        }
    }
}

TEST (EditorAnalysis, AirBandStartsAtNote144WithOrWithoutAKey)
{
    const struct { const char* typed; const char* note; bool airBand; } cases[] = {
        { "32534.73", "B10", false },
        { "32535",    "C11", true },
    };

    for (const auto key : { noKey, keyC })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (key));
            EditorHarness h;
            analyse (h, key, c.typed);

            EXPECT_EQ (h.editor->resultNoteName, c.note);
            EXPECT_EQ (h.editor->resultAirBand, c.airBand);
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

    EditorHarness h;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keyLine);
        h.clickKey (c.key);
        const auto& e = *h.editor;

        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (e.keyButtons[i]->getToggleState(), i == c.key) << "button " << i;

        EXPECT_TRUE (e.clearButton.isVisible());
        EXPECT_EQ (e.keyLabel.getText(), c.keyLine);
        EXPECT_EQ (e.hintLabel.getText(), c.hint);
        EXPECT_EQ (e.selectedKey, c.key);
        EXPECT_EQ (h.processor.selectedKey.load(), c.key);
    }
}

TEST (EditorKeySelection, ClickingTheLitButtonAgainKeepsItLit)
{
    EditorHarness h;
    h.clickKey (4);
    h.clickKey (4);

    EXPECT_TRUE (h.editor->keyButtons[4]->getToggleState());
    EXPECT_EQ (h.editor->selectedKey, 4);
}

TEST (EditorKeySelection, SelectingAKeyAnalysesTheBoxAtOnce)
{
    EditorHarness h;
    h.enter ("315");
    ASSERT_EQ (h.editor->resultKeyText, "Select a key for in/out-of-key result");

    h.clickKey (keyC);
    EXPECT_EQ (h.editor->resultKeyText, "C / Am");
    EXPECT_EQ (h.editor->resultCents, "+21 cents");
    EXPECT_EQ (h.editor->snapCard.getTitleText(), "Nearest In-Key Snap");
    EXPECT_EQ (h.editor->analysisCountdown, 0);
}

TEST (EditorKeySelection, SelectingAKeyWithAnEmptyBoxShowsNoResult)
{
    for (const auto* text : { "", "abc" })
    {
        EditorHarness h;
        h.enter (text);
        h.clickKey (keyD);

        EXPECT_EQ (h.editor->keyLabel.getText(), "D Major / Bm");
        EXPECT_EQ (h.editor->hintLabel.getText(), "Key of D selected. Type a frequency.");
        expectInvalidPath (*h.editor);
    }
}

TEST (EditorKeySelection, AKeyClickDuringTheDebounceAnalysesNowAndAgainLater)
{
    EditorHarness h;
    h.type ("440");
    h.tick();
    ASSERT_EQ (h.editor->analysisCountdown, 3);

    h.clickKey (keyC);
    EXPECT_TRUE (h.editor->hasResult);
    EXPECT_EQ (h.editor->resultNoteName, "A4");
    EXPECT_EQ (h.editor->analysisCountdown, 3);

    // The pending analysis still runs; it finds the same text.
    h.editor->resultNoteName = "stale";
    h.tick (3);
    EXPECT_EQ (h.editor->resultNoteName, "A4");
}

TEST (EditorKeySelection, ClearHidesTheResultAndLeavesTheBoxAlone)
{
    EditorHarness h;
    h.clickKey (keyC);
    h.enter ("440");
    ASSERT_TRUE (h.editor->hasResult);

    h.clickClear();
    const auto& e = *h.editor;

    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE (e.keyButtons[i]->getToggleState()) << "button " << i;

    EXPECT_FALSE (e.clearButton.isVisible());
    EXPECT_EQ (e.keyLabel.getText(), "");
    EXPECT_EQ (e.hintLabel.getText(), "Select your key above, then type a frequency here.");
    EXPECT_EQ (e.selectedKey, -1);
    EXPECT_EQ (h.processor.selectedKey.load(), -1);
    expectInvalidPath (e);
    EXPECT_EQ (e.frequencyInput.getText(), "440");
    EXPECT_EQ (h.processor.lastFreqInput.get(), "440");

    // The next edit brings back a result, now without a key.
    h.enter ("441");
    EXPECT_TRUE (h.editor->hasResult);
    EXPECT_EQ (h.editor->resultKeyText, "Select a key for in/out-of-key result");
}

TEST (EditorKeySelection, ClearWithoutAKeyStillShowsTheHints)
{
    EditorHarness h;
    h.clickClear();

    expectInvalidPath (*h.editor);
    EXPECT_EQ (h.processor.selectedKey.load(), -1);
}

TEST (EditorKeySelection, KeysOutsideTheTablesAreIgnored)
{
    EditorHarness h;
    h.clickKey (keyD);

    for (const auto key : { -1, 12, -2, 1000 })
    {
        h.editor->selectKey (key);
        EXPECT_EQ (h.editor->selectedKey, keyD);
        EXPECT_EQ (h.processor.selectedKey.load(), keyD);
    }
}

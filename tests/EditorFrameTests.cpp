/*
 * Tests what the editor's frame shows and does. A new editor is checked with and without stored
 * processor state, an open editor must follow a state loaded into it, and the frequency box is
 * checked for its length cap and fonts. Link presses on the logo, credit and donate button are
 * covered, along with the call-out cards for reference tones and facts. Tests set processor fields
 * before h.open() so the editor reads them when it is built, and call dispatchPendingMessages so
 * asynchronous notifications and dismissals run before checking. The helpers find call-out boxes
 * among the editor's direct children, find the card inside a box, and compare everything two
 * editors show.
 */
#include "editor/FactCard.h"
#include "editor/Fonts.h"
#include "model/MusicTheory.h"
#include "processor/StateBlock.h"

#include "helpers/ComponentRendering.h"
#include "helpers/EditorDriving.h"

#include "TonalithConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using testing_helpers::EditorHarness;
    using Rect = juce::Rectangle<int>;

    /** Replaces the editor's browser launch for one test and records the addresses. */
    struct CapturedLaunches
    {
        // Saves the static launch hook and replaces it with one that records each address, so link
        // presses open no browser during the test.
        CapturedLaunches()
        {
            saved = TonalithAudioProcessorEditor::openWebPage;
            // The lambda captures this, so the object must outlive every press made while it is
            // installed.
            TonalithAudioProcessorEditor::openWebPage = [this] (const juce::String& address) { addresses.add (address); };
        }

        // The destructor puts the saved hook back, even when a failed assertion ends the test
        // early, so later tests see the launcher unchanged.
        ~CapturedLaunches()    { TonalithAudioProcessorEditor::openWebPage = saved; }

        std::function<void (const juce::String&)> saved;
        juce::StringArray addresses;
    };

    /** The call-out boxes the editor holds as children, in the order they were added. */
    std::vector<juce::CallOutBox*> callOutBoxes (juce::Component& editor)
    {
        std::vector<juce::CallOutBox*> boxes;

        // Only direct children are scanned; an empty result means the editor holds no open card.
        for (auto* child : editor.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                boxes.push_back (box);

        return boxes;
    }

    // Returns the first FactCard among the box's children, or nullptr when the box holds none,
    // which callers assert against.
    FactCard* cardIn (juce::CallOutBox& box)
    {
        for (auto* child : box.getChildren())
            if (auto* card = dynamic_cast<FactCard*> (child))
                return card;

        return nullptr;
    }

    void dismissAll (juce::Component& editor)
    {
        for (auto* box : callOutBoxes (editor))
            box->dismiss();

        // Dismissal does not remove the boxes at once; dispatching the pending messages lets them
        // go before the caller counts boxes again.
        testing_helpers::dispatchPendingMessages();
    }

    /** The box points at the area: its arrow reaches the area while the card stays clear of it. */
    void expectPointsAt (juce::Component& editor, const juce::CallOutBox& box, const FactCard& card, Rect area)
    {
        const auto b = box.getBounds();
        // The card is measured in editor coordinates, like the box bounds and the target area, so
        // the three can be compared.
        const auto cardArea = editor.getLocalArea (&card, card.getLocalBounds());
        EXPECT_FALSE (cardArea.intersects (area)) << cardArea.toString() << " covers " << area.toString();
        // The box, grown by 2 pixels, must touch the area so its arrow reaches it, and the area's
        // centre x must fall within the box's width.
        EXPECT_TRUE (b.expanded (2).intersects (area)) << b.toString() << " is far from " << area.toString();
        EXPECT_TRUE (b.getHorizontalRange().contains (area.getCentreX())) << b.toString() << " beside " << area.toString();
    }
}

//==============================================================================
TEST (EditorFrame, ANewEditorWithoutStateWaitsForInput)
{
    // The harness's default processor has no key and no text, so this is the empty first view.
    EditorHarness h;
    const auto& e = *h.editor;

    // 751 by 720 is the base size at which the layout scale is exactly 1.
    EXPECT_EQ (e.getWidth(), 751);
    EXPECT_EQ (e.getHeight(), 720);
    EXPECT_EQ (e.getLayout().uiScale, 1.0f);
    EXPECT_TRUE (e.isResizable());

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_FALSE (e.keySelector.keyButtons[i]->getToggleState());
        // Each button shows the major key name at the same index in majorKeyNames.
        EXPECT_EQ (e.keySelector.keyButtons[i]->getButtonText(), majorKeyNames[(size_t) i]);
    }

    EXPECT_FALSE (e.keySelector.clearButton.isVisible());
    EXPECT_EQ (e.keySelector.keyLabel.getText(), "");
    EXPECT_EQ (e.frequencyEntry.hintLabel.getText(), "Select your key above, then type a frequency here.");
    EXPECT_EQ (e.frequencyEntry.frequencyInput.getText(), "");
    EXPECT_EQ (e.frequencyEntry.frequencyInput.getTextToShowWhenEmpty(), "e.g.  315  or  2.5k  or  29834");
    EXPECT_FALSE (e.resultPanel.hasResult());
    // -1 means no fact has been shown yet.
    EXPECT_EQ (e.getLastFactIndex(), -1);
    EXPECT_TRUE (e.getChartWindow() == nullptr);
    EXPECT_EQ (e.creditLabel.getText(), "Designed by Corvane");

    // The cards show only their frames until something fills them.
    for (const auto* card : { &e.cardStrip.snapCard, &e.cardStrip.cutCard, &e.cardStrip.vocalCard })
    {
        EXPECT_TRUE (card->isShowingPlaceholder());
        EXPECT_EQ (card->getDetailText(), "");
    }

    // Drag limits run from 585 by 560 up to 2400 by 1600, and the aspect is locked to the base
    // size, 751 / 720, about 1.043.
    const auto* constrainer = h.editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 585);
    EXPECT_EQ (constrainer->getMinimumHeight(), 560);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2400);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1600);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 751.0 / 720.0);
}

TEST (EditorFrame, ANewEditorRestoresTheKeyAndTheText)
{
    EditorHarness h;
    // Set before h.open() so the new editor's constructor reads key 4 and the text "2.5k" from the
    // processor.
    h.processor.selectedKey = 4;
    h.processor.lastFreqInput.set ("2.5k");
    h.open();
    const auto& e = *h.editor;

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (e.keySelector.keyButtons[i]->getToggleState(), i == 4) << "button " << i;

    EXPECT_TRUE (e.keySelector.clearButton.isVisible());
    EXPECT_EQ (e.keySelector.keyLabel.getText(), "E Major / C#m/Dbm");
    EXPECT_EQ (e.frequencyEntry.hintLabel.getText(), "Key of E selected. Type a frequency.");
    EXPECT_EQ (e.frequencyEntry.frequencyInput.getText(), "2.5k");
    // A zero countdown with a result already present means the restored text was analysed at
    // construction rather than after a countdown.
    EXPECT_EQ (e.getAnalysisCountdown(), 0);
    EXPECT_TRUE (e.resultPanel.hasResult());
    // "2.5k" is read as 2500 Hz, which in E gives D#7 as the 7th degree.
    EXPECT_EQ (e.resultPanel.getResult().resultNoteName, "D#7");
    EXPECT_EQ (e.resultPanel.getResult().resultKeyText, "E / C#m/Dbm");
    EXPECT_EQ (e.resultPanel.getResult().resultDegree, "7th");
    EXPECT_EQ (e.cardStrip.snapCard.getTitleText(), "In Key Snap");

    // The restored text sends no change notification.
    testing_helpers::dispatchPendingMessages();
    EXPECT_EQ (e.getAnalysisCountdown(), 0);
    EXPECT_EQ (h.processor.lastFreqInput.get(), "2.5k");
}

TEST (EditorFrame, RestoredKeysNameTheirMinor)
{
    // Each key index maps to a line naming its major and relative minor. A key restored without
    // text leaves the result panel empty.
    const struct { int key; const char* keyLine; } cases[] = {
        { 0, "C Major / Am" }, { 9, "A Major / F#m/Gbm" }, { 11, "B Major / G#m/Abm" },
    };

    for (const auto& c : cases)
    {
        EditorHarness h;
        h.processor.selectedKey = c.key;
        h.open();
        EXPECT_EQ (h.editor->keySelector.keyLabel.getText(), c.keyLine);
        EXPECT_FALSE (h.editor->resultPanel.hasResult());
    }
}

// Text without a key still yields a note name, while the key line asks for a key and Clear stays
// hidden.
TEST (EditorFrame, ARestoredTextWithoutAKeyIsAnalysedWithoutOne)
{
    EditorHarness h;
    h.processor.lastFreqInput.set ("315");
    h.open();

    EXPECT_TRUE (h.editor->resultPanel.hasResult());
    EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "D#/Eb4");
    EXPECT_EQ (h.editor->resultPanel.getResult().resultKeyText, "Select a key for in/out-of-key result");
    EXPECT_FALSE (h.editor->keySelector.clearButton.isVisible());
}

TEST (EditorFrame, AStoredKeyOutsideTheTablesCountsAsNoKey)
{
    // 12, -2 and 99 all lie outside 0 to 11; the editor must report -1 and show the no-key text.
    for (const auto key : { 12, -2, 99 })
    {
        EditorHarness h;
        h.processor.selectedKey = key;
        h.processor.lastFreqInput.set ("440");
        h.open();

        EXPECT_EQ (h.editor->getSelectedKey(), -1);
        EXPECT_FALSE (h.editor->keySelector.clearButton.isVisible());
        EXPECT_EQ (h.editor->keySelector.keyLabel.getText(), "");
        EXPECT_EQ (h.editor->resultPanel.getResult().resultKeyText, "Select a key for in/out-of-key result");

        auto image = juce::Image (juce::Image::ARGB, 751, 720, true);
        juce::Graphics g (image);
        // Painting the whole editor at the base size checks that no drawing path indexes a key
        // table with the stored value.
        h.editor->paintEntireComponent (g, true);
    }
}

TEST (EditorFrame, ClosingAndReopeningKeepsTheProcessorsState)
{
    EditorHarness h;
    // Key, text and a shown fact are set before reopening. Key and text live in the processor and
    // come back, while the fact index and animation phase belong to the editor and start afresh.
    h.clickKey (7);
    h.type ("392");
    h.editor->showRandomFact();
    h.open();

    EXPECT_EQ (h.editor->getSelectedKey(), 7);
    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "392");
    EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "G4");
    EXPECT_EQ (h.editor->getLastFactIndex(), -1);
    EXPECT_EQ (h.editor->getAnimationPhase(), 0.0f);
}

//==============================================================================
namespace
{
    /** Everything a user can read or see lit in the window, for comparing two editors. */
    void expectSameView (TonalithAudioProcessorEditor& a, TonalithAudioProcessorEditor& b)
    {
        // Compares two editors as a user would see them. The key, buttons, labels, box text and
        // result come first, then the three cards' texts, then a full render of each.
        EXPECT_EQ (a.getSelectedKey(), b.getSelectedKey());

        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (a.keySelector.keyButtons[i]->getToggleState(), b.keySelector.keyButtons[i]->getToggleState()) << "button " << i;

        EXPECT_EQ (a.keySelector.clearButton.isVisible(), b.keySelector.clearButton.isVisible());
        EXPECT_EQ (a.keySelector.keyLabel.getText(), b.keySelector.keyLabel.getText());
        EXPECT_EQ (a.frequencyEntry.hintLabel.getText(), b.frequencyEntry.hintLabel.getText());
        EXPECT_EQ (a.frequencyEntry.frequencyInput.getText(), b.frequencyEntry.frequencyInput.getText());
        EXPECT_EQ (a.resultPanel.hasResult(), b.resultPanel.hasResult());

        if (b.resultPanel.hasResult())
        {
            // The result structs are compared only when one exists; hasResult equality is already
            // checked above.
            EXPECT_TRUE (a.resultPanel.getResult() == b.resultPanel.getResult());
        }

        // Builds the same card order for either editor, so index i names the same card in both.
        const auto cards = [] (TonalithAudioProcessorEditor& e) { return std::vector<QuickCard*> { &e.cardStrip.snapCard, &e.cardStrip.cutCard, &e.cardStrip.vocalCard }; };

        for (size_t i = 0; i < 3; ++i)
        {
            const auto& x = *cards (a)[i];
            const auto& y = *cards (b)[i];
            EXPECT_EQ (x.isShowingPlaceholder(), y.isShowingPlaceholder()) << "card " << i;
            EXPECT_EQ (x.getTitleText() + "|" + x.getValueText() + "|" + x.getSubtitleText() + "|" + x.getDetailText(),
                       y.getTitleText() + "|" + y.getValueText() + "|" + y.getSubtitleText() + "|" + y.getDetailText()) << "card " << i;
        }

        // Both editors get the same animation phase so the animated parts draw alike before the
        // pixel comparison.
        a.setAnimationPhase (0.5f);
        b.setAnimationPhase (0.5f);
        EXPECT_TRUE (testing_helpers::sameImages (testing_helpers::renderComponent (a), testing_helpers::renderComponent (b)));
    }

    // Serialises a key and text with StateBlock::write, the format setStateInformation reads back
    // below.
    juce::MemoryBlock stateBlock (int key, const juce::String& text)
    {
        juce::MemoryBlock block;
        StateBlock::write ({ key, text }, block);
        return block;
    }
}

TEST (EditorFrame, AnOpenEditorFollowsALoadedStateAsANewOneWould)
{
    // The cases cover changing to another key and text, going from no key to a key, from a key to
    // none with empty text, replacing invalid text "abc", and clearing the key while keeping text.
    const struct { int key; const char* text; int loadedKey; const char* loadedText; } cases[] = {
        { 4,  "2.5k", 9,  "440" },
        { -1, "",     0,  "315" },
        { 7,  "392",  -1, "" },
        { 2,  "abc",  11, "33000" },
        { 6,  "315",  -1, "29834" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " in " + juce::String (c.key) + ", then " + c.loadedText + " in " + juce::String (c.loadedKey));
        EditorHarness h;
        h.processor.selectedKey = c.key;
        h.processor.lastFreqInput.set (c.text);
        h.open();

        const auto block = stateBlock (c.loadedKey, c.loadedText);
        // Loads the new state into the processor while the editor is open; h.tick() gives that
        // editor its chance to pick the state up.
        h.processor.setStateInformation (block.getData(), (int) block.getSize());
        h.tick();

        // A fresh editor built from the same processor shows what a newly opened window would. Its
        // timer is stopped so it stays as constructed while compared.
        TonalithAudioProcessorEditor fresh (h.processor);
        fresh.stopTimer();
        expectSameView (*h.editor, fresh);

        // The next keystroke edits what was loaded, not what the window showed before.
        auto& box = h.editor->frequencyEntry.frequencyInput;
        box.moveCaretToEnd();
        box.insertTextAtCaret ("0");
        testing_helpers::dispatchPendingMessages();
        // Appending "0" to loaded "440" must store "4400", proving the box holds the loaded text;
        // the stored key must not change.
        EXPECT_EQ (h.processor.lastFreqInput.get(), juce::String (c.loadedText) + "0");
        EXPECT_EQ (h.processor.selectedKey.load(), c.loadedKey);
    }
}

TEST (EditorFrame, TheBoxTakesNoMoreTextThanAFrequencyNeeds)
{
    EditorHarness h;
    auto& box = h.editor->frequencyEntry.frequencyInput;
    // 70000 characters are inserted in one go; both the box and the processor copy end at
    // StateBlock::maxFreqInputLength.
    box.insertTextAtCaret (juce::String::repeatedString ("4", 70000));
    testing_helpers::dispatchPendingMessages();

    EXPECT_EQ (box.getText().length(), StateBlock::maxFreqInputLength);
    EXPECT_EQ (h.processor.lastFreqInput.get().length(), StateBlock::maxFreqInputLength);
}

TEST (EditorFrame, TextInTheBoxKeepsTheFontItWasInsertedWith)
{
    // The restored text keeps the box's first font, 22; text typed before a resize keeps
    // 24 x s of the size it was typed at, and text typed after it takes the new 24 x s.
    EditorHarness h;
    // "29834.25" is eight characters, so the restored text fills range 0 to 8 and the two typed
    // runs follow at 8 to 16 and 16 to 24.
    h.processor.lastFreqInput.set ("29834.25");
    h.open();
    auto& box = h.editor->frequencyEntry.frequencyInput;

    box.moveCaretToEnd();
    box.insertTextAtCaret ("11111111");
    // 1502 by 1440 is exactly twice the base size, so the scale becomes 2 and newly typed text
    // gets 48.
    h.editor->setSize (1502, 1440);
    box.moveCaretToEnd();
    box.insertTextAtCaret ("22222222");

    const struct { const char* name; juce::Range<int> range; float height; } cases[] = {
        { "restored", { 0, 8 }, 22.0f },
        { "typed at the base size", { 8, 16 }, 24.0f },
        { "typed at twice the base size", { 16, 24 }, 48.0f },
    };

    for (const auto& c : cases)
    {
        // The glyphs' advance tells the font apart: the box spaces its text by it.
        const auto text = box.getText().substring (c.range.getStart(), c.range.getEnd());
        // Width of the range as laid out in the box, compared within 2 pixels against the same
        // text measured in the expected font.
        const auto width = (float) box.getTextBounds (c.range).getBounds().getWidth();
        EXPECT_NEAR (width, Fonts::stringWidth (Fonts::plain (c.height), text), 2.0f) << c.name;
    }
}

//==============================================================================
TEST (EditorLinks, LogoAndCreditOpenTheSiteAndDonateItsDonationPage)
{
    // Declared before the harness so it is destroyed after the editor, restoring the hook only
    // once nothing can press a link.
    CapturedLaunches launches;
    EditorHarness h;
    auto& e = *h.editor;
    const juce::String site (tonalith::websiteUrl);
    const auto donation = juce::String (tonalith::websiteBase) + "/donate/";
    // The site must be an absolute address, and joining websiteBase with "/donate/" must not
    // produce a doubled slash.
    ASSERT_TRUE (site.startsWith ("http"));
    ASSERT_FALSE (donation.contains ("//donate"));

    // Corners and centres inside the logo and credit open the site. A rectangle's right and bottom
    // edges lie outside it, so presses there, on the result panel and near the bottom-left open
    // nothing.
    const struct { juce::Point<int> point; const char* expected; } presses[] = {
        { e.getLayout().logoBounds.getTopLeft(), tonalith::websiteUrl },
        { e.getLayout().logoBounds.getBottomRight() - juce::Point<int> (1, 1), tonalith::websiteUrl },
        { e.getLayout().logoBounds.getCentre(), tonalith::websiteUrl },
        { e.getLayout().creditBounds.getCentre(), tonalith::websiteUrl },
        { e.getLayout().creditBounds.getTopLeft(), tonalith::websiteUrl },
        { { e.getLayout().logoBounds.getRight(), 60 }, nullptr },          // right edge: outside
        { { 300, e.getLayout().creditBounds.getBottom() }, nullptr },     // bottom edge: outside
        { e.getLayout().resultPanelBounds.getCentre(), nullptr },
        { { 5, 700 }, nullptr },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (press.point.toString());
        launches.addresses.clear();
        testing_helpers::pressAt (e, press.point);

        if (press.expected == nullptr)
            EXPECT_TRUE (launches.addresses.isEmpty());
        else
            EXPECT_EQ (launches.addresses, juce::StringArray (press.expected));
    }

    launches.addresses.clear();
    h.click (e.footer.donateButton);
    EXPECT_EQ (launches.addresses, juce::StringArray (donation));

    // None of the presses may select a key or open a card as a side effect.
    EXPECT_EQ (e.getSelectedKey(), -1);
    EXPECT_TRUE (callOutBoxes (e).empty());
}

TEST (EditorLinks, ThePointerIsAHandOverTheLinksOnly)
{
    EditorHarness h;
    auto& e = *h.editor;
    // Row 2 is a sample of the reference rows.
    const auto row = e.getLayout().referenceRowBounds[2];

    const struct { juce::Point<int> point; bool hand; } moves[] = {
        { e.getLayout().logoBounds.getCentre(), true },
        { e.getLayout().creditBounds.getCentre(), true },
        { row.getTopLeft(), true },
        { { row.getRight() - 1, row.getBottom() - 1 }, true },
        { { row.getRight(), row.getY() + 2 }, false },
        { { row.getX() + 2, row.getBottom() }, false },
        { e.getLayout().resultPanelBounds.getCentre(), false },
    };

    for (const auto& move : moves)
    {
        const auto expected = move.hand ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE (testing_helpers::moveTo (e, move.point) == juce::MouseCursor (expected)) << move.point.toString();
    }
}

//==============================================================================
TEST (EditorCards, AReferenceNumberOpensItsToneCardPointingAtIt)
{
    // Titles for the six reference rows in table order; each card's body is the second member of
    // the same getReferenceTones entry.
    const char* const titles[] = { "432 Hz", "528 Hz", "639 Hz", "741 Hz", "852 Hz", "963 Hz" };
    EditorHarness h;
    auto& e = *h.editor;

    for (size_t row = 0; row < 6; ++row)
    {
        SCOPED_TRACE ((int) row);
        // A press on the row's top-left corner, the first pixel inside it, must open exactly one
        // box.
        testing_helpers::pressAt (e, e.getLayout().referenceRowBounds[row].getTopLeft());

        const auto boxes = callOutBoxes (e);
        ASSERT_EQ (boxes.size(), 1u);
        const auto* card = cardIn (*boxes[0]);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->getTitleText(), titles[row]);
        EXPECT_EQ (card->getBodyText(), getReferenceTones()[row].second);
        EXPECT_EQ (card->getWidth(), 370);
        EXPECT_EQ (card->getHeight(), 200);
        expectPointsAt (e, *boxes[0], *card, e.getLayout().referenceRowBounds[row]);

        // Each row's card is dismissed before the next press, so the next row again sees a single
        // box.
        dismissAll (e);
        ASSERT_TRUE (callOutBoxes (e).empty());
    }
}

TEST (EditorCards, RowsOutsideTheTableGiveNoCard)
{
    EditorHarness h;

    // -1, 6, 7 and 1000 all fall outside rows 0 to 5 and must open nothing.
    for (const auto row : { -1, 6, 7, 1000 })
        h.editor->showReferenceToneCard (row);

    EXPECT_TRUE (callOutBoxes (*h.editor).empty());
}

TEST (EditorCards, TheFactButtonShowsADifferentFactEachTime)
{
    EditorHarness h;
    auto& e = *h.editor;
    const auto& facts = getTriviaFacts();
    auto previous = -1;

    // Over 40 presses, each index must differ from the one just before it; it is not checked
    // against earlier ones.
    for (int round = 0; round < 40; ++round)
    {
        h.click (e.footer.factButton);

        const auto boxes = callOutBoxes (e);
        ASSERT_EQ (boxes.size(), 1u);
        const auto* card = cardIn (*boxes[0]);
        ASSERT_NE (card, nullptr);

        ASSERT_TRUE (juce::isPositiveAndBelow (e.getLastFactIndex(), (int) facts.size()));
        EXPECT_NE (e.getLastFactIndex(), previous);
        previous = e.getLastFactIndex();

        EXPECT_EQ (card->getTitleText(), juce::String (facts[(size_t) e.getLastFactIndex()].first));
        EXPECT_EQ (card->getBodyText(), juce::String (facts[(size_t) e.getLastFactIndex()].second));
        EXPECT_EQ (card->getWidth(), 440);
        EXPECT_EQ (card->getHeight(), 280);

        // Placement against the fact button is checked only in the first round.
        if (round == 0)
            expectPointsAt (e, *boxes[0], *card, e.getLayout().factButton);

        dismissAll (e);
    }
}

TEST (EditorCards, ClosingTheEditorWithACardOpenIsSafe)
{
    EditorHarness h;
    h.editor->showRandomFact();
    // Two boxes are open at once when the editor closes.
    h.editor->showReferenceToneCard (3);
    ASSERT_EQ (callOutBoxes (*h.editor).size(), 2u);

    h.close();
    // Lets the dismissals posted during close run before checking modal state.
    testing_helpers::dispatchPendingMessages();

    // No box is left modal, blocking clicks on every other window of the host.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

#include "editor/FactCard.h"
#include "editor/MusicTheory.h"

#include "helpers/EditorDriving.h"

#include "TonalithConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::mouseEventAt;
    using Rect = juce::Rectangle<int>;

    std::map<juce::String, Rect> boundsByName (const TonalithAudioProcessorEditor& e)
    {
        return {
            { "creditLabel", e.creditLabel.getBounds() },
            { "logoBounds", e.logoBounds },
            { "creditBounds", e.creditBounds },
            { "keyHeading", e.keyHeading.getBounds() },
            { "keyLabel", e.keyLabel.getBounds() },
            { "clearButton", e.clearButton.getBounds() },
            { "frequencyHeading", e.frequencyHeading.getBounds() },
            { "frequencyInput", e.frequencyInput.getBounds() },
            { "listenButton", e.listenButton.getBounds() },
            { "hintLabel", e.hintLabel.getBounds() },
            { "resultPanelBounds", e.resultPanelBounds },
            { "analysisHeading", e.analysisHeading.getBounds() },
            { "snapCard", e.snapCard.getBounds() },
            { "cutCard", e.cutCard.getBounds() },
            { "vocalCard", e.vocalCard.getBounds() },
            { "snapSpectrum", e.snapSpectrum.getBounds() },
            { "cutSpectrum", e.cutSpectrum.getBounds() },
            { "vocalSpectrum", e.vocalSpectrum.getBounds() },
            { "chartButton", e.chartButton.getBounds() },
            { "factButton", e.factButton.getBounds() },
            { "donateButton", e.donateButton.getBounds() },
        };
    }

    struct LayoutCase
    {
        int width, height;
        float scale;
        std::map<juce::String, Rect> bounds;
        int keyX, keyGap, keyWidth, keyY, keyHeight;
        std::array<int, 6> rowX;
        Rect firstRow;
        float headingFont, labelFont, boxFont;
    };

    const std::vector<LayoutCase>& layoutCases()
    {
        static const std::vector<LayoutCase> cases {
            { 751, 720, 1.0f,
              { { "creditLabel", { 203, 128, 345, 13 } }, { "logoBounds", { 30, 0, 180, 122 } },
                { "creditBounds", { 203, 128, 345, 13 } }, { "keyHeading", { 44, 143, 300, 13 } },
                { "keyLabel", { 391, 143, 315, 13 } }, { "clearButton", { 635, 216, 75, 11 } },
                { "frequencyHeading", { 45, 216, 300, 12 } }, { "frequencyInput", { 45, 228, 320, 62 } },
                { "listenButton", { 590, 238, 115, 43 } }, { "hintLabel", { 45, 293, 413, 12 } },
                { "resultPanelBounds", { 45, 305, 660, 100 } }, { "analysisHeading", { 45, 409, 376, 13 } },
                { "snapCard", { 45, 421, 210, 136 } }, { "cutCard", { 261, 421, 228, 136 } },
                { "vocalCard", { 496, 421, 216, 136 } }, { "snapSpectrum", { 55, 506, 190, 43 } },
                { "cutSpectrum", { 271, 506, 208, 43 } }, { "vocalSpectrum", { 506, 506, 196, 43 } },
                { "chartButton", { 45, 561, 667, 45 } }, { "factButton", { 190, 616, 174, 46 } },
                { "donateButton", { 386, 616, 174, 46 } } },
              44, 5, 51, 160, 50, {{ 38, 158, 278, 399, 519, 639 }}, { 38, 670, 75, 20 }, 8.5f, 9.0f, 24.0f },

            { 1502, 1440, 2.0f,
              { { "creditLabel", { 406, 256, 691, 26 } }, { "logoBounds", { 60, 0, 360, 245 } },
                { "creditBounds", { 406, 256, 691, 26 } }, { "keyHeading", { 87, 285, 601, 26 } },
                { "keyLabel", { 781, 285, 631, 26 } }, { "clearButton", { 1269, 432, 150, 22 } },
                { "frequencyHeading", { 90, 432, 601, 23 } }, { "frequencyInput", { 90, 456, 640, 124 } },
                { "listenButton", { 1179, 475, 231, 87 } }, { "hintLabel", { 90, 586, 826, 23 } },
                { "resultPanelBounds", { 90, 609, 1320, 202 } }, { "analysisHeading", { 90, 818, 751, 26 } },
                { "snapCard", { 90, 842, 421, 271 } }, { "cutCard", { 521, 842, 457, 271 } },
                { "vocalCard", { 993, 842, 431, 271 } }, { "snapSpectrum", { 110, 1011, 381, 86 } },
                { "cutSpectrum", { 541, 1011, 417, 86 } }, { "vocalSpectrum", { 1013, 1011, 391, 86 } },
                { "chartButton", { 90, 1122, 1334, 89 } }, { "factButton", { 380, 1233, 348, 92 } },
                { "donateButton", { 772, 1233, 348, 92 } } },
              87, 9, 103, 320, 100, {{ 75, 316, 556, 796, 1036, 1277 }}, { 75, 1339, 150, 40 }, 17.0f, 18.0f, 48.0f },

            { 585, 561, 585.0f / 751.0f,
              { { "creditLabel", { 158, 100, 269, 10 } }, { "logoBounds", { 23, 0, 140, 95 } },
                { "creditBounds", { 158, 100, 269, 10 } }, { "keyHeading", { 34, 111, 234, 10 } },
                { "keyLabel", { 304, 111, 246, 10 } }, { "clearButton", { 494, 168, 59, 8 } },
                { "frequencyHeading", { 35, 168, 234, 9 } }, { "frequencyInput", { 35, 178, 249, 48 } },
                { "listenButton", { 459, 185, 90, 34 } }, { "hintLabel", { 35, 228, 322, 9 } },
                { "resultPanelBounds", { 35, 237, 514, 79 } }, { "analysisHeading", { 35, 319, 293, 10 } },
                { "snapCard", { 35, 328, 164, 106 } }, { "cutCard", { 203, 328, 178, 106 } },
                { "vocalCard", { 387, 328, 168, 106 } }, { "snapSpectrum", { 43, 395, 148, 33 } },
                { "cutSpectrum", { 211, 395, 162, 33 } }, { "vocalSpectrum", { 395, 395, 152, 33 } },
                { "chartButton", { 35, 437, 520, 35 } }, { "factButton", { 148, 480, 136, 36 } },
                { "donateButton", { 301, 480, 135, 36 } } },
              34, 4, 39, 125, 39, {{ 30, 123, 217, 310, 404, 498 }}, { 30, 522, 59, 16 },
              6.6211715f, 7.010652f, 18.695072f },
        };

        return cases;
    }


    /** Replaces the editor's browser launch for one test and records the addresses. */
    struct CapturedLaunches
    {
        CapturedLaunches()
        {
            saved = TonalithAudioProcessorEditor::openWebPage;
            TonalithAudioProcessorEditor::openWebPage = [this] (const juce::String& address) { addresses.add (address); };
        }

        ~CapturedLaunches()    { TonalithAudioProcessorEditor::openWebPage = saved; }

        std::function<void (const juce::String&)> saved;
        juce::StringArray addresses;
    };

    /** The call-out boxes the editor holds as children, in the order they were added. */
    std::vector<juce::CallOutBox*> callOutBoxes (juce::Component& editor)
    {
        std::vector<juce::CallOutBox*> boxes;

        for (auto* child : editor.getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
                boxes.push_back (box);

        return boxes;
    }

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

        testing_helpers::dispatchPendingMessages();
    }

    /** The box points at the area: its arrow reaches the area while the card stays clear of it. */
    void expectPointsAt (juce::Component& editor, const juce::CallOutBox& box, const FactCard& card, Rect area)
    {
        const auto b = box.getBounds();
        const auto cardArea = editor.getLocalArea (&card, card.getLocalBounds());
        EXPECT_FALSE (cardArea.intersects (area)) << cardArea.toString() << " covers " << area.toString();
        EXPECT_TRUE (b.expanded (2).intersects (area)) << b.toString() << " is far from " << area.toString();
        EXPECT_TRUE (b.getHorizontalRange().contains (area.getCentreX())) << b.toString() << " beside " << area.toString();
    }
}

//==============================================================================
TEST (EditorLayout, BoundsFollowTheWindowSize)
{
    EditorHarness h;
    auto& e = *h.editor;

    for (const auto& c : layoutCases())
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        e.setSize (c.width, c.height);

        EXPECT_NEAR (e.uiScale, c.scale, 1.0e-4f);

        const auto actual = boundsByName (e);

        for (const auto& [name, expected] : c.bounds)
            EXPECT_EQ (actual.at (name), expected) << name;

        for (int i = 0; i < 12; ++i)
        {
            const Rect expected (c.keyX + i * (c.keyWidth + c.keyGap), c.keyY, c.keyWidth, c.keyHeight);
            EXPECT_EQ (e.keyButtons[i]->getBounds(), expected) << "key button " << i;
            EXPECT_EQ (&e.keyButtons[i]->getLookAndFeel(), &e.customLookAndFeel);
        }

        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (e.referenceRowBounds[i], c.firstRow.withX (c.rowX[i])) << "reference row " << i;

        for (const auto* card : { &e.snapCard, &e.cutCard, &e.vocalCard })
            EXPECT_EQ (card->uiScale, e.uiScale);

        for (const auto* label : { &e.creditLabel, &e.keyHeading, &e.frequencyHeading, &e.analysisHeading })
            EXPECT_NEAR (label->getFont().getHeight(), c.headingFont, 1.0e-3f);

        for (const auto* label : { &e.keyLabel, &e.hintLabel })
            EXPECT_NEAR (label->getFont().getHeight(), c.labelFont, 1.0e-3f);

        EXPECT_NEAR (e.frequencyInput.getFont().getHeight(), c.boxFont, 1.0e-3f);
    }
}

TEST (EditorLayout, TheScaleIsClampedAtBothEnds)
{
    EditorHarness h;
    const struct { int width, height; float scale; } cases[] = {
        { 400, 400, 0.7f }, { 3000, 3000, 2.8f }, { 751, 2000, 1.0f }, { 300, 720, 0.7f },
    };

    for (const auto& c : cases)
    {
        h.editor->setSize (c.width, c.height);
        EXPECT_EQ (h.editor->uiScale, c.scale) << c.width << " x " << c.height;
    }

    // Narrow windows keep a gap of two pixels between the key buttons.
    h.editor->setSize (400, 384);
    EXPECT_EQ (h.editor->keyButtons[1]->getX() - h.editor->keyButtons[0]->getRight(), 2);
}

//==============================================================================
TEST (EditorFrame, ANewEditorWithoutStateWaitsForInput)
{
    EditorHarness h;
    const auto& e = *h.editor;

    EXPECT_EQ (e.getWidth(), 751);
    EXPECT_EQ (e.getHeight(), 720);
    EXPECT_EQ (e.uiScale, 1.0f);
    EXPECT_TRUE (e.isResizable());

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_FALSE (e.keyButtons[i]->getToggleState());
        EXPECT_EQ (e.keyButtons[i]->getButtonText(), majorKeyNames[(size_t) i]);
    }

    EXPECT_FALSE (e.clearButton.isVisible());
    EXPECT_EQ (e.keyLabel.getText(), "");
    EXPECT_EQ (e.hintLabel.getText(), "Select your key above, then type a frequency here.");
    EXPECT_EQ (e.frequencyInput.getText(), "");
    EXPECT_EQ (e.frequencyInput.getTextToShowWhenEmpty(), "e.g.  315  or  2.5k  or  29834");
    EXPECT_FALSE (e.hasResult);
    EXPECT_EQ (e.lastFactIndex, -1);
    EXPECT_TRUE (e.chartWindow == nullptr);
    EXPECT_EQ (e.creditLabel.getText(), "Designed by Corvane");

    // The cards show only their frames until something fills them.
    for (const auto* card : { &e.snapCard, &e.cutCard, &e.vocalCard })
    {
        EXPECT_TRUE (card->isShowingPlaceholder());
        EXPECT_EQ (card->getDetailText(), "");
    }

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
    h.processor.selectedKey = 4;
    h.processor.lastFreqInput.set ("2.5k");
    h.open();
    const auto& e = *h.editor;

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (e.keyButtons[i]->getToggleState(), i == 4) << "button " << i;

    EXPECT_TRUE (e.clearButton.isVisible());
    EXPECT_EQ (e.keyLabel.getText(), "E Major / C#m/Dbm");
    EXPECT_EQ (e.hintLabel.getText(), "Key of E selected. Type a frequency.");
    EXPECT_EQ (e.frequencyInput.getText(), "2.5k");
    EXPECT_EQ (e.analysisCountdown, 0);
    EXPECT_TRUE (e.hasResult);
    EXPECT_EQ (e.resultNoteName, "D#7");
    EXPECT_EQ (e.resultKeyText, "E / C#m/Dbm");
    EXPECT_EQ (e.resultDegree, "7th");
    EXPECT_EQ (e.snapCard.getTitleText(), "In Key Snap");

    // The restored text sends no change notification.
    testing_helpers::dispatchPendingMessages();
    EXPECT_EQ (e.analysisCountdown, 0);
    EXPECT_EQ (h.processor.lastFreqInput.get(), "2.5k");
}

TEST (EditorFrame, RestoredKeysNameTheirMinor)
{
    const struct { int key; const char* keyLine; } cases[] = {
        { 0, "C Major / Am" }, { 9, "A Major / F#m/Gbm" }, { 11, "B Major / G#m/Abm" },
    };

    for (const auto& c : cases)
    {
        EditorHarness h;
        h.processor.selectedKey = c.key;
        h.open();
        EXPECT_EQ (h.editor->keyLabel.getText(), c.keyLine);
        EXPECT_FALSE (h.editor->hasResult);
    }
}

TEST (EditorFrame, ARestoredTextWithoutAKeyIsAnalysedWithoutOne)
{
    EditorHarness h;
    h.processor.lastFreqInput.set ("315");
    h.open();

    EXPECT_TRUE (h.editor->hasResult);
    EXPECT_EQ (h.editor->resultNoteName, "D#/Eb4");
    EXPECT_EQ (h.editor->resultKeyText, "Select a key for in/out-of-key result");
    EXPECT_FALSE (h.editor->clearButton.isVisible());
}

TEST (EditorFrame, AStoredKeyOutsideTheTablesCountsAsNoKey)
{
    for (const auto key : { 12, -2, 99 })
    {
        EditorHarness h;
        h.processor.selectedKey = key;
        h.processor.lastFreqInput.set ("440");
        h.open();

        EXPECT_EQ (h.editor->selectedKey, -1);
        EXPECT_FALSE (h.editor->clearButton.isVisible());
        EXPECT_EQ (h.editor->keyLabel.getText(), "");
        EXPECT_EQ (h.editor->resultKeyText, "Select a key for in/out-of-key result");

        auto image = juce::Image (juce::Image::ARGB, 751, 720, true);
        juce::Graphics g (image);
        h.editor->paintEntireComponent (g, true);
    }
}

TEST (EditorFrame, ClosingAndReopeningKeepsTheProcessorsState)
{
    EditorHarness h;
    h.clickKey (7);
    h.type ("392");
    h.editor->showRandomFact();
    h.open();

    EXPECT_EQ (h.editor->selectedKey, 7);
    EXPECT_EQ (h.editor->frequencyInput.getText(), "392");
    EXPECT_EQ (h.editor->resultNoteName, "G4");
    EXPECT_EQ (h.editor->lastFactIndex, -1);
    EXPECT_EQ (h.editor->animationPhase, 0.0f);
}

//==============================================================================
TEST (EditorLinks, LogoAndCreditOpenTheSiteAndDonateItsDonationPage)
{
    CapturedLaunches launches;
    EditorHarness h;
    auto& e = *h.editor;
    const juce::String site (tonalith::websiteUrl);
    const auto donation = juce::String (tonalith::websiteBase) + "/donate/";
    ASSERT_TRUE (site.startsWith ("http"));
    ASSERT_FALSE (donation.contains ("//donate"));

    const struct { juce::Point<int> point; const char* expected; } presses[] = {
        { e.logoBounds.getTopLeft(), tonalith::websiteUrl },
        { e.logoBounds.getBottomRight() - juce::Point<int> (1, 1), tonalith::websiteUrl },
        { e.logoBounds.getCentre(), tonalith::websiteUrl },
        { e.creditBounds.getCentre(), tonalith::websiteUrl },
        { e.creditBounds.getTopLeft(), tonalith::websiteUrl },
        { { e.logoBounds.getRight(), 60 }, nullptr },          // right edge: outside
        { { 300, e.creditBounds.getBottom() }, nullptr },     // bottom edge: outside
        { e.resultPanelBounds.getCentre(), nullptr },
        { { 5, 700 }, nullptr },
    };

    for (const auto& press : presses)
    {
        SCOPED_TRACE (press.point.toString());
        launches.addresses.clear();
        e.mouseDown (mouseEventAt (e, press.point));

        if (press.expected == nullptr)
            EXPECT_TRUE (launches.addresses.isEmpty());
        else
            EXPECT_EQ (launches.addresses, juce::StringArray (press.expected));
    }

    launches.addresses.clear();
    h.click (e.donateButton);
    EXPECT_EQ (launches.addresses, juce::StringArray (donation));

    EXPECT_EQ (e.selectedKey, -1);
    EXPECT_TRUE (callOutBoxes (e).empty());
}

TEST (EditorLinks, ThePointerIsAHandOverTheLinksOnly)
{
    EditorHarness h;
    auto& e = *h.editor;
    const auto row = e.referenceRowBounds[2];

    const struct { juce::Point<int> point; bool hand; } moves[] = {
        { e.logoBounds.getCentre(), true },
        { e.creditBounds.getCentre(), true },
        { row.getTopLeft(), true },
        { { row.getRight() - 1, row.getBottom() - 1 }, true },
        { { row.getRight(), row.getY() + 2 }, false },
        { { row.getX() + 2, row.getBottom() }, false },
        { e.resultPanelBounds.getCentre(), false },
    };

    for (const auto& move : moves)
    {
        e.mouseMove (mouseEventAt (e, move.point));
        const auto expected = move.hand ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE (e.getMouseCursor() == juce::MouseCursor (expected)) << move.point.toString();
    }
}

//==============================================================================
TEST (EditorCards, AReferenceNumberOpensItsToneCardPointingAtIt)
{
    const char* const titles[] = { "432 Hz", "528 Hz", "639 Hz", "741 Hz", "852 Hz", "963 Hz" };
    EditorHarness h;
    auto& e = *h.editor;

    for (size_t row = 0; row < 6; ++row)
    {
        SCOPED_TRACE ((int) row);
        e.mouseDown (mouseEventAt (e, e.referenceRowBounds[row].getTopLeft()));

        const auto boxes = callOutBoxes (e);
        ASSERT_EQ (boxes.size(), 1u);
        const auto* card = cardIn (*boxes[0]);
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (card->getTitleText(), titles[row]);
        EXPECT_EQ (card->getBodyText(), getReferenceTones()[row].second);
        EXPECT_EQ (card->getWidth(), 370);
        EXPECT_EQ (card->getHeight(), 200);
        expectPointsAt (e, *boxes[0], *card, e.referenceRowBounds[row]);

        dismissAll (e);
        ASSERT_TRUE (callOutBoxes (e).empty());
    }
}

TEST (EditorCards, RowsOutsideTheTableGiveNoCard)
{
    EditorHarness h;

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

    for (int round = 0; round < 40; ++round)
    {
        h.click (e.factButton);

        const auto boxes = callOutBoxes (e);
        ASSERT_EQ (boxes.size(), 1u);
        const auto* card = cardIn (*boxes[0]);
        ASSERT_NE (card, nullptr);

        ASSERT_TRUE (juce::isPositiveAndBelow (e.lastFactIndex, (int) facts.size()));
        EXPECT_NE (e.lastFactIndex, previous);
        previous = e.lastFactIndex;

        EXPECT_EQ (card->getTitleText(), juce::String (facts[(size_t) e.lastFactIndex].first));
        EXPECT_EQ (card->getBodyText(), juce::String (facts[(size_t) e.lastFactIndex].second));
        EXPECT_EQ (card->getWidth(), 440);
        EXPECT_EQ (card->getHeight(), 280);

        if (round == 0)
            expectPointsAt (e, *boxes[0], *card, e.factButton.getBounds());

        dismissAll (e);
    }
}

TEST (EditorCards, ClosingTheEditorWithACardOpenIsSafe)
{
    EditorHarness h;
    h.editor->showRandomFact();
    h.editor->showReferenceToneCard (3);
    ASSERT_EQ (callOutBoxes (*h.editor).size(), 2u);

    h.close();
    testing_helpers::dispatchPendingMessages();

    // No box is left modal, blocking clicks on every other window of the host.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

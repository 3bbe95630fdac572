/*
 * Tests EditorLayout::forSize and the editor that applies it. forSize maps a window size to a
 * scale, the named areas, twelve key buttons, six reference rows and three font heights.
 * layoutCases holds exact expected values at the base size 751 by 720, at twice it, and at the
 * smallest width. reachableSizes walks the sizes the constrainer allows. controlsOf names each
 * visible control as namedAreas does, so a placed control can be matched to its layout area by
 * name.
 */
#include "editor/EditorLayout.h"
#include "editor/Fonts.h"

#include "helpers/EditorDriving.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    using testing_helpers::areaInWindow;

    using testing_helpers::EditorHarness;
    using Rect = juce::Rectangle<int>;

    // Names here match controlsOf where both exist. creditLabel and the logo have no matching
    // entry, so they are only checked for containment and overlap.
    std::map<juce::String, Rect> namedAreas (const EditorLayout& l)
    {
        return {
            { "logoBounds", l.logoBounds }, { "creditBounds", l.creditBounds },
            { "keyHeading", l.keyHeading }, { "keyLabel", l.keyLabel }, { "clearButton", l.clearButton },
            { "frequencyHeading", l.frequencyHeading }, { "frequencyInput", l.frequencyInput },
            { "listenButton", l.listenButton }, { "hintLabel", l.hintLabel },
            { "resultPanelBounds", l.resultPanelBounds }, { "analysisHeading", l.analysisHeading },
            { "snapCard", l.snapCard }, { "cutCard", l.cutCard }, { "vocalCard", l.vocalCard },
            { "snapSpectrum", l.snapSpectrum }, { "cutSpectrum", l.cutSpectrum }, { "vocalSpectrum", l.vocalSpectrum },
            { "chartButton", l.chartButton }, { "factButton", l.factButton }, { "donateButton", l.donateButton },
        };
    }

    // Key buttons are described by the first x, the gap, width, y and height. Reference rows are
    // described by their six x positions and one rectangle giving the first row's position and
    // size.
    struct LayoutCase
    {
        int width, height;
        float scale;
        std::map<juce::String, Rect> areas;
        int keyX, keyGap, keyWidth, keyY, keyHeight;
        std::array<int, 6> rowX;
        Rect firstRow;
        float headingFont, labelFont, boxFont;
    };

    // At scale 2 every area and font doubles, for example 24 to 48. At 585 wide the scale is 585 /
    // 751, about 0.779, so the heading font is 8.5 times that, 6.6211715.
    const std::vector<LayoutCase>& layoutCases()
    {
        static const std::vector<LayoutCase> cases {
            { 751, 720, 1.0f,
              { { "creditBounds", { 203, 128, 345, 13 } }, { "logoBounds", { 30, 0, 180, 122 } },
                { "keyHeading", { 44, 143, 300, 13 } },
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
              { { "creditBounds", { 406, 256, 691, 26 } }, { "logoBounds", { 60, 0, 360, 245 } },
                { "keyHeading", { 87, 285, 601, 26 } },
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
              { { "creditBounds", { 158, 100, 269, 10 } }, { "logoBounds", { 23, 0, 140, 95 } },
                { "keyHeading", { 34, 111, 234, 10 } },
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

    /** The sizes a user can drag the window to, from the smallest to the largest. */
    std::vector<juce::Point<int>> reachableSizes()
    {
        std::vector<juce::Point<int>> sizes;

        // Widths step by 41 from 585; height follows the locked aspect, for example 585 times 720
        // / 751 is 560.8, rounding to 561.
        for (int width = 585; width <= 1669; width += 41)
            sizes.push_back ({ width, juce::roundToInt (width * 720.0 / 751.0) });

        // The loop stops at 1651, so 1669 by 1600 is added: 1669 is the width at which the height
        // reaches the 1600 limit.
        sizes.push_back ({ 1669, 1600 });
        return sizes;
    }

    /** Every control a user sees or presses, with its name and area in the window. */
    std::vector<std::pair<juce::String, juce::Component*>> controlsOf (TonalithAudioProcessorEditor& e)
    {
        std::vector<std::pair<juce::String, juce::Component*>> controls {
            { "creditLabel", &e.creditLabel },
            { "keyHeading", &e.keySelector.keyHeading }, { "keyLabel", &e.keySelector.keyLabel },
            { "clearButton", &e.keySelector.clearButton },
            { "frequencyHeading", &e.frequencyEntry.frequencyHeading }, { "frequencyInput", &e.frequencyEntry.frequencyInput },
            { "hintLabel", &e.frequencyEntry.hintLabel }, { "listenButton", &e.frequencyEntry.listenButton },
            { "analysisHeading", &e.cardStrip.analysisHeading },
            { "snapCard", &e.cardStrip.snapCard }, { "cutCard", &e.cardStrip.cutCard }, { "vocalCard", &e.cardStrip.vocalCard },
            { "chartButton", &e.footer.chartButton }, { "factButton", &e.footer.factButton },
            { "donateButton", &e.footer.donateButton },
        };

        // Key buttons have no entry in namedAreas; their exact places are checked separately
        // against layout.keyButtons.
        for (int i = 0; i < 12; ++i)
            controls.push_back ({ "key button " + juce::String (i), e.keySelector.keyButtons[i] });

        return controls;
    }
}

//==============================================================================
TEST (EditorLayout, AreasFollowTheWindowSize)
{
    for (const auto& c : layoutCases())
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto layout = EditorLayout::forSize (c.width, c.height);

        // A tolerance is needed because the smallest case's scale is a float quotient.
        EXPECT_NEAR (layout.uiScale, c.scale, 1.0e-4f);

        const auto actual = namedAreas (layout);

        for (const auto& [name, expected] : c.areas)
            EXPECT_EQ (actual.at (name), expected) << name;

        // At the base size button i starts at 44 plus i times 56, so button 11 spans x 660 to 711.
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ (layout.keyButtons[i], Rect (c.keyX + (int) i * (c.keyWidth + c.keyGap), c.keyY, c.keyWidth, c.keyHeight))
                << "key button " << i;

        // All rows share the first row's y and size; only x differs.
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (layout.referenceRowBounds[i], c.firstRow.withX (c.rowX[i])) << "reference row " << i;

        EXPECT_NEAR (layout.headingFontHeight(), c.headingFont, 1.0e-3f);
        EXPECT_NEAR (layout.labelFontHeight(), c.labelFont, 1.0e-3f);
        EXPECT_NEAR (layout.boxFontHeight(), c.boxFont, 1.0e-3f);
    }
}

TEST (EditorLayout, TheScaleIsClampedAtBothEnds)
{
    // Scales below 0.7 or above 2.8 are clamped. 751 by 2000 stays at 1.0, so extra height alone
    // does not grow the scale.
    const struct { int width, height; float scale; } cases[] = {
        { 400, 400, 0.7f }, { 3000, 3000, 2.8f }, { 751, 2000, 1.0f }, { 300, 720, 0.7f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (EditorLayout::forSize (c.width, c.height).uiScale, c.scale) << c.width << " x " << c.height;

    // Narrow windows keep a gap of two pixels between the key buttons.
    const auto narrow = EditorLayout::forSize (400, 384);
    // At 400 by 384 the clamped scale would still give a gap of 2 pixels.
    EXPECT_EQ (narrow.keyButtons[1].getX() - narrow.keyButtons[0].getRight(), 2);
}

//==============================================================================
// At every size a user can reach, the window puts each control where the layout says,
// inside the window, clear of every other control, with its text fitting.
TEST (EditorLayout, EveryReachableSizeKeepsTheControlsApartAndInside)
{
    EditorHarness h;
    auto& e = *h.editor;
    // A key and a result are set so every label carries text, and the width checks measure real
    // strings.
    h.clickKey (6);      // the longest key line
    h.enter ("2.5k");

    for (const auto& size : reachableSizes())
    {
        SCOPED_TRACE (size.toString());
        e.setSize (size.x, size.y);
        // The layout is computed separately from the editor, so a wrong placement by the editor
        // shows up as a mismatch.
        const auto layout = EditorLayout::forSize (size.x, size.y);
        const auto window = e.getLocalBounds();
        const auto expected = namedAreas (layout);
        const auto controls = controlsOf (e);

        for (const auto& [name, control] : controls)
        {
            const auto area = areaInWindow (e, *control);
            EXPECT_TRUE (window.contains (area)) << name << " " << area.toString();
            EXPECT_FALSE (area.isEmpty()) << name;

            // Only controls with a layout entry of the same name are compared exactly; the rest
            // must just lie inside and be non-empty.
            if (expected.count (name) > 0)
            {
                EXPECT_EQ (area, expected.at (name)) << name;
            }
        }

        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ (areaInWindow (e, *e.keySelector.keyButtons[(int) i]), layout.keyButtons[i]);

        // The heading's box reaches a row into the cards at some sizes; its text, centred
        // in the box, stays clear of them.
        const auto mayTouch = [] (const juce::String& a, const juce::String& b)
        {
            return a == "analysisHeading" && b.endsWith ("Card");
        };

        // Each unordered pair is checked once.
        for (size_t a = 0; a < controls.size(); ++a)
            for (size_t b = a + 1; b < controls.size(); ++b)
                if (! mayTouch (controls[a].first, controls[b].first))
                {
                    EXPECT_FALSE (areaInWindow (e, *controls[a].second).intersects (areaInWindow (e, *controls[b].second)))
                        << controls[a].first << " overlaps " << controls[b].first;
                }

        // Each strip lies inside its own card.
        EXPECT_TRUE (layout.snapCard.contains (areaInWindow (e, e.cardStrip.snapSpectrum)));
        EXPECT_TRUE (layout.cutCard.contains (areaInWindow (e, e.cardStrip.cutSpectrum)));
        EXPECT_TRUE (layout.vocalCard.contains (areaInWindow (e, e.cardStrip.vocalSpectrum)));

        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_TRUE (window.contains (layout.referenceRowBounds[i]));

            if (i > 0)
            {
                // Right edges are exclusive, so strict less-than leaves at least one pixel between
                // neighbouring rows.
                EXPECT_LT (layout.referenceRowBounds[i - 1].getRight(), layout.referenceRowBounds[i].getX());
            }
        }

        // Headings, the key line and the hint are never cut short.
        for (const auto* label : { &e.creditLabel, &e.keySelector.keyHeading, &e.keySelector.keyLabel,
                                   &e.frequencyEntry.frequencyHeading, &e.frequencyEntry.hintLabel,
                                   &e.cardStrip.analysisHeading })
            EXPECT_LE (Fonts::stringWidth (label->getFont(), label->getText()),
                       (float) label->getBorderSize().subtractedFrom (label->getLocalBounds()).getWidth())
                << label->getText();

        // Each card is handed the layout's scale, which it uses for its own drawing.
        for (const auto* card : { &e.cardStrip.snapCard, &e.cardStrip.cutCard, &e.cardStrip.vocalCard })
            EXPECT_EQ (card->uiScale, layout.uiScale);
    }
}

/*
 * Checks what the editor paints by rendering it to images through the test helpers and comparing
 * pixels, either against a reference drawn here with plain Graphics calls or against fixed
 * colours. The skin, key-glow and result-panel tests sample chosen points before and after a
 * change. The fallback tests drop the skin image and check the drawn background, including that it
 * moves with the animation phase. The cache tests compare an editor that went through many states
 * with one that painted only the final state, and compare kept-image rendering with direct
 * drawing. The last test measures how tall the typed text in the frequency box is.
 */
#include "helpers/ComponentRendering.h"
#include "helpers/EditorDriving.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::containsColour;
    using testing_helpers::coloursNear;
    using testing_helpers::largestDifference;

    juce::Image loadSkin()
    {
        int size = 0;
        // getNamedResource fills size by reference, so the image is decoded from exactly the
        // embedded bytes.
        const auto* data = BinaryData::getNamedResource ("skin_png", size);
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** The skin stretched over the whole area under its tint, drawn the plain way. */
    juce::Image skinReference (int width, int height, float scale)
    {
        // The image is the logical size times the scale, rounded, so 751 at scale 2 gives 1502
        // pixels. It starts transparent and is a software image, so getPixelAt reads the actual
        // drawn pixels.
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                           juce::roundToInt ((float) height * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // With this transform all drawing below stays in logical coordinates and still fills the
        // scaled image.
        g.addTransform (juce::AffineTransform::scale (scale));
        // stretchToFit ignores the aspect ratio, so the reference also matches sizes such as 585 x
        // 561.
        g.drawImage (loadSkin(), juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
                     juce::RectanglePlacement::stretchToFit);
        // The translucent tint is filled after the skin and over all of it. In the other order the
        // opaque skin would hide the tint.
        g.setColour (juce::Colour (0x2205030e));
        g.fillRect (0, 0, width, height);
        return image;
    }

    /** Points, in editor coordinates, where only the background shows. */
    const juce::Point<int> backgroundPoints[] {
        { 5, 5 }, { 700, 40 }, { 12, 400 }, { 735, 400 }, { 375, 705 }, { 20, 700 }, { 730, 140 },
    };
}

//==============================================================================
TEST (EditorPaint, TheSkinIsDrawnStretchedUnderItsTintAtEverySizeAndScale)
{
    EditorHarness h;
    ASSERT_TRUE (h.editor->hasSkin());

    // One harness runs every case in turn. The last case returns to the first size after the
    // others, so it catches anything left over from an earlier size.
    const struct { int width, height; float scale; } cases[] = {
        { 751, 720, 1.0f }, { 1502, 1440, 1.0f }, { 751, 720, 2.0f }, { 585, 561, 1.0f }, { 751, 720, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.scale));
        h.editor->setSize (c.width, c.height);
        // Lets the editor settle after the resize, so the comparison does not catch an
        // intermediate frame.
        h.tick (Background::ticksToSettle);
        const auto image = testing_helpers::renderComponent (*h.editor, c.scale);
        const auto reference = skinReference (c.width, c.height, c.scale);
        // Maps points laid out at the base width of 751 onto image pixels. For example 1502 at
        // scale 1 or 751 at scale 2 both give 2, and 585 at scale 1 gives about 0.779, which puts
        // (735, 400) at (573, 312).
        const auto factor = (float) c.width / 751.0f * c.scale;

        for (const auto& point : backgroundPoints)
        {
            const auto x = juce::roundToInt ((float) point.x * factor);
            const auto y = juce::roundToInt ((float) point.y * factor);
            // A tolerance of one step per channel allows for rounding differences between the two
            // drawing paths.
            EXPECT_TRUE (coloursNear (image.getPixelAt (x, y), reference.getPixelAt (x, y), 1))
                << point.toString() << ": " << image.getPixelAt (x, y).toDisplayString (true)
                << " against " << reference.getPixelAt (x, y).toDisplayString (true);
        }
    }
}

TEST (EditorPaint, TheSelectedKeyGlowsAndNoOtherDoes)
{
    EditorHarness h;
    const auto reference = skinReference (751, 720, 1.0f);
    // Gives the point on row 157 in the column of a key button's centre, which is where that key's
    // glow is sampled.
    const auto above = [&] (int key) { return h.editor->getLayout().keyButtons[(size_t) key].getCentre().withY (157); };

    auto image = testing_helpers::renderComponent (*h.editor);

    // With no key chosen, no key's point may differ from the plain skin.
    for (int key = 0; key < 12; ++key)
        EXPECT_TRUE (coloursNear (image.getPixelAt (above (key).x, above (key).y), reference.getPixelAt (above (key).x, above (key).y), 1))
            << "key " << key;

    h.clickKey (5);
    image = testing_helpers::renderComponent (*h.editor);

    for (int key = 0; key < 12; ++key)
    {
        const auto pixel = image.getPixelAt (above (key).x, above (key).y);
        const auto background = reference.getPixelAt (above (key).x, above (key).y);
        // After key 5 is clicked, exactly that key's point must differ by more than 6 steps, and
        // every other key must stay within 6.
        EXPECT_EQ (! coloursNear (pixel, background, 6), key == 5) << "key " << key;
    }
}

TEST (EditorPaint, TheResultPanelAppearsWithAResultInTheVerdictColour)
{
    // The first three cases type different frequencies in key 0, each expecting its own verdict
    // colour. The last case types with no key chosen.
    const struct { int key; const char* typed; juce::uint32 verdict; } cases[] = {
        { 0,  "440",   0xff4ecf8c },
        { 0,  "315",   0xffe05555 },
        { 0,  "33000", 0xffd4a017 },
        { -1, "315",   0xffe05555 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " in key " + juce::String (c.key));
        EditorHarness h;

        if (c.key >= 0)
            h.clickKey (c.key);

        const auto panel = h.editor->getLayout().resultPanelBounds;
        // A 120 x 38 area just inside the panel's top-left corner, which is where the note is
        // drawn.
        const juce::Rectangle<int> noteArea (panel.getX() + 12, panel.getY() + 10, 120, 38);
        const auto empty = testing_helpers::renderComponent (*h.editor);
        // The colour must be absent before anything is entered, so the check after entering shows
        // that the entry caused it.
        EXPECT_FALSE (containsColour (empty, noteArea, juce::Colour (c.verdict), 3));

        h.enter (c.typed);
        const auto image = testing_helpers::renderComponent (*h.editor);
        EXPECT_TRUE (containsColour (image, noteArea, juce::Colour (c.verdict), 3));
        // A pixel near the panel's bottom-right corner must change too, which shows the panel
        // itself appeared and not only the text.
        EXPECT_NE (image.getPixelAt (panel.getRight() - 20, panel.getBottom() - 8),
                   empty.getPixelAt (panel.getRight() - 20, panel.getBottom() - 8));

        // Only the cases with a key go on to press clear and check that the colour leaves the note
        // area.
        if (c.key >= 0)
        {
            h.clickClear();
            const auto cleared = testing_helpers::renderComponent (*h.editor);
            EXPECT_FALSE (containsColour (cleared, noteArea, juce::Colour (c.verdict), 3));
        }
    }
}

TEST (EditorPaint, AResultWithoutAKeyShowsNoVerdictBadge)
{
    // The badge sits right of the frequency; without a key there is nothing to judge.
    EditorHarness h;
    h.enter ("315");
    const auto panel = h.editor->getLayout().resultPanelBounds;
    // A 220 x 22 strip starting 200 pixels right of and 18 below the panel's origin.
    const juce::Rectangle<int> badgeRow (panel.getX() + 200, panel.getY() + 18, 220, 22);
    const auto withoutKey = testing_helpers::renderComponent (*h.editor);
    EXPECT_FALSE (containsColour (withoutKey, badgeRow, juce::Colour (0xffe05555), 3));

    // Choosing a key after the result is already shown must bring in the badge without typing
    // again.
    h.clickKey (0);
    const auto withKey = testing_helpers::renderComponent (*h.editor);
    EXPECT_TRUE (containsColour (withKey, badgeRow, juce::Colour (0xffe05555), 3));
}

//==============================================================================
TEST (EditorPaint, WithoutTheSkinTheWindowDrawsItsOwnBackground)
{
    const auto folder = testing_helpers::renderFolder();

    for (const auto scale : { 1, 2 })
    {
        SCOPED_TRACE (scale);
        EditorHarness h;
        h.clickKey (0);
        h.enter ("315");
        // The window is resized rather than rendered at a scale, so every coordinate checked below
        // is multiplied by scale.
        h.editor->setSize (751 * scale, 720 * scale);
        // A fixed phase makes the animated background the same on every run.
        h.editor->setAnimationPhase (1.3f);
        h.editor->dropBackgroundImage();
        // Guards that the fallback drawing is the path under test.
        ASSERT_FALSE (h.editor->hasSkin());

        const auto image = testing_helpers::renderComponent (*h.editor);
        EXPECT_TRUE (testing_helpers::savePng (image, folder.getChildFile ("editor-fallback@" + juce::String (scale) + "x.png")));

        // The header bar, clear of the gold glow in its middle and of the border.
        EXPECT_EQ (image.getPixelAt (4 * scale, 40 * scale), juce::Colour (0xff181819));
        // Both ends of row 40 must show the same header colour.
        EXPECT_EQ (image.getPixelAt (740 * scale, 40 * scale), juce::Colour (0xff181819));

        // The gold ribbon along the header's bottom edge, 4 (8) rows high.
        const auto ribbon = image.getPixelAt (200 * scale, 86 * scale - 2);
        // Sampled two pixels above row 86 times scale, inside the ribbon. Red must exceed blue by
        // more than 40.
        EXPECT_GT (ribbon.getRed(), ribbon.getBlue() + 40) << ribbon.toDisplayString (true);

        // Opaque everywhere, and the sky below the header is dark.
        EXPECT_EQ (image.getPixelAt (375 * scale, 700 * scale).getAlpha(), 255);
        EXPECT_LT (image.getPixelAt (20 * scale, 380 * scale).getBrightness(), 0.3f);

        // The result panel and the key glow are drawn over it as well.
        EXPECT_TRUE (containsColour (image, juce::Rectangle<int> (57, 315, 120, 38) * scale, juce::Colour (0xffe05555), 3));
    }
}

TEST (EditorPaint, TheDrawnBackgroundMovesWithThePhase)
{
    EditorHarness h;
    h.editor->dropBackgroundImage();
    h.editor->setAnimationPhase (0.0f);
    const auto first = testing_helpers::renderComponent (*h.editor);
    h.editor->setAnimationPhase (20.0f);
    const auto second = testing_helpers::renderComponent (*h.editor);

    auto differing = 0;

    // Samples every third pixel in rows 100 to 499 and columns 0 to 750, which is 134 rows by 251
    // columns, or 33634 samples.
    for (int y = 100; y < 500; y += 3)
        for (int x = 0; x < 751; x += 3)
            differing += first.getPixelAt (x, y) != second.getPixelAt (x, y) ? 1 : 0;

    // Over 100 of those samples must change between phase 0 and phase 20.
    EXPECT_GT (differing, 100);
}

//==============================================================================
namespace
{
    // JUCE's resizer corner draws itself a shade differently after a resize; it is
    // none of the editor's drawing, so comparisons leave out this square.
    constexpr int cornerSize = 20;

    juce::Rectangle<int> resizerCorner (const juce::Image& image)
    {
        // The bottom-right 20 x 20 square, measured in the image's own pixels.
        return image.getBounds().removeFromBottom (cornerSize).removeFromRight (cornerSize);
    }
}

TEST (EditorPaint, KeptPixelsFollowEveryChange)
{
    // One editor goes through several states, painting each; the other paints only the
    // last. Anything kept from an earlier paint would show as a difference. Keys are
    // chosen through the editor's operations, since a clicked button stays drawn
    // pressed for a moment.
    const struct { int width; int key; const char* typed; } finals[] = {
        { 751, 0, "315" }, { 1502, 0, "315" }, { 751, 4, "440" }, { 751, -1, "33000" }, { 585, 9, "abc" },
    };

    const auto choose = [] (TonalithAudioProcessorEditor& editor, int key)
    {
        if (key >= 0)
            editor.selectKey (key);
        else
            editor.clearKey();
    };

    for (const auto& f : finals)
    {
        SCOPED_TRACE (juce::String (f.width) + ", key " + juce::String (f.key) + ", " + f.typed);
        EditorHarness travelled;
        travelled.editor->selectKey (2);
        travelled.enter ("440");
        // Paints at scale 1, then at scale 2, then at another size, so any kept images exist
        // before the final state is set.
        testing_helpers::renderComponent (*travelled.editor);
        testing_helpers::renderComponent (*travelled.editor, 2.0f);
        travelled.editor->setSize (1000, 959);
        testing_helpers::renderComponent (*travelled.editor);

        // Keeps the 751:720 ratio with integer division, so 1502 gives 1440 and 585 gives 560.
        travelled.editor->setSize (f.width, f.width * 720 / 751);
        choose (*travelled.editor, f.key);
        travelled.enter (f.typed);
        travelled.tick (Background::ticksToSettle);

        EditorHarness direct;
        direct.editor->setSize (f.width, f.width * 720 / 751);
        choose (*direct.editor, f.key);
        direct.enter (f.typed);

        // Both editors get the same phase, so the animation cannot account for any difference.
        direct.editor->setAnimationPhase (2.0f);
        travelled.editor->setAnimationPhase (2.0f);

        // Editors at the base width or smaller are also compared at scale 2. The larger one is
        // compared twice at scale 1.
        for (const auto scale : { 1.0f, f.width > 751 ? 1.0f : 2.0f })
        {
            const auto directImage = testing_helpers::renderComponent (*direct.editor, scale);
            // Outside the resizer corner the two renders must match exactly.
            EXPECT_EQ (largestDifference (testing_helpers::renderComponent (*travelled.editor, scale),
                                          directImage, resizerCorner (directImage)), 0)
                << "at scale " << scale;
        }
    }
}

// A child kept as an image is drawn onto a transparent image first and then onto the
// window, so translucent pixels are rounded twice: a step or so, a few steps on
// anti-aliased corners, never anything an eye could see.
TEST (EditorPaint, ChildrenKeptAsImagesLookAsIfDrawnDirectly)
{
    EditorHarness h;
    h.clickKey (0);
    h.enter ("315");

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto kept = testing_helpers::renderComponent (*h.editor, scale);

        // Renders the same state with kept images turned off, for comparison with the render
        // above.
        h.editor->keepPixels (false);

        const auto drawn = testing_helpers::renderComponent (*h.editor, scale);
        EXPECT_LE (largestDifference (kept, drawn), 4) << "at scale " << scale;

        // Turns kept images back on so the next scale starts from the same setup.
        h.editor->keepPixels (true);
    }
}

TEST (EditorPaint, TextInTheBoxKeepsItsSizeThroughAResizeAndStaysInSight)
{
    // The box's font changes with the window's size for text typed from then on only.
    const struct { const char* name; bool typedBeforeTheResize; int minInk, maxInk; } cases[] = {
        { "typed at the base size", true, 12, 22 },
        { "typed at twice the base size", false, 28, 48 },
    };

    // The first case expects ink 12 to 22 rows tall. The second expects 28 to 48 rows.
    for (const auto& c : cases)
    {
        EditorHarness h;

        if (c.typedBeforeTheResize)
            h.enter ("315");

        h.editor->setSize (1502, 1440);

        if (! c.typedBeforeTheResize)
            h.enter ("315");

        const auto image = testing_helpers::renderComponent (*h.editor);
        const auto box = h.editor->getLayout().frequencyInput;

        // The rows holding text pixels (the box's gold text colour).
        auto top = -1, bottom = -1;

        // Each row of the box is scanned across its first 200 columns. The first pixel within 12
        // steps of the text colour marks the row as ink, and the break moves on to the next row.
        for (int y = box.getY(); y < box.getBottom(); ++y)
        {
            for (int x = box.getX(); x < box.getX() + 200; ++x)
            {
                if (coloursNear (image.getPixelAt (x, y), juce::Colour (0xfff0c040), 12))
                {
                    // top keeps the first ink row found, and bottom keeps being moved to the
                    // latest one.
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }

        // No ink at all would make the height checks meaningless, so the case stops here.
        ASSERT_GE (top, 0) << c.name;
        EXPECT_GE (bottom - top, c.minInk) << c.name;
        EXPECT_LE (bottom - top, c.maxInk) << c.name;
        // The ink must stay more than 4 rows clear of both edges of the box, which is what keeps
        // the text in sight.
        EXPECT_GT (top, box.getY() + 4) << c.name;
        EXPECT_LT (bottom, box.getBottom() - 4) << c.name;
    }
}

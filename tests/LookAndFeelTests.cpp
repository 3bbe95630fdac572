/*
 * Pixel tests for QVRLookAndFeel. Buttons and text editors are drawn into software images, then
 * compared with reference drawings or checked at sampled pixels. StyledButton attaches the
 * fixture's look-and-feel for its own lifetime and detaches it on destruction. The fixture draws a
 * button's background and its caption separately, so each is checked without the other. boundsOf,
 * paired with isIcon or isCaption, finds the drawn icon and caption by colour, which lets the
 * layout tests check positions with a tolerance rather than exact pixels.
 */
#include "editor/Fonts.h"
#include "editor/QVRLookAndFeel.h"

#include "helpers/ComponentRendering.h"
#include "helpers/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    using testing_helpers::sameImages;

    juce::Image draw (int width, int height, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
    {
        // A cleared ARGB software image keeps the pixels in memory, so getPixelAt reads back
        // exactly what was drawn.
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        paint (g);
        return image;
    }

    ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance)
    {
        // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both colours when
        // they differ.
        if (testing_helpers::coloursNear (actual, expected, tolerance))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
    }

    /** A text button that uses the look-and-feel for as long as it lives. */
    struct StyledButton
    {
        StyledButton (QVRLookAndFeel& lf, int width, int height, const juce::String& text = {},
                      const juce::String& id = {}, bool toggled = false)
        {
            // The look-and-feel is set before size and text so that everything later drawn for the
            // button uses it.
            button.setLookAndFeel (&lf);
            button.setSize (width, height);
            button.setButtonText (text);
            button.setComponentID (id);
            button.setToggleState (toggled, juce::dontSendNotification);
        }

        // Detaching here means no button still refers to the fixture's look-and-feel when the
        // fixture destroys it.
        ~StyledButton() { button.setLookAndFeel (nullptr); }

        juce::TextButton button;
    };

    class LookAndFeelTest : public ::testing::Test
    {
    protected:
        /** The button's background alone, over an opaque background colour. */
        juce::Image background (juce::TextButton& button, bool highlighted, bool pressed,
                                juce::Colour under = juce::Colours::black)
        {
            // Red is passed as the button colour; the expected colours in the state tests never
            // involve it. The opaque default under-colour lets translucent fills be checked by
            // overlaying them on black.
            return draw (button.getWidth(), button.getHeight(), under, [&] (juce::Graphics& g)
            {
                lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, highlighted, pressed);
            });
        }

        /** The button's caption and icon alone, over transparency. */
        juce::Image caption (juce::TextButton& button)
        {
            return draw (button.getWidth(), button.getHeight(), juce::Colours::transparentBlack, [&] (juce::Graphics& g)
            {
                // The caption is always drawn neither highlighted nor pressed.
                lookAndFeel.drawButtonText (g, button, false, false);
            });
        }

        // Each test gets a fresh look-and-feel from the fixture.
        QVRLookAndFeel lookAndFeel;
    };

    /** Bounds of the pixels that pass the test. */
    juce::Rectangle<int> boundsOf (const juce::Image& image, const std::function<bool (juce::Colour)>& test)
    {
        // The rectangle starts empty and grows by union with each matching pixel; it stays empty
        // when no pixel passes.
        juce::Rectangle<int> bounds;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (test (image.getPixelAt (x, y)))
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : bounds.getUnion ({ x, y, 1, 1 });

        return bounds;
    }

    // Untoggled: the caption is cream, the icon gold; told apart by their blue.
    bool isCaption (juce::Colour c) { return c.getAlpha() > 100 && c.getBlue() > 0xa0; }
    // The alpha floor of 100 skips faint antialiased edges and the icon's translucent disc.
    bool isIcon (juce::Colour c)    { return c.getAlpha() > 100 && c.getBlue() < 0x80; }
}

//==============================================================================
TEST_F (LookAndFeelTest, ColourTableForJucesOwnDrawing)
{
    struct Row { int id; juce::uint32 argb; };

    for (const auto& row : { Row { juce::TextButton::buttonColourId,          0xff1f1f22 },
                             Row { juce::TextButton::buttonOnColourId,        0xffd4a017 },
                             Row { juce::TextButton::textColourOffId,         0xfff0e8d0 },
                             Row { juce::TextButton::textColourOnId,          0xff0a0800 },
                             Row { juce::TextEditor::backgroundColourId,      0xff181819 },
                             Row { juce::TextEditor::textColourId,            0xfff0c040 },
                             Row { juce::TextEditor::outlineColourId,         0xff45454b },
                             Row { juce::TextEditor::focusedOutlineColourId,  0xffd4a017 },
                             Row { juce::CaretComponent::caretColourId,       0xffd4a017 },
                             Row { juce::Label::textColourId,                 0xfff0e8d0 } })
    {
        // Colour ids are plain integers, so a failure prints the id in hex to identify the row.
        EXPECT_EQ (lookAndFeel.findColour (row.id), juce::Colour (row.argb)) << juce::String::toHexString (row.id);
    }
}

//==============================================================================
TEST_F (LookAndFeelTest, CornerRadiusFollowsTheHeightUpToSix)
{
    // The toggled button is opaque, so its silhouette is that of the rounded rectangle
    // (0.5, 0.5, w - 1, h - 1) with its 1.3 px outline.
    for (const auto height : { 1, 3, 12, 20, 28, 29, 40, 100 })
    {
        SCOPED_TRACE (height);
        StyledButton styled (lookAndFeel, 80, height, {}, {}, true);
        // The shape is one pixel shorter than the button, clamped at zero. For example, height 20
        // gives a corner of 0.22 × 19 = 4.18, height 28 gives 5.94, and height 29 gives 6.16,
        // which is capped at 6.
        const auto h = (float) juce::jmax (0, height - 1);
        const auto corner = juce::jmin (6.0f, 0.22f * h);
        const juce::Rectangle<float> shape (0.5f, 0.5f, 79.0f, h);

        // Only coverage is compared: a single-channel image keeps the alpha and drops the colours.
        const auto silhouette = [] (const juce::Image& image)
        {
            return image.convertedToFormat (juce::Image::SingleChannel);
        };

        // Drawn over transparency, the alpha shows the button's own silhouette.
        const auto actual = silhouette (background (styled.button, false, false, juce::Colours::transparentBlack));
        const auto expected = silhouette (draw (80, height, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.fillRoundedRectangle (shape, corner);
            g.drawRoundedRectangle (shape, corner, 1.3f);
        }));

        EXPECT_TRUE (sameImages (actual, expected));
    }
}

TEST_F (LookAndFeelTest, FillLineAndOutlineColoursPerState)
{
    // top and bottom are the gradient's end colours, line is the highlight line along row 1, and
    // outline is the border colour.
    struct Case
    {
        const char* name;
        bool toggled, highlighted, pressed;
        juce::uint32 top, bottom, line, outline;
    };

    const Case cases[] = {
        { "off",                     false, false, false, 0xdb0c0b18, 0xe6070611, 0x0ffdeec0, 0x59d4a017 },
        { "off highlighted",         false, true,  false, 0xd91c1933, 0xe6070611, 0x24fdeec0, 0xbfd4a017 },
        { "off pressed",             false, false, true,  0xe6050510, 0xe6070611, 0x0ffdeec0, 0x59d4a017 },
        { "off pressed highlighted", false, true,  true,  0xe6050510, 0xe6070611, 0x24fdeec0, 0xbfd4a017 },
        { "on",                      true,  false, false, 0xfffdeec0, 0xff96660c, 0xa6fdeec0, 0xfff0c040 },
        { "on pressed highlighted",  true,  true,  true,  0xfffdeec0, 0xff96660c, 0xa6fdeec0, 0xfff0c040 },
    };

    const juce::Colour black (juce::Colours::black);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StyledButton styled (lookAndFeel, 100, 40, {}, {}, c.toggled);
        const auto image = background (styled.button, c.highlighted, c.pressed);

        // The fill runs straight down from y = 0.5 to y = 39.5.
        juce::ColourGradient fill (juce::Colour (c.top), 0.0f, 0.5f, juce::Colour (c.bottom), 0.0f, 39.5f, false);

        // The toggled fill adds two gold stops between its ends.
        if (c.toggled)
        {
            fill.addColour (0.45, juce::Colour (0xfff0c040));
            fill.addColour (0.7, juce::Colour (0xffd4a017));
        }

        // A pixel row's centre is row + 0.5; the gradient starts at y = 0.5 and spans 39 px. For
        // example, row 18 samples position 18 / 39 ≈ 0.46.
        const auto fillAt = [&fill] (int row) { return fill.getColourAtPosition (((double) row + 0.5 - 0.5) / 39.0); };

        // These rows lie away from the highlight line and the outline, so only the fill shows.
        for (const auto row : { 5, 18, 25, 37 })
            EXPECT_TRUE (near (image.getPixelAt (50, row), black.overlaidWith (fillAt (row)), 4)) << "row " << row;

        // The highlight line covers row 1 between the corners; the toggled 1.3 px outline
        // reaches 0.15 px into it.
        const auto outlineOverlap = c.toggled ? 0.15f : 0.0f;
        // The expected pixel stacks black, the fill, the highlight line and the outline's 0.15 px
        // share, in the order they are painted.
        EXPECT_TRUE (near (image.getPixelAt (50, 1), black.overlaidWith (fillAt (1))
                                                         .overlaidWith (juce::Colour (c.line))
                                                         .overlaidWith (juce::Colour (c.outline).withMultipliedAlpha (outlineOverlap)), 4));

        // The outline covers column 0, half of which the fill also covers.
        EXPECT_TRUE (near (image.getPixelAt (0, 20),
                           black.overlaidWith (fillAt (20).withMultipliedAlpha (0.5f)).overlaidWith (juce::Colour (c.outline)), 4));
    }
}

//==============================================================================
TEST_F (LookAndFeelTest, CaptionFontFollowsTheButtonHeight)
{
    struct Case { int height; float font; };

    // The font is 0.28 × height, clamped to 10..14. For example, 35 gives 9.8 → 10, 36 gives
    // 10.08, 40 gives 11.2, and 50 gives exactly 14.
    for (const auto& c : { Case { 1, 10.0f }, Case { 35, 10.0f }, Case { 36, 10.08f }, Case { 40, 11.2f },
                           Case { 50, 14.0f }, Case { 51, 14.0f }, Case { 200, 14.0f } })
    {
        SCOPED_TRACE (c.height);
        StyledButton styled (lookAndFeel, 100, c.height);
        const auto font = lookAndFeel.getTextButtonFont (styled.button, c.height);
        EXPECT_NEAR (font.getHeight(), c.font, 1.0e-4f);
        EXPECT_TRUE (font.isBold());
    }
}

TEST_F (LookAndFeelTest, CaptionIsDrawnInTheBoldButtonFontCentred)
{
    for (const auto height : { 30, 44, 60 })
    {
        SCOPED_TRACE (height);
        StyledButton styled (lookAndFeel, 160, height, "HELLO");
        // The same clamp as the font test, built from the Fonts helper so the reference glyphs
        // match.
        const auto expectedFont = Fonts::bold (juce::jlimit (10.0f, 14.0f, 0.28f * (float) height));

        const auto expected = draw (160, height, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xfff0e8d0));
            g.setFont (expectedFont);
            // The caption area is inset 4 px at the sides and 2 px top and bottom, on one line,
            // with text squeezed down to at most 0.45 of its width before it is shortened.
            g.drawFittedText ("HELLO", { 4, 2, 152, height - 4 }, juce::Justification::centred, 1, 0.45f);
        });

        EXPECT_TRUE (sameImages (caption (styled.button), expected));
    }
}

TEST_F (LookAndFeelTest, WidthToFitMeasuresThePlainFont)
{
    StyledButton empty (lookAndFeel, 100, 30);
    // Empty text still gives 16, which is the padding added to every measured width.
    EXPECT_EQ (lookAndFeel.getTextButtonWidthToFitText (empty.button, 30), 16);

    StyledButton donate (lookAndFeel, 100, 30, "DONATE");
    const auto plainWidth = Fonts::stringWidth (Fonts::plain (19.5f), "DONATE");
    const auto boldWidth = Fonts::stringWidth (Fonts::bold (19.5f), "DONATE");
    // This precondition makes the test able to tell the plain font from the bold one; if both
    // rounded up to the same width, the check below would prove nothing.
    ASSERT_LT (std::ceil (plainWidth), std::ceil (boldWidth));
    // At height 30 the width is the ceiling of the plain 19.5 font's text width plus the 16 px
    // padding.
    EXPECT_EQ (lookAndFeel.getTextButtonWidthToFitText (donate.button, 30), (int) std::ceil (plainWidth) + 16);
}

//==============================================================================
TEST_F (LookAndFeelTest, QuestionMarkIconOnTheLeftOfTheCaption)
{
    // Height 28: text area height 24, icon 20, column 28; icon square (9, 5, 18, 18); caption from x = 32.
    StyledButton styled (lookAndFeel, 120, 28, "HELP", "qmark");
    // Only the caption is drawn, over transparency, so isIcon and isCaption see no background
    // pixels.
    const auto image = caption (styled.button);

    const auto icon = boundsOf (image, isIcon);
    EXPECT_NEAR (icon.getX(), 8, 1);
    EXPECT_NEAR (icon.getY(), 4, 1);
    EXPECT_NEAR (icon.getRight(), 28, 1);
    EXPECT_NEAR (icon.getBottom(), 24, 1);

    // The faint disc fills the square, in the icon gold at alpha 0x26.
    const auto disc = image.getPixelAt (12, 14);
    EXPECT_NEAR (disc.getAlpha(), 0x26, 2);
    EXPECT_GT (disc.getRed(), 0xe0);

    // The caption is centred in (32, 2, 84, 24).
    const auto text = boundsOf (image, isCaption);
    // ASSERT stops the test before the centre of an empty rectangle is checked.
    ASSERT_FALSE (text.isEmpty());
    EXPECT_GE (text.getX(), 32);
    // 74 is the centre of the caption area: 32 + 84 / 2.
    EXPECT_NEAR (text.getCentreX(), 74, 2);
}

TEST_F (LookAndFeelTest, AnkhIconOnTheRightOfTheCaption)
{
    // Height 30, width 120: text area (4, 2, 112, 26), icon 22, column at x = 86,
    // icon square (91, 5, 20, 20); caption (4, 2, 82, 26).
    StyledButton styled (lookAndFeel, 120, 30, "DONATE", "donate");
    const auto image = caption (styled.button);

    const auto icon = boundsOf (image, isIcon);
    EXPECT_NEAR (icon.getX(), 95, 1);       // the bar from 0.2 of the square's width ...
    EXPECT_NEAR (icon.getRight(), 107, 1);  // ... to 0.8
    EXPECT_NEAR (icon.getY(), 6, 1);        // the loop 0.06 of its height below its top
    // The bottom is checked exactly, unlike the other edges, which allow a pixel either way.
    EXPECT_EQ (icon.getBottom(), 25);       // the stem down to its bottom edge

    const auto text = boundsOf (image, isCaption);
    ASSERT_FALSE (text.isEmpty());
    // The caption must stay left of the icon column at x = 86; its centre is 4 + 82 / 2 = 45.
    EXPECT_LE (text.getRight(), 86);
    EXPECT_NEAR (text.getCentreX(), 45, 2);
}

TEST_F (LookAndFeelTest, IconIdsAreCaseSensitive)
{
    // Only the exact lowercase ids "qmark" and "donate" get an icon. Every id here, including the
    // empty one, must leave the caption centred at 60, half the 120 px width.
    for (const auto* id : { "QMARK", "Qmark", "DONATE", "Donate", "", "chart" })
    {
        SCOPED_TRACE (id);
        StyledButton styled (lookAndFeel, 120, 30, "CHART", id);
        const auto image = caption (styled.button);

        EXPECT_TRUE (boundsOf (image, isIcon).isEmpty());
        EXPECT_NEAR (boundsOf (image, isCaption).getCentreX(), 60, 2);
    }
}

TEST_F (LookAndFeelTest, NarrowButtonShowsOnlyTheIcon)
{
    // Width 20: the column takes the whole text area (12 wide); icon square (1, 5, 18, 18).
    StyledButton qmark (lookAndFeel, 20, 28, "HELP", "qmark");
    auto image = caption (qmark.button);
    // The caption is dropped entirely rather than squeezed next to the icon.
    EXPECT_TRUE (boundsOf (image, isCaption).isEmpty());
    EXPECT_NEAR (boundsOf (image, isIcon).getX(), 0, 1);

    StyledButton donate (lookAndFeel, 20, 30, "DONATE", "donate");
    image = caption (donate.button);
    EXPECT_TRUE (boundsOf (image, isCaption).isEmpty());
    EXPECT_FALSE (boundsOf (image, isIcon).isEmpty());
}

TEST_F (LookAndFeelTest, ToggledButtonDrawsCaptionAndIconDark)
{
    for (const auto* id : { "qmark", "donate" })
    {
        SCOPED_TRACE (id);
        StyledButton styled (lookAndFeel, 120, 30, "INFO", id, true);
        const auto image = caption (styled.button);

        auto drawn = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = image.getPixelAt (x, y);

                // Pixels with alpha of 100 or less are antialiased edges and are neither counted
                // nor checked.
                if (colour.getAlpha() > 100)
                {
                    ++drawn;
                    // The expected colour takes the pixel's own alpha, so only the RGB must be
                    // near the dark tone. ASSERT ends the test at the first wrong pixel instead of
                    // reporting every one.
                    ASSERT_TRUE (near (colour, juce::Colour (0xff20160a).withAlpha (colour.getAlpha()), 8)) << x << ", " << y;
                }
            }
        }

        // This guards against a pass in which nothing opaque was drawn at all.
        EXPECT_GT (drawn, 50);
    }
}

//==============================================================================
TEST_F (LookAndFeelTest, TextEditorIsTranslucentRoundedWithAGreyOutline)
{
    juce::TextEditor editor;
    editor.setLookAndFeel (&lookAndFeel);
    editor.setSize (200, 40);
    editor.setText ("440");

    const auto image = testing_helpers::renderComponent (editor);

    // This sample lies right of the text, inside the editor, so it shows only the translucent
    // fill.
    EXPECT_TRUE (near (image.getPixelAt (180, 20), juce::Colour (0xd2161318), 2));
    // The top edge and the right edge show the grey outline, which is the outlineColourId from the
    // colour table.
    EXPECT_TRUE (near (image.getPixelAt (100, 0), juce::Colour (0xff45454b), 2));
    EXPECT_TRUE (near (image.getPixelAt (199, 20), juce::Colour (0xff45454b), 2));
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0x30); // round corner of 5

    // The text in the editor's gold.
    EXPECT_FALSE (boundsOf (image, [] (juce::Colour c)
    {
        return c.getAlpha() > 200 && c.getRed() > 0xe0 && c.getBlue() < 0x60;
    }).isEmpty());

    // The editor is detached before the fixture's look-and-feel is destroyed.
    editor.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, TextEditorOutlineIsGoldOnlyWhileTheEditorItselfHasFocus)
{
    // Without a DISPLAY variable the window cannot be put on a desktop, so the test skips instead
    // of failing.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "keyboard focus needs a window on a display: run the tests under Xvfb";

    juce::Component window;
    window.setSize (240, 80);

    juce::TextEditor editor;
    editor.setLookAndFeel (&lookAndFeel);
    window.addAndMakeVisible (editor);
    editor.setBounds (20, 20, 200, 40);

    // The child wants keyboard focus and sits inside the editor, so it can take focus away from
    // the editor without leaving it.
    juce::Component child;
    child.setWantsKeyboardFocus (true);
    editor.addAndMakeVisible (child);
    child.setBounds (150, 10, 20, 20);

    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);

    // The window system gives the new window the focus asynchronously.
    for (int attempt = 0; attempt < 200 && ! editor.hasKeyboardFocus (false); ++attempt)
    {
        // Each attempt raises the window, asks for focus again, then runs pending messages so
        // focus changes take effect; 200 attempts of 10 ms allow about two seconds.
        window.toFront (true);
        editor.grabKeyboardFocus();

        testing_helpers::dispatchPendingMessages();

        juce::Thread::sleep (10);
    }

    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    // The gold is the focusedOutlineColourId from the colour table.
    EXPECT_TRUE (near (testing_helpers::renderComponent (editor).getPixelAt (100, 0), juce::Colour (0xffd4a017), 2));

    // Focus on a child of the editor doesn't count.
    child.grabKeyboardFocus();
    ASSERT_TRUE (child.hasKeyboardFocus (false));
    // The outline returns to the unfocused grey, because focus counts only when the editor itself
    // holds it and not one of its children.
    EXPECT_TRUE (near (testing_helpers::renderComponent (editor).getPixelAt (100, 0), juce::Colour (0xff45454b), 2));

    // The window is removed from the desktop and the editor detached before the locals and the
    // fixture are destroyed.
    window.removeFromDesktop();
    editor.setLookAndFeel (nullptr);
}

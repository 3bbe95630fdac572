/*
 * Tests QuickCard, a card showing title, value, subtitle and detail texts tinted by its CardKind,
 * through its setters and by rendering it to images. RenderedCard wraps a card of the snap card's
 * size, 210 by 136, with an optional uiScale, and renders it at a chosen image scale. Drawing
 * tests compare a rendered card with a blank card of the same kind and size: areaOfDifference
 * gives the box of pixels the text added, which must fall inside that text's line. The brightest
 * pixel of that box in a double-scale render must match the text's colour.
 */
#include "editor/QuickCard.h"

#include "helpers/ComponentRendering.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::areaOfDifference;
    using testing_helpers::brightestPixel;
    using testing_helpers::coloursNear;
    using Channels = testing_helpers::Channels;
    using testing_helpers::sameImages;

    // Colours the tests expect: green for snap, red for cut, gold for vocal and any other value,
    // cream for the subtitle and grey for the detail text and the hint.
    const juce::Colour green (0xff4ecf8c), red (0xffe05555), gold (0xffd4a017);
    const juce::Colour cream (0xfff0e8d0), grey (0xff7a7e8c);

    /** A card of the snap card's size, rendered at a scale. */
    struct RenderedCard
    {
        // uiScale scales the card's drawing sizes, not its bounds, so UiScaleScalesEverySize
        // passes a doubled size together with scale 2.
        explicit RenderedCard (CardKind kind, float uiScale = 1.0f, juce::Point<int> size = { 210, 136 })
            : card (kind)
        {
            card.setSize (size.x, size.y);
            card.uiScale = uiScale;
        }

        // The render scale is separate from uiScale; an area found in a 1x render is doubled
        // (drawn * 2) before use in a render (2.0f) image.
        juce::Image render (float scale = 1.0f) { return testing_helpers::renderComponent (card, scale); }

        QuickCard card;
    };
}

//==============================================================================
TEST (QuickCardState, SettersReplaceAllFourTexts)
{
    // A new card starts in placeholder mode with uiScale 1.
    QuickCard card (CardKind::snap);
    EXPECT_TRUE (card.isShowingPlaceholder());
    EXPECT_EQ (card.uiScale, 1.0f);

    card.setContent ("In Key Snap", "A4", "440.00", "6th of C  -  safe to boost");
    EXPECT_FALSE (card.isShowingPlaceholder());
    EXPECT_EQ (card.getTitleText(), "In Key Snap");
    EXPECT_EQ (card.getValueText(), "A4");
    EXPECT_EQ (card.getSubtitleText(), "440.00");
    EXPECT_EQ (card.getDetailText(), "6th of C  -  safe to boost");

    // Switching to a placeholder clears the title, value and subtitle and carries the hint as the
    // detail text.
    card.setPlaceholder ("Select your key for the nearest in-key snap.");
    EXPECT_TRUE (card.isShowingPlaceholder());
    EXPECT_TRUE (card.getTitleText().isEmpty());
    EXPECT_TRUE (card.getValueText().isEmpty());
    EXPECT_TRUE (card.getSubtitleText().isEmpty());
    EXPECT_EQ (card.getDetailText(), "Select your key for the nearest in-key snap.");
}

//==============================================================================
TEST (QuickCardDrawing, ANewCardDrawsItsFrameOnly)
{
    RenderedCard blank (CardKind::vocal);
    const auto image = blank.render();

    // Accent bar across the top between the corners, in gold over the background.
    const auto background = juce::Colour (0xc2141226).overlaidWith (gold.withAlpha ((juce::uint8) 0x1f));
    // The expected accent colour is built in layers: the card background, the kind's colour
    // faintly over it, then the kind's colour strongly on top; only RGB is compared, within 3 per
    // channel.
    EXPECT_TRUE (coloursNear (image.getPixelAt (105, 1), background.overlaidWith (gold.withAlpha ((juce::uint8) 0xd9)),
                              3, Channels::rgb))
        << "accent bar";
    // Pixel (1, 1) lies outside the rounded corner, so it must stay fully transparent.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "the corner is rounded";

    // Nothing inside the text area but background and tint.
    const auto inside = image.getPixelAt (105, 60);
    // The centre must be nearly opaque and dark, holding only background and tint.
    EXPECT_GT (inside.getAlpha(), 0xc0);
    EXPECT_LT (inside.getPerceivedBrightness(), 0.2f);

    // An empty hint draws nothing either.
    RenderedCard hinted (CardKind::vocal);
    // An empty hint still puts the card in placeholder mode, yet it must render exactly like the
    // untouched card.
    hinted.card.setPlaceholder ({});
    EXPECT_TRUE (sameImages (hinted.render(), image));
}

TEST (QuickCardDrawing, KindChoosesTheColour)
{
    struct Case { CardKind kind; juce::Colour colour; };

    // Values outside the three kinds are drawn gold too.
    const Case cases[] = { { CardKind::snap, green }, { CardKind::cut, red }, { CardKind::vocal, gold },
                           { static_cast<CardKind> (7), gold }, { static_cast<CardKind> (-1), gold } };

    // Every kind, including the cast values 7 and -1, is checked at the same top-centre pixel
    // (105, 1).
    for (const auto& c : cases)
    {
        RenderedCard rendered (c.kind);
        const auto image = rendered.render();
        const auto background = juce::Colour (0xc2141226).overlaidWith (c.colour.withAlpha ((juce::uint8) 0x1f));
        EXPECT_TRUE (coloursNear (image.getPixelAt (105, 1), background.overlaidWith (c.colour.withAlpha ((juce::uint8) 0xd9)),
                                  3, Channels::rgb))
            << "accent bar of kind " << (int) c.kind;
    }
}

TEST (QuickCardDrawing, APlaceholderDrawsOnlyTheHintBelowTheTitleLine)
{
    RenderedCard blank (CardKind::snap);
    const auto blankImage = blank.render();

    RenderedCard placeholder (CardKind::snap);
    // Content is set first and then replaced by a placeholder, to check that setPlaceholder leaves
    // no earlier text drawn.
    placeholder.card.setContent ("Nearest In-Key Snap", "D4", "293.66", "2nd of C  -  17 Hz away");
    placeholder.card.setPlaceholder ("Select your key for the nearest in-key snap.");
    const auto image = placeholder.render();

    // Nothing of the old content remains: the card equals one that only ever had the hint.
    RenderedCard fresh (CardKind::snap);
    fresh.card.setPlaceholder ("Select your key for the nearest in-key snap.");
    EXPECT_TRUE (sameImages (image, fresh.render()));

    // The hint starts at y = 24, inside the margins, in grey: no title, value or subtitle.
    const auto drawn = areaOfDifference (image, blankImage);
    // The hint's box must start between y 24 and 29 and keep a 10 pixel margin on the left, right
    // and bottom of the 210 by 136 card.
    ASSERT_FALSE (drawn.isEmpty());
    EXPECT_GE (drawn.getY(), 24);
    EXPECT_LT (drawn.getY(), 30);
    EXPECT_GE (drawn.getX(), 10);
    EXPECT_LE (drawn.getRight(), 200);
    EXPECT_LE (drawn.getBottom(), 126);
    // The box is doubled to match the 2x render, and its brightest pixel must be within 12 per RGB
    // channel of grey.
    EXPECT_TRUE (coloursNear (brightestPixel (placeholder.render (2.0f), drawn * 2), grey, 12, Channels::rgb)) << "hint";
}

TEST (QuickCardDrawing, ContentDrawsEachTextInItsLineAndColour)
{
    struct Case { CardKind kind; juce::Colour colour; juce::Point<int> size; };

    // The widths differ so that the lines, built from w, prove the text areas follow the card's
    // width.
    const Case cases[] = { { CardKind::snap, green, { 210, 136 } }, { CardKind::cut, red, { 228, 136 } },
                           { CardKind::vocal, gold, { 216, 136 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.kind);
        const auto w = c.size.x;

        RenderedCard blank (c.kind, 1.0f, c.size);
        const auto blankImage = blank.render();
        const auto blankImage2x = blank.render (2.0f);

        // One text at a time, to see where each lands.
        const struct { const char* title; const char* value; const char* subtitle; const char* detail;
                       // Each line is w - 20 wide inside a 10 pixel margin: the title in y 10 to
                       // 22, the value in 24 to 58, the subtitle in 58 to 76 and the detail in 76
                       // to 126. For w = 210, each runs from x 10 to 200.
                       juce::Rectangle<int> line; juce::Colour colour; } texts[] = {
            { "Vocal Context", "", "", "", { 10, 10, w - 20, 12 }, c.colour },
            { "", "A#/Bb10", "", "", { 10, 24, w - 20, 34 }, c.colour },
            { "", "", "29.83k", "", { 10, 58, w - 20, 18 }, cream },
            { "", "", "", "Out of key  -  try narrow Q cut here", { 10, 76, w - 20, 50 }, grey },
        };

        for (const auto& text : texts)
        {
            // A fresh card for each text, so only that one text differs from the blank image.
            RenderedCard rendered (c.kind, 1.0f, c.size);
            rendered.card.setContent (text.title, text.value, text.subtitle, text.detail);

            const auto drawn = areaOfDifference (rendered.render(), blankImage);
            ASSERT_FALSE (drawn.isEmpty()) << text.line.toString();
            EXPECT_TRUE (text.line.contains (drawn)) << drawn.toString() << " outside " << text.line.toString();

            const auto image2x = rendered.render (2.0f);
            // The 2x difference is taken from the 2x images rather than by doubling the 1x box;
            // its brightest pixel must carry the kind's colour for the title and value, cream for
            // the subtitle and grey for the detail.
            EXPECT_TRUE (coloursNear (brightestPixel (image2x, areaOfDifference (image2x, blankImage2x)), text.colour,
                                      12, Channels::rgb))
                << "text in " << text.line.toString();
        }
    }
}

TEST (QuickCardDrawing, TheTitleIsDrawnInCapitals)
{
    RenderedCard lower (CardKind::snap), upper (CardKind::snap);
    lower.card.setContent ("Vocal Context", {}, {}, {});
    upper.card.setContent ("VOCAL CONTEXT", {}, {}, {});
    // Identical pixels show the title is drawn in capitals, so the case of the stored title does
    // not reach the image.
    EXPECT_TRUE (sameImages (lower.render(), upper.render()));
}

TEST (QuickCardDrawing, ALongDetailStaysInsideTheBottomMargin)
{
    RenderedCard blank (CardKind::cut);
    RenderedCard rendered (CardKind::cut);
    // Twelve repeats are far more than the detail line holds, so whatever the card does with the
    // overflow, the drawn box must end at least 10 pixels from the bottom and right edges.
    rendered.card.setContent ("Cut Candidate", "D#/Eb4", "311.13",
                              juce::String::repeatedString ("Out of key  -  try narrow Q cut here. ", 12));

    const auto drawn = areaOfDifference (rendered.render(), blank.render());
    EXPECT_LE (drawn.getBottom(), 136 - 10);
    EXPECT_LE (drawn.getRight(), 210 - 10);
}

TEST (QuickCardDrawing, UiScaleScalesEverySize)
{
    // Twice the snap card's size, so that at uiScale 2 every expected position is simply doubled.
    const juce::Point<int> size (420, 272);

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        RenderedCard blank (CardKind::vocal, scale, size);
        RenderedCard titled (CardKind::vocal, scale, size);
        titled.card.setContent ("Vocal Context", {}, {}, {});

        const auto blankImage = blank.render();
        const auto title = areaOfDifference (titled.render(), blankImage);
        // Expected positions scale with uiScale: at 1 the title starts at x 10 to 12 and ends by y
        // 22; at 2 it starts at x 20 to 25 and ends by y 44.
        const auto pad = (int) (10.0f * scale);
        EXPECT_GE (title.getX(), pad);
        EXPECT_LT (title.getX(), pad + (int) (3.0f * scale));
        EXPECT_GE (title.getY(), pad);
        EXPECT_LE (title.getBottom(), pad + (int) (12.0f * scale));
        EXPECT_GT (title.getHeight(), (int) (4.0f * scale));

        // The accent bar is 2.4 x uiScale high.
        EXPECT_GT (blankImage.getPixelAt (210, (int) (2.4f * scale) - 1).getPerceivedBrightness(), 0.4f);
        // At uiScale 2 the bar is 4.8 high, truncated to 4, so row 3 must be bright and row 6
        // dark; at 1, rows 1 and 4.
        EXPECT_LT (blankImage.getPixelAt (210, (int) (2.4f * scale) + 2).getPerceivedBrightness(), 0.2f);

        RenderedCard valued (CardKind::vocal, scale, size);
        valued.card.setContent ({}, "C11", {}, {});
        const auto value = areaOfDifference (valued.render(), blankImage);
        // The value line starts 14 x uiScale below the padding, at y 24 for scale 1 and 48 for
        // scale 2, and ends within 34 x uiScale of that.
        const auto y = pad + (int) (14.0f * scale);
        EXPECT_GE (value.getY(), y);
        EXPECT_LE (value.getBottom(), y + (int) (34.0f * scale));
        EXPECT_GT (value.getHeight(), (int) (15.0f * scale)) << "the value is 28 x uiScale high";
    }
}

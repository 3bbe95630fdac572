#include "editor/QuickCard.h"

#include "helpers/ComponentRendering.h"

#include <gtest/gtest.h>

namespace
{
    using testing_helpers::brightestPixel;

    const juce::Colour green (0xff4ecf8c), red (0xffe05555), gold (0xffd4a017);
    const juce::Colour cream (0xfff0e8d0), grey (0xff7a7e8c);

    /** A card of the snap card's size, rendered at a scale. */
    struct RenderedCard
    {
        explicit RenderedCard (int kind, float uiScale = 1.0f, juce::Point<int> size = { 210, 136 })
            : card (kind)
        {
            card.setSize (size.x, size.y);
            card.uiScale = uiScale;
        }

        juce::Image render (float scale = 1.0f) { return testing_helpers::renderComponent (card, scale); }

        QuickCard card;
    };

    /** The smallest rectangle holding every pixel where the two images differ. */
    juce::Rectangle<int> areaOfDifference (const juce::Image& a, const juce::Image& b)
    {
        juce::Rectangle<int> area;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : area.getUnion ({ x, y, 1, 1 });

        return area;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        return a.getBounds() == b.getBounds() && areaOfDifference (a, b).isEmpty();
    }


    void expectColourNear (juce::Colour actual, juce::Colour expected, int tolerance, const std::string& where)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << where;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << where;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << where;
    }
}

//==============================================================================
TEST (QuickCardState, SettersReplaceAllFourTexts)
{
    QuickCard card (0);
    EXPECT_TRUE (card.isShowingPlaceholder());
    EXPECT_EQ (card.uiScale, 1.0f);

    card.setContent ("In Key Snap", "A4", "440.00", "6th of C  -  safe to boost");
    EXPECT_FALSE (card.isShowingPlaceholder());
    EXPECT_EQ (card.getTitleText(), "In Key Snap");
    EXPECT_EQ (card.getValueText(), "A4");
    EXPECT_EQ (card.getSubtitleText(), "440.00");
    EXPECT_EQ (card.getDetailText(), "6th of C  -  safe to boost");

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
    RenderedCard blank (2);
    const auto image = blank.render();

    // Accent bar across the top between the corners, in gold over the background.
    const auto background = juce::Colour (0xc2141226).overlaidWith (gold.withAlpha ((juce::uint8) 0x1f));
    expectColourNear (image.getPixelAt (105, 1), background.overlaidWith (gold.withAlpha ((juce::uint8) 0xd9)), 3,
                      "accent bar");
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "the corner is rounded";

    // Nothing inside the text area but background and tint.
    const auto inside = image.getPixelAt (105, 60);
    EXPECT_GT (inside.getAlpha(), 0xc0);
    EXPECT_LT (inside.getPerceivedBrightness(), 0.2f);

    // An empty hint draws nothing either.
    RenderedCard hinted (2);
    hinted.card.setPlaceholder ({});
    EXPECT_TRUE (sameImages (hinted.render(), image));
}

TEST (QuickCardDrawing, KindChoosesTheColour)
{
    struct Case { int kind; juce::Colour colour; };

    const Case cases[] = { { 0, green }, { 1, red }, { 2, gold }, { 7, gold }, { -1, gold } };

    for (const auto& c : cases)
    {
        RenderedCard rendered (c.kind);
        const auto image = rendered.render();
        const auto background = juce::Colour (0xc2141226).overlaidWith (c.colour.withAlpha ((juce::uint8) 0x1f));
        expectColourNear (image.getPixelAt (105, 1), background.overlaidWith (c.colour.withAlpha ((juce::uint8) 0xd9)), 3,
                          "accent bar of kind " + std::to_string (c.kind));
    }
}

TEST (QuickCardDrawing, APlaceholderDrawsOnlyTheHintBelowTheTitleLine)
{
    RenderedCard blank (0);
    const auto blankImage = blank.render();

    RenderedCard placeholder (0);
    placeholder.card.setContent ("Nearest In-Key Snap", "D4", "293.66", "2nd of C  -  17 Hz away");
    placeholder.card.setPlaceholder ("Select your key for the nearest in-key snap.");
    const auto image = placeholder.render();

    // Nothing of the old content remains: the card equals one that only ever had the hint.
    RenderedCard fresh (0);
    fresh.card.setPlaceholder ("Select your key for the nearest in-key snap.");
    EXPECT_TRUE (sameImages (image, fresh.render()));

    // The hint starts at y = 24, inside the margins, in grey: no title, value or subtitle.
    const auto drawn = areaOfDifference (image, blankImage);
    ASSERT_FALSE (drawn.isEmpty());
    EXPECT_GE (drawn.getY(), 24);
    EXPECT_LT (drawn.getY(), 30);
    EXPECT_GE (drawn.getX(), 10);
    EXPECT_LE (drawn.getRight(), 200);
    EXPECT_LE (drawn.getBottom(), 126);
    expectColourNear (brightestPixel (placeholder.render (2.0f), drawn * 2), grey, 12, "hint");
}

TEST (QuickCardDrawing, ContentDrawsEachTextInItsLineAndColour)
{
    struct Case { int kind; juce::Colour colour; juce::Point<int> size; };

    const Case cases[] = { { 0, green, { 210, 136 } }, { 1, red, { 228, 136 } }, { 2, gold, { 216, 136 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const auto w = c.size.x;

        RenderedCard blank (c.kind, 1.0f, c.size);
        const auto blankImage = blank.render();
        const auto blankImage2x = blank.render (2.0f);

        // One text at a time, to see where each lands.
        const struct { const char* title; const char* value; const char* subtitle; const char* detail;
                       juce::Rectangle<int> line; juce::Colour colour; } texts[] = {
            { "Vocal Context", "", "", "", { 10, 10, w - 20, 12 }, c.colour },
            { "", "A#/Bb10", "", "", { 10, 24, w - 20, 34 }, c.colour },
            { "", "", "29.83k", "", { 10, 58, w - 20, 18 }, cream },
            { "", "", "", "Out of key  -  try narrow Q cut here", { 10, 76, w - 20, 50 }, grey },
        };

        for (const auto& text : texts)
        {
            RenderedCard rendered (c.kind, 1.0f, c.size);
            rendered.card.setContent (text.title, text.value, text.subtitle, text.detail);

            const auto drawn = areaOfDifference (rendered.render(), blankImage);
            ASSERT_FALSE (drawn.isEmpty()) << text.line.toString();
            EXPECT_TRUE (text.line.contains (drawn)) << drawn.toString() << " outside " << text.line.toString();

            const auto image2x = rendered.render (2.0f);
            expectColourNear (brightestPixel (image2x, areaOfDifference (image2x, blankImage2x)), text.colour, 12,
                              "text in " + text.line.toString().toStdString());
        }
    }
}

TEST (QuickCardDrawing, TheTitleIsDrawnInCapitals)
{
    RenderedCard lower (0), upper (0);
    lower.card.setContent ("Vocal Context", {}, {}, {});
    upper.card.setContent ("VOCAL CONTEXT", {}, {}, {});
    EXPECT_TRUE (sameImages (lower.render(), upper.render()));
}

TEST (QuickCardDrawing, ALongDetailStaysInsideTheBottomMargin)
{
    RenderedCard blank (1);
    RenderedCard rendered (1);
    rendered.card.setContent ("Cut Candidate", "D#/Eb4", "311.13",
                              juce::String::repeatedString ("Out of key  -  try narrow Q cut here. ", 12));

    const auto drawn = areaOfDifference (rendered.render(), blank.render());
    EXPECT_LE (drawn.getBottom(), 136 - 10);
    EXPECT_LE (drawn.getRight(), 210 - 10);
}

TEST (QuickCardDrawing, UiScaleScalesEverySize)
{
    const juce::Point<int> size (420, 272);

    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        RenderedCard blank (2, scale, size);
        RenderedCard titled (2, scale, size);
        titled.card.setContent ("Vocal Context", {}, {}, {});

        const auto blankImage = blank.render();
        const auto title = areaOfDifference (titled.render(), blankImage);
        const auto pad = (int) (10.0f * scale);
        EXPECT_GE (title.getX(), pad);
        EXPECT_LT (title.getX(), pad + (int) (3.0f * scale));
        EXPECT_GE (title.getY(), pad);
        EXPECT_LE (title.getBottom(), pad + (int) (12.0f * scale));
        EXPECT_GT (title.getHeight(), (int) (4.0f * scale));

        // The accent bar is 2.4 x uiScale high.
        EXPECT_GT (blankImage.getPixelAt (210, (int) (2.4f * scale) - 1).getPerceivedBrightness(), 0.4f);
        EXPECT_LT (blankImage.getPixelAt (210, (int) (2.4f * scale) + 2).getPerceivedBrightness(), 0.2f);

        RenderedCard valued (2, scale, size);
        valued.card.setContent ({}, "C11", {}, {});
        const auto value = areaOfDifference (valued.render(), blankImage);
        const auto y = pad + (int) (14.0f * scale);
        EXPECT_GE (value.getY(), y);
        EXPECT_LE (value.getBottom(), y + (int) (34.0f * scale));
        EXPECT_GT (value.getHeight(), (int) (15.0f * scale)) << "the value is 28 x uiScale high";
    }
}

#include "editor/DrawingHelpers.h"

#include "helpers/ImageComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    using testing_helpers::sameImages;

    /** Draws into a transparent ARGB image with the software renderer. */
    juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        paint (g);
        return image;
    }

    int alphaAt (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getAlpha();
    }

    /** The highest alpha in the 3 x 3 pixels around (x, y). */
    int maxAlphaAround (const juce::Image& image, int x, int y)
    {
        auto result = 0;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                result = juce::jmax (result, alphaAt (image, x + dx, y + dy));

        return result;
    }
    /** The smallest rectangle holding every pixel that isn't fully transparent. */
    juce::Rectangle<int> drawnBounds (const juce::Image& image)
    {
        juce::Rectangle<int> bounds;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (alphaAt (image, x, y) > 0)
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : bounds.getUnion ({ x, y, 1, 1 });

        return bounds;
    }

    const juce::Colour deepGold (0xff96660c);
    const juce::Colour gold (0xffd4a017);
    const juce::Colour paleGold (0xfffdeec0);
}

//==============================================================================
TEST (GoldGradient, StopsTakeTheAlphaByte)
{
    struct Case { float alpha; juce::uint8 expected; };

    for (const auto& c : { Case { 1.0f, 255 }, Case { 0.5f, 128 }, Case { 0.35f, 89 },
                           Case { -0.3f, 0 }, Case { 0.0f, 0 }, Case { 1.7f, 255 } })
    {
        SCOPED_TRACE (c.alpha);
        const auto gradient = makeGoldGradient ({ 10.0f, 20.0f, 100.0f, 50.0f }, c.alpha);

        ASSERT_EQ (gradient.getNumColours(), 5);
        EXPECT_FALSE (gradient.isRadial);

        const double positions[] = { 0.0, 0.28, 0.5, 0.72, 1.0 };
        const juce::Colour colours[] = { deepGold, gold, paleGold, gold, deepGold };

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR (gradient.getColourPosition (i), positions[i], 1.0e-6);
            EXPECT_EQ (gradient.getColour (i), colours[i].withAlpha (c.expected));
        }
    }
}

TEST (GoldGradient, RunsAlongTheDiagonal)
{
    const auto image = draw (200, 200, [] (juce::Graphics& g)
    {
        g.setGradientFill (makeGoldGradient ({ 0.0f, 0.0f, 200.0f, 200.0f }, 1.0f));
        g.fillAll();
    });

    // Deep gold in the top-left and bottom-right corners, pale gold across the other diagonal.
    EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (0, 0), deepGold, 6));
    EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (199, 199), deepGold, 6));
    EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (199, 0), paleGold, 6));
    EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (0, 199), paleGold, 6));
    EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (100, 100), paleGold, 6));
    EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (111, 0), gold, 6)); // 0.28 of the way: (111.5 + 0.5) / 400
}

//==============================================================================
namespace
{
    juce::Image ribbon (juce::Rectangle<int> area, int imageWidth, int imageHeight)
    {
        return draw (imageWidth, imageHeight, [area] (juce::Graphics& g) { drawBrandRibbon (g, area); });
    }

    juce::Image plainGradient (juce::Rectangle<int> area, int imageWidth, int imageHeight)
    {
        return draw (imageWidth, imageHeight, [area] (juce::Graphics& g)
        {
            g.setGradientFill (makeGoldGradient (area.toFloat(), 1.0f));
            g.fillRect (area);
        });
    }

    /** Columns [x0, x1) of the ribbon where the caption changes the plain gradient. */
    int captionPixelsIn (const juce::Image& withCaption, const juce::Image& plain, int x0, int x1)
    {
        auto count = 0;

        for (int y = 0; y < withCaption.getHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                count += withCaption.getPixelAt (x, y) != plain.getPixelAt (x, y) ? 1 : 0;

        return count;
    }
}

TEST (BrandRibbon, ThinRibbonsAreThePlainGradient)
{
    for (const auto height : { 1, 2 })
    {
        SCOPED_TRACE (height);
        const juce::Rectangle<int> area (0, 4, 300, height);
        EXPECT_TRUE (sameImages (ribbon (area, 300, 10), plainGradient (area, 300, 10)));
    }
}

TEST (BrandRibbon, CaptionRunsFromTheLeftToTheRightEnd)
{
    struct Case { int width, height; };

    for (const auto& c : { Case { 1000, 20 }, Case { 751, 4 }, Case { 1281, 6 }, Case { 40, 12 }, Case { 300, 3 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const juce::Rectangle<int> area (0, 10, c.width, c.height);
        const auto withCaption = ribbon (area, c.width, c.height + 20);
        const auto plain = plainGradient (area, c.width, c.height + 20);
        const auto edge = juce::jmin (30, c.width / 3);

        EXPECT_GT (captionPixelsIn (withCaption, plain, 0, edge), 0);
        EXPECT_GT (captionPixelsIn (withCaption, plain, c.width - edge, c.width), 0);

        // Where the caption font (height - 1) fits, nothing is drawn above the ribbon; the
        // 5 px minimum font may stick out of a thinner one.
        if (c.height >= 6)
        {
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ (alphaAt (withCaption, x, 9), 0);
        }
    }
}

//==============================================================================
TEST (FlowerOfLife, DrawsTheLatticeWithinTheEnclosingCircle)
{
    struct Case
    {
        int rings;
        float radius;
        std::vector<juce::Point<float>> drawn;   // offsets from the centre that must be drawn
        std::vector<juce::Point<float>> empty;   // ... and that must stay empty
        float reach;                             // nothing is drawn further out than this
    };

    const auto rowStep = 0.8660254f;

    const std::vector<Case> cases {
        // One circle at the centre and the enclosing circle of half its radius.
        { 0, 24.0f, { { 24.0f, 0.0f }, { 12.0f, 0.0f }, { 0.0f, -12.0f } }, { { 18.0f, 0.0f } }, 26.0f },
        // Enclosing circle at 60; the circles two steps out reach 72; those at sqrt 7 steps are left out.
        { 2, 24.0f, { { 60.0f, 0.0f }, { 72.0f, 0.0f }, { -72.0f, 0.0f } },
          { { 84.0f, 24.0f * rowStep }, { -66.0f, 0.0f } }, 74.0f },
        // Three rings: the sqrt 12 points (distance 69.3 <= 70 + 0.5) are in, sqrt 13 (72.1) out.
        { 3, 20.0f, { { 80.0f, 2.0f * 20.0f * rowStep }, { 70.0f, 0.0f } },
          { { 90.0f, 20.0f * rowStep } }, 90.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("rings " + juce::String (c.rings));
        const juce::Point<float> centre (150.0f, 150.0f);
        const auto image = draw (300, 300, [&] (juce::Graphics& g)
        {
            drawFlowerOfLife (g, centre, c.radius, c.rings, juce::Colours::white, 2.0f);
        });

        for (const auto& p : c.drawn)
            EXPECT_GT (maxAlphaAround (image, (int) (centre.x + p.x), (int) (centre.y + p.y)), 200) << p.toString();

        for (const auto& p : c.empty)
            EXPECT_EQ (maxAlphaAround (image, (int) (centre.x + p.x), (int) (centre.y + p.y)), 0) << p.toString();

        const auto bounds = drawnBounds (image);
        EXPECT_GE ((float) bounds.getX(), centre.x - c.reach - 1.0f);
        EXPECT_LE ((float) bounds.getRight(), centre.x + c.reach + 1.0f);
        EXPECT_GE ((float) bounds.getY(), centre.y - c.reach - 1.0f);
        EXPECT_LE ((float) bounds.getBottom(), centre.y + c.reach + 1.0f);
    }
}

//==============================================================================
TEST (QuestionIcon, DiscIsFaintWhateverTheColourAlpha)
{
    for (const auto colour : { juce::Colour (0xfff0c040), juce::Colour (0x80f0c040), juce::Colour (0x10f0c040) })
    {
        SCOPED_TRACE (colour.toString());
        const auto image = draw (80, 80, [colour] (juce::Graphics& g)
        {
            drawQuestionIcon (g, { 10.0f, 10.0f, 60.0f, 60.0f }, colour, 2.0f);
        });

        // Inside the disc, left of the mark.
        EXPECT_NEAR (alphaAt (image, 22, 40), 0x26, 1);
        EXPECT_NEAR (image.getPixelAt (22, 40).getRed(), 0xf0, 2);

        // The ring at the top of the disc, in the colour as passed (over the disc).
        const auto ring = alphaAt (image, 40, 10);
        const auto expected = juce::Colour (0x26f0c040).overlaidWith (colour).getAlpha();
        EXPECT_NEAR (ring, expected, 5);

        // Nothing outside the area but the outer half of the ring.
        EXPECT_TRUE (juce::Rectangle<int> (9, 9, 62, 62).contains (drawnBounds (image)));
    }
}

TEST (QuestionIcon, MarkSitsInTheMiddleInTheColour)
{
    const auto image = draw (80, 80, [] (juce::Graphics& g)
    {
        drawQuestionIcon (g, { 10.0f, 10.0f, 60.0f, 60.0f }, juce::Colour (0xfff0c040), 2.0f);
    });

    // Opaque mark pixels exist only in the middle band of the disc.
    auto markPixels = 0;

    for (int y = 12; y < 68; ++y)
    {
        for (int x = 12; x < 68; ++x)
        {
            const auto distance = std::hypot ((float) x + 0.5f - 40.0f, (float) y + 0.5f - 40.0f);

            if (alphaAt (image, x, y) == 255 && distance < 27.0f)
            {
                ++markPixels;
                EXPECT_LT (std::abs (x - 40), 14) << x << ", " << y;
            }
        }
    }

    EXPECT_GT (markPixels, 60);
}

//==============================================================================
TEST (AnkhIcon, KeepsToItsArea)
{
    // Area (20, 10, 40, 60): loop radius 11.2 round (40, 24.8), stem down to y = 70,
    // bar at y = 46.2 from x = 28 to 52.
    const auto image = draw (80, 90, [] (juce::Graphics& g)
    {
        drawAnkhIcon (g, { 20.0f, 10.0f, 40.0f, 60.0f }, juce::Colours::white, 2.0f);
    });

    EXPECT_GT (alphaAt (image, 40, 13), 200);  // top of the loop, 0.06 h below the area's top
    EXPECT_EQ (alphaAt (image, 40, 11), 0);
    EXPECT_GT (alphaAt (image, 29, 24), 100);  // left of the loop at 0.22 w
    EXPECT_GT (alphaAt (image, 50, 24), 100);  // right of the loop at 0.78 w
    EXPECT_EQ (alphaAt (image, 40, 24), 0);    // the loop is open
    EXPECT_GT (alphaAt (image, 40, 69), 200);  // the stem ends on the bottom edge ...
    EXPECT_EQ (alphaAt (image, 40, 70), 0);    // ... and not past it
    EXPECT_GT (alphaAt (image, 28, 46), 200);  // the bar from 0.2 w ...
    EXPECT_GT (alphaAt (image, 51, 46), 200);  // ... to 0.8 w
    EXPECT_EQ (alphaAt (image, 27, 46), 0);
    EXPECT_EQ (alphaAt (image, 52, 46), 0);

    EXPECT_TRUE (juce::Rectangle<int> (20, 10, 40, 60).contains (drawnBounds (image)));
}

//==============================================================================
TEST (MetatronsCube, ThirteenCirclesAndFainterLines)
{
    const juce::Point<float> centre (150.0f, 150.0f);
    const auto radius = 40.0f;
    const auto image = draw (300, 300, [&] (juce::Graphics& g)
    {
        drawMetatronsCube (g, centre, radius, juce::Colours::white.withAlpha ((juce::uint8) 0x80), 4.0f);
    });

    std::vector<juce::Point<float>> points { centre };

    for (int k = 0; k < 6; ++k)
        points.push_back (centre.getPointOnCircumference (radius, juce::MathConstants<float>::halfPi + (float) k * juce::MathConstants<float>::pi / 3.0f));

    for (int k = 0; k < 6; ++k)
        points.push_back (centre.getPointOnCircumference (std::sqrt (3.0f) * radius, juce::MathConstants<float>::pi * (2.0f / 3.0f) + (float) k * juce::MathConstants<float>::pi / 3.0f));

    // Each circle of radius 0.5 r, seen at its top, in the colour's own alpha (or more where lines cross).
    for (const auto& p : points)
        EXPECT_GE (alphaAt (image, (int) p.x, (int) (p.y - 0.5f * radius)), 0x78) << p.toString();

    // The inner circles touch: the point between the first two inner centres is drawn.
    EXPECT_GE (maxAlphaAround (image, (int) (centre.x + 0.75f * radius), (int) (centre.y + 0.433f * radius)), 0x78);

    // A spot on one line only, away from every circle: 0.55 of the colour's alpha (0x80 -> 70).
    const auto line = maxAlphaAround (image, 136, 211);
    EXPECT_GE (line, 62);
    EXPECT_LE (line, 74);
}

//==============================================================================
TEST (RingsAndSpokes, SpokeDotsAtTheTwelveHoursInTheGivenAlpha)
{
    const juce::Point<float> centre (150.0f, 150.0f);
    const auto radius = 100.0f;

    for (const auto alpha : { 1.0f, 0.5f })
    {
        SCOPED_TRACE (alpha);
        // The colour's own alpha (0 here) plays no part.
        const auto image = draw (300, 300, [&] (juce::Graphics& g)
        {
            drawRingsAndSpokes (g, centre, radius, juce::Colour (0x00d4a017), alpha);
        });

        for (int hour = 0; hour < 12; ++hour)
        {
            const auto angle = (float) hour * juce::MathConstants<float>::twoPi / 12.0f;
            const auto dot = centre.getPointOnCircumference (radius, angle);
            const auto pastRing = centre.getPointOnCircumference (radius + 1.5f, angle);
            const auto between = centre.getPointOnCircumference (radius + 1.5f, angle + juce::MathConstants<float>::pi / 12.0f);

            // The spoke and the outer ring cross the dot, so its middle is at least the given alpha.
            const auto middle = image.getPixelAt ((int) dot.x, (int) dot.y);
            EXPECT_TRUE (testing_helpers::coloursNear (middle.withAlpha ((juce::uint8) 255), juce::Colour (0xffd4a017), 5)) << middle.toString();
            EXPECT_GE (middle.getAlpha(), juce::Colour().withAlpha (alpha).getAlpha()) << hour;
            EXPECT_LE (middle.getAlpha(), alpha < 1.0f ? 0xe0 : 0xff) << hour;
            EXPECT_GT (alphaAt (image, (int) pastRing.x, (int) pastRing.y), 0) << hour;
            EXPECT_EQ (alphaAt (image, (int) between.x, (int) between.y), 0) << hour;
        }

        // Five rings: between the spokes at 15 degrees, at 20, 40, 60, 80 and 100 px.
        for (int ring = 1; ring <= 5; ++ring)
        {
            const auto onRing = centre.getPointOnCircumference ((float) ring * 20.0f, juce::MathConstants<float>::pi / 12.0f);
            EXPECT_GT (maxAlphaAround (image, (int) onRing.x, (int) onRing.y), 0) << ring;
        }

        // Nothing between the rings there, outside the small flower in the middle.
        const auto gap = centre.getPointOnCircumference (70.0f, juce::MathConstants<float>::pi / 12.0f);
        EXPECT_EQ (maxAlphaAround (image, (int) gap.x, (int) gap.y), 0);
    }
}

//==============================================================================
TEST (Pyramids, StandOnTheAreaBottomPlacedFromTheLeftOfTheContext)
{
    // Area (100, 200, 400, 100): W = 400, H = 100, bottom = 300.
    const juce::Colour dark (0xff0b0814);
    const auto image = draw (600, 400, [dark] (juce::Graphics& g)
    {
        drawPyramids (g, { 100, 200, 400, 100 }, dark);
    });

    // Pyramid 1 at 0.22 W = 88 from x = 0 (not from the area's left edge), 55 high.
    EXPECT_EQ (image.getPixelAt (88, 298), dark);
    EXPECT_EQ (image.getPixelAt (40, 298), dark);
    EXPECT_EQ (alphaAt (image, 88, 243), 0);

    // Pyramid 2, the tallest: 0.85 H, apex at (220, 215).
    EXPECT_EQ (image.getPixelAt (220, 220), dark);
    EXPECT_EQ (alphaAt (image, 220, 212), 0);

    // Pyramid 3 at 328, 45 high.
    EXPECT_EQ (image.getPixelAt (328, 260), dark);
    EXPECT_EQ (alphaAt (image, 328, 253), 0);

    // Bases on the bottom edge: below it at most the end of a light line.
    for (int x = 0; x < 600; ++x)
    {
        ASSERT_LE (alphaAt (image, x, 300), 0x1a) << x;
        ASSERT_EQ (alphaAt (image, x, 301), 0) << x;
    }
}

TEST (Pyramids, FaintLightLineOnTheRightFlankOnly)
{
    // With a transparent body only the light lines show.
    const auto image = draw (600, 400, [] (juce::Graphics& g)
    {
        drawPyramids (g, { 100, 200, 400, 100 }, juce::Colours::transparentBlack);
    });

    // Pyramid 2: apex (220, 215), right foot (312, 300), left foot (128, 300).
    const auto rightFlank = maxAlphaAround (image, 266, 257);
    EXPECT_GE (rightFlank, 10);
    EXPECT_LE (rightFlank, 0x1a);
    EXPECT_EQ (image.getPixelAt (266, 257).getRed(), 0xf0);
    EXPECT_EQ (maxAlphaAround (image, 174, 257), 0);
}

//==============================================================================
namespace
{
    const juce::Rectangle<int> starArea (100, 50, 300, 200);

    juce::Image stars (float phase)
    {
        return draw (500, 320, [phase] (juce::Graphics& g) { drawStarfield (g, starArea, phase); });
    }

    /** True when every drawn pixel of a has a drawn pixel of b within one pixel. */
    bool drawnPixelsCovered (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 1; y < a.getHeight() - 1; ++y)
            for (int x = 1; x < a.getWidth() - 1; ++x)
                if (alphaAt (a, x, y) > 0 && maxAlphaAround (b, x, y) == 0)
                    return false;

        return true;
    }
}

TEST (Starfield, SameStarsOnEveryCall)
{
    EXPECT_TRUE (sameImages (stars (0.0f), stars (0.0f)));
    EXPECT_TRUE (sameImages (stars (3.7f), stars (3.7f)));
}

TEST (Starfield, OnlyTheBrightnessMovesWithThePhase)
{
    const auto first = stars (0.0f);

    for (const auto phase : { 0.5f, 3.7f, 100.0f })
    {
        SCOPED_TRACE (phase);
        const auto later = stars (phase);
        EXPECT_FALSE (sameImages (first, later));
        EXPECT_TRUE (drawnPixelsCovered (first, later));
        EXPECT_TRUE (drawnPixelsCovered (later, first));
    }
}

TEST (Starfield, FaintWhiteAndGoldStarsSpreadOverTheArea)
{
    const auto image = stars (1.0f);

    // Up to 2.2 px past the right and bottom edges, never before the left or top.
    const auto bounds = drawnBounds (image);
    EXPECT_GE (bounds.getX(), starArea.getX());
    EXPECT_GE (bounds.getY(), starArea.getY());
    EXPECT_LE (bounds.getRight(), starArea.getRight() + 3);
    EXPECT_LE (bounds.getBottom(), starArea.getBottom() + 3);

    auto white = 0, goldStars = 0, maxAlpha = 0;
    int quarters[4] = {};

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = image.getPixelAt (x, y);
            maxAlpha = juce::jmax (maxAlpha, (int) colour.getAlpha());

            if (colour.getAlpha() < 12)
                continue;

            white += colour.getBlue() > 0xd0 ? 1 : 0;
            goldStars += colour.getBlue() < 0x70 ? 1 : 0;
            ++quarters[(x < starArea.getCentreX() ? 0 : 1) + (y < starArea.getCentreY() ? 0 : 2)];
        }
    }

    // The brightest star is 0.67 x 0.55 of opaque: a faint field, never a white dot.
    EXPECT_LE (maxAlpha, 95);
    EXPECT_GT (maxAlpha, 40);
    EXPECT_GT (white, 0);
    EXPECT_GT (goldStars, 0);
    EXPECT_GT (white, goldStars);

    for (const auto count : quarters)
        EXPECT_GT (count, 0);
}

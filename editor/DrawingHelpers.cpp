/*
 * Stateless drawing functions for the editor's decorations, each setting its own colour or fill on
 * the given Graphics before drawing. drawBrandRibbon fills with makeGoldGradient, and
 * drawRingsAndSpokes ends with a small drawFlowerOfLife. The lattice and the cube share the sqrt3
 * constant. Every circle goes through drawCircle, which turns a centre and a radius into
 * drawEllipse's bounding box.
 */
#include "editor/DrawingHelpers.h"

#include "editor/Fonts.h"
#include "editor/Palette.h"

#include <array>
#include <cmath>

namespace
{
    const char* const brandCaption = "S O L M A R A   G O L D    ";

    using Pi = juce::MathConstants<float>;

    // Hexagonal lattices: rows lie sqrt (3) / 2 radii apart, the second ring sqrt (3) radii out.
    constexpr float sqrt3 = 1.7320508f;

    struct Pyramid
    {
        float centreX, baseWidth, height; // fractions of the area's width and height
    };

    constexpr std::array<Pyramid, 3> pyramids {{ { 0.22f, 0.30f, 0.55f },
                                                 { 0.55f, 0.46f, 0.85f },
                                                 { 0.82f, 0.26f, 0.45f } }};

    // Changing the seed moves every star.
    constexpr juce::int64 starSeed = 1523453337;
    constexpr int numStars = 150;

    void drawCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float thickness)
    {
        g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, thickness);
    }
}

//==============================================================================
juce::ColourGradient makeGoldGradient (juce::Rectangle<float> area, float alpha)
{
    // A linear gradient, not radial, from the top-left corner to the bottom-right.
    juce::ColourGradient gradient (Palette::deepGold().withAlpha (alpha), area.getTopLeft(),
                                   Palette::deepGold().withAlpha (alpha), area.getBottomRight(), false);
    gradient.addColour (0.28, Palette::gold().withAlpha (alpha));
    gradient.addColour (0.5, Palette::paleGold().withAlpha (alpha));
    gradient.addColour (0.72, Palette::gold().withAlpha (alpha));
    return gradient;
}

void drawFlowerOfLife (juce::Graphics& g, juce::Point<float> centre, float radius, int rings,
                       juce::Colour colour, float thickness)
{
    jassert (rings >= 0);

    g.setColour (colour);

    // Example: 1 ring with radius 10 gives an enclosing radius of 15. The centre and its six
    // neighbours at distance 10 fall inside; the next lattice points, at about 17.3 and 20, do
    // not. So seven circles are drawn, plus the outer one.
    const auto enclosingRadius = ((float) rings + 0.5f) * radius;
    const auto rowStep = 0.5f * sqrt3 * radius;

    for (int i = -2 * rings; i <= 2 * rings; ++i)
    {
        for (int j = -2 * rings; j <= 2 * rings; ++j)
        {
            // Each row i is shifted by half a spacing per row, which lays the points out on a
            // hexagonal lattice.
            const juce::Point<float> p (centre.x + (0.5f * (float) i + (float) j) * radius,
                                        centre.y + (float) i * rowStep);

            // The half-pixel allowance keeps rounding from dropping circles on the edge.
            if (std::hypot (centre.x - p.x, centre.y - p.y) <= enclosingRadius + 0.5f)
                drawCircle (g, p, radius, thickness);
        }
    }

    drawCircle (g, centre, enclosingRadius, thickness);
}

void drawBrandRibbon (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setGradientFill (makeGoldGradient (area.toFloat(), 1.0f));
    g.fillRect (area);

    if (area.getHeight() < 3)
        return;

    // The font is one pixel shorter than the ribbon, but never below 5. unit is the width of one
    // caption, rounded up.
    const auto font = Fonts::plain ((float) juce::jmax (area.getHeight() - 1, 5));
    const auto unit = (int) std::ceil (Fonts::stringWidth (font, brandCaption));

    // Guards the division below. Example: a ribbon 600 wide with a caption 250 wide gets 600 / 250
    // + 2 = 4 copies, 1000 pixels in all.
    if (unit < 1)
        return;

    // Always wider than the ribbon, so the caption runs out past its right end.
    const auto text = juce::String::repeatedString (brandCaption, area.getWidth() / unit + 2);

    g.setFont (font);
    g.setColour (Palette::deepGold().withAlpha ((juce::uint8) 0x80));
    // A half-opaque deep gold copy, one pixel lower, goes under the pale gold one as a shadow.
    g.drawText (text, area.translated (0, 1), juce::Justification::centredLeft, false);
    g.setColour (Palette::paleGold().withAlpha ((juce::uint8) 0x66));
    g.drawText (text, area, juce::Justification::centredLeft, false);
}

void drawQuestionIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float thickness)
{
    // The faint fill goes first, so the ring and the mark draw over it.
    g.setColour (colour.withAlpha ((juce::uint8) 0x26));
    g.fillEllipse (area);

    g.setColour (colour);
    g.drawEllipse (area, thickness);

    g.setFont (Fonts::bold (0.66f * area.getHeight()));
    g.drawText ("?", area.toNearestInt(), juce::Justification::centred, true);
}

void drawAnkhIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float thickness)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    g.setColour (colour);

    // Example: area (0, 0, 20, 40) gives a loop of radius 5.6 centred at (10, 8). The stem runs
    // from y 13.6 to 40, and a 12 pixel bar sits at y 21.52.
    const auto r = 0.28f * w;
    const auto cx = x + 0.5f * w;
    const auto cy = y + r + 0.06f * h;
    drawCircle (g, { cx, cy }, r, thickness);

    const auto loopBottom = cy + r;
    const auto bottom = y + h;
    g.drawLine ({ cx, loopBottom, cx, bottom }, thickness);

    const auto barY = loopBottom + 0.3f * (bottom - loopBottom);
    g.drawLine ({ cx - 0.3f * w, barY, cx + 0.3f * w, barY }, thickness);
}

void drawMetatronsCube (juce::Graphics& g, juce::Point<float> centre, float radius,
                        juce::Colour colour, float thickness)
{
    std::array<juce::Point<float>, 13> points;
    points[0] = centre;

    for (int k = 0; k < 6; ++k)
    {
        // Points 1 to 6 lie at 0, 60 ... 300 degrees at one radius. Points 7 to 12 are turned 30
        // degrees and lie at sqrt (3) radii, each between two inner points.
        const auto inner = (float) k * Pi::twoPi / 6.0f;
        const auto outer = inner + Pi::pi / 6.0f;
        points[(size_t) (1 + k)] = centre + juce::Point<float> (std::cos (inner), std::sin (inner)) * radius;
        points[(size_t) (7 + k)] = centre + juce::Point<float> (std::cos (outer), std::sin (outer)) * (sqrt3 * radius);
    }

    g.setColour (colour.withMultipliedAlpha (0.55f));

    // j starts past i, so each pair of the 13 points is joined once: 13 * 12 / 2 = 78 lines. The
    // circles drawn next go over them.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            g.drawLine ({ points[i], points[j] }, 0.5f * thickness);

    g.setColour (colour);

    // Half the radius makes the centre circle and neighbouring inner circles just touch, since
    // their centres lie one radius apart.
    for (const auto& p : points)
        drawCircle (g, p, 0.5f * radius, thickness);
}

void drawRingsAndSpokes (juce::Graphics& g, juce::Point<float> centre, float radius,
                         juce::Colour colour, float alpha)
{
    g.setColour (colour.withAlpha (alpha));

    for (int k = 1; k <= 5; ++k)
        drawCircle (g, centre, (float) k * radius / 5.0f, 0.8f);

    for (int k = 0; k < 12; ++k)
    {
        // Starting a quarter turn back puts the first spoke straight up; the rest follow every 30
        // degrees, clockwise on screen.
        const auto angle = (float) k * Pi::twoPi / 12.0f - Pi::halfPi;
        const juce::Point<float> end (centre.x + std::cos (angle) * radius,
                                      centre.y + std::sin (angle) * radius);
        g.drawLine ({ centre, end }, 0.55f);
        g.fillEllipse (end.x - 2.0f, end.y - 2.0f, 4.0f, 4.0f);
    }

    // The flower's enclosing radius is (2 + 0.5) * 0.16 = 0.4 of the radius, the same as the
    // second ring at 2 / 5.
    drawFlowerOfLife (g, centre, 0.16f * radius, 2, colour.withAlpha (alpha * 1.5f), 0.7f);
}

void drawPyramids (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    const auto width = (float) area.getWidth();
    const auto height = (float) area.getHeight();
    const auto bottom = (float) area.getBottom();

    for (const auto& pyramid : pyramids)
    {
        // Example: the middle pyramid on a 1000 by 400 area is centred at x 550, has its base from
        // 320 to 780 and its apex 340 above the bottom.
        const auto centreX = pyramid.centreX * width;
        const auto halfBase = 0.5f * pyramid.baseWidth * width;
        const juce::Point<float> apex (centreX, bottom - pyramid.height * height);

        juce::Path shape;
        shape.startNewSubPath (centreX - halfBase, bottom);
        shape.lineTo (apex);
        shape.lineTo (centreX + halfBase, bottom);
        shape.closeSubPath();

        // The colour is set again on each pass because the highlight below changes it.
        g.setColour (colour);
        g.fillPath (shape);

        g.setColour (Palette::lightGold().withAlpha ((juce::uint8) 0x1a));
        g.drawLine ({ apex, { centreX + halfBase, bottom } }, 1.0f);
    }
}

void drawStarfield (juce::Graphics& g, juce::Rectangle<int> area, float phase)
{
    // A fresh generator from the fixed seed every time: the stars stay put without a table.
    juce::Random random (starSeed);

    // Each star takes six draws in this order. Adding, removing or reordering a draw moves every
    // star after the first.
    for (int star = 0; star < numStars; ++star)
    {
        const auto u1 = random.nextFloat();
        const auto u2 = random.nextFloat();
        const auto u3 = random.nextFloat();
        const auto u4 = random.nextFloat();
        const auto u5 = random.nextFloat();
        const auto u6 = random.nextFloat();

        const auto x = (float) area.getX() + u1 * (float) area.getWidth();
        const auto y = (float) area.getY() + u2 * (float) area.getHeight();
        // Brightness lies from 0.12 up to below 0.67, speed from 0.6 to below 2.4, and size from
        // 0.6 to below 2.2 pixels. About 28 percent of the stars are light gold.
        const auto brightness = 0.12f + 0.55f * u3;
        const auto speed = 0.6f + 1.8f * u4;
        const auto size = 0.6f + 1.6f * u5;
        const auto colour = u6 > 0.72f ? Palette::lightGold() : juce::Colours::white;

        // twinkle swings between 0.35 and 1. 28 * u1 gives each star its own starting point and
        // speed its rate, so the final alpha stays below 0.67 * 0.55, about 0.37.
        const auto twinkle = 0.35f + 0.65f * (0.5f + 0.5f * std::sin (28.0f * u1 + speed * phase));

        g.setColour (colour.withAlpha (twinkle * brightness * 0.55f));
        g.fillEllipse (x, y, size, size);
    }
}

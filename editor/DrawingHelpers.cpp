#include "editor/DrawingHelpers.h"

#include "editor/Fonts.h"
#include "editor/Palette.h"

#include <array>
#include <cmath>

namespace
{
    const char* const brandCaption = "S O L M A R A   G O L D    ";

    constexpr float twoPi = 6.2831855f;
    constexpr float halfPi = 1.5707964f;

    struct Pyramid
    {
        float centreX, baseWidth, height; // fractions of the area's width and height
    };

    constexpr std::array<Pyramid, 3> pyramids {{ { 0.22f, 0.30f, 0.55f },
                                                 { 0.55f, 0.46f, 0.85f },
                                                 { 0.82f, 0.26f, 0.45f } }};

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

    const auto enclosingRadius = ((float) rings + 0.5f) * radius;
    const auto rowStep = 0.8660254f * radius;

    for (int i = -2 * rings; i <= 2 * rings; ++i)
    {
        for (int j = -2 * rings; j <= 2 * rings; ++j)
        {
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

    const auto font = Fonts::plain ((float) juce::jmax (area.getHeight() - 1, 5));
    const auto unit = (int) std::ceil (Fonts::stringWidth (font, brandCaption));

    if (unit < 1)
        return;

    // Always wider than the ribbon, so the caption runs out past its right end.
    const auto text = juce::String::repeatedString (brandCaption, area.getWidth() / unit + 2);

    g.setFont (font);
    g.setColour (juce::Colour (0x8096660c));
    g.drawText (text, area.translated (0, 1), juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0x66fdeec0));
    g.drawText (text, area, juce::Justification::centredLeft, false);
}

void drawQuestionIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float thickness)
{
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
        const auto inner = (float) k * twoPi / 6.0f;
        const auto outer = inner + 0.5235988f;
        points[(size_t) (1 + k)] = centre + juce::Point<float> (std::cos (inner), std::sin (inner)) * radius;
        points[(size_t) (7 + k)] = centre + juce::Point<float> (std::cos (outer), std::sin (outer)) * (1.7320508f * radius);
    }

    g.setColour (colour.withMultipliedAlpha (0.55f));

    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            g.drawLine ({ points[i], points[j] }, 0.5f * thickness);

    g.setColour (colour);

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
        const auto angle = (float) k * twoPi / 12.0f - halfPi;
        const juce::Point<float> end (centre.x + std::cos (angle) * radius,
                                      centre.y + std::sin (angle) * radius);
        g.drawLine ({ centre, end }, 0.55f);
        g.fillEllipse (end.x - 2.0f, end.y - 2.0f, 4.0f, 4.0f);
    }

    drawFlowerOfLife (g, centre, 0.16f * radius, 2, colour.withAlpha (alpha * 1.5f), 0.7f);
}

void drawPyramids (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    const auto width = (float) area.getWidth();
    const auto height = (float) area.getHeight();
    const auto bottom = (float) area.getBottom();

    for (const auto& pyramid : pyramids)
    {
        const auto centreX = pyramid.centreX * width;
        const auto halfBase = 0.5f * pyramid.baseWidth * width;
        const juce::Point<float> apex (centreX, bottom - pyramid.height * height);

        juce::Path shape;
        shape.startNewSubPath (centreX - halfBase, bottom);
        shape.lineTo (apex);
        shape.lineTo (centreX + halfBase, bottom);
        shape.closeSubPath();

        g.setColour (colour);
        g.fillPath (shape);

        g.setColour (juce::Colour (0x1af0c040));
        g.drawLine ({ apex, { centreX + halfBase, bottom } }, 1.0f);
    }
}

void drawStarfield (juce::Graphics& g, juce::Rectangle<int> area, float phase)
{
    // A fresh generator from the fixed seed every time: the stars stay put without a table.
    juce::Random random (starSeed);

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
        const auto brightness = 0.12f + 0.55f * u3;
        const auto speed = 0.6f + 1.8f * u4;
        const auto size = 0.6f + 1.6f * u5;
        const auto colour = u6 > 0.72f ? Palette::lightGold() : juce::Colours::white;

        const auto twinkle = 0.35f + 0.65f * (0.5f + 0.5f * std::sin (28.0f * u1 + speed * phase));

        g.setColour (colour.withAlpha (twinkle * brightness * 0.55f));
        g.fillEllipse (x, y, size, size);
    }
}

void drawBackgroundScene (juce::Graphics& g, int width, int height, float uiScale, float phase)
{
    const auto s = uiScale;
    const auto p = phase;
    const auto W = (float) width;
    const auto H = (float) height;
    const auto m = juce::jmin (W, H);
    const juce::Rectangle<int> bounds (0, 0, width, height);
    const auto headerHeight = (int) std::roundf (86.0f * s);
    const auto T = [] (float value) { return (int) value; };
    const juce::Colour transparent (0x00000000);

    const auto fillWith = [&] (const juce::ColourGradient& gradient)
    {
        g.setGradientFill (gradient);
        g.fillRect (bounds);
    };

    const auto paintNebula = [&] (float fx, float fy, juce::Colour colour)
    {
        fillWith (juce::ColourGradient (colour, fx * W, fy * H, transparent, fx * W, fy * H - 0.55f * m, true));
    };

    juce::ColourGradient sky (juce::Colour (0xff171033), 0.5f * W, 0.0f, juce::Colour (0xff050409), 0.5f * W, H, false);
    sky.addColour (0.42, juce::Colour (0xff0d0a20));
    sky.addColour (0.64, juce::Colour (0xff241733));
    sky.addColour (0.82, juce::Colour (0xff0a0712));
    fillWith (sky);

    drawStarfield (g, { 0, 0, width, T (0.72f * H) }, p);

    paintNebula (0.06f, 0.10f, juce::Colour (0x243a2a7a));
    paintNebula (0.94f, 0.14f, juce::Colour (0x1c2a6a8a));
    paintNebula (0.90f, 0.90f, juce::Colour (0x1ed4a017));
    paintNebula (0.10f, 0.92f, juce::Colour (0x18b0408a));

    const auto horizon = T (0.7f * H);
    const auto pyramidHeight = T (0.16f * H);
    drawPyramids (g, { 0, horizon - pyramidHeight, width, pyramidHeight }, juce::Colour (0xff0b0814).withAlpha (0.85f));

    const juce::Point<float> c (0.5f * W, 0.58f * H);
    const auto u = 0.5f + 0.5f * std::sin (0.6f * p);

    juce::ColourGradient emblemGlow (Palette::gold().withAlpha (0.2f + 0.05f * u), c.x, c.y,
                                     transparent, c.x, c.y - (0.46f + 0.03f * u) * m, true);
    emblemGlow.addColour (0.5, juce::Colour (0xff8a2be2).withAlpha (0.06f));
    fillWith (emblemGlow);

    // The inner figure turns one way, the rings the other.
    g.saveState();
    g.addTransform (juce::AffineTransform::rotation (-0.05f * p, c.x, c.y));
    drawMetatronsCube (g, c, 0.135f * m, Palette::gold().withAlpha (0.045f), 0.8f);
    g.restoreState();

    g.saveState();
    g.addTransform (juce::AffineTransform::rotation (0.035f * p, c.x, c.y));
    drawRingsAndSpokes (g, c, 0.42f * m, Palette::gold(), 0.06f);
    g.restoreState();

    juce::ColourGradient vignette (transparent, 0.5f * W, 0.46f * H, juce::Colour (0x80000000), 0.0f, 0.0f, true);
    vignette.addColour (0.62, transparent);
    fillWith (vignette);

    const auto a = 0.05f * m;
    drawFlowerOfLife (g, { 1.1f * a, H - 1.1f * a }, 0.5f * a, 2, Palette::gold().withAlpha (0.18f), 0.7f);
    drawFlowerOfLife (g, { W - 1.1f * a, H - 1.1f * a }, 0.5f * a, 2, Palette::gold().withAlpha (0.18f), 0.7f);

    g.setColour (Palette::dark());
    g.fillRect (0, 0, width, headerHeight);

    const auto glowHeight = T (90.0f * s);
    g.setGradientFill (juce::ColourGradient (Palette::gold().withAlpha (0.06f), 0.5f * W, 0.0f,
                                             transparent, 0.5f * W, (float) glowHeight, true));
    g.fillRect (0, 0, width, glowHeight);

    const auto ribbon = juce::jmax (T (4.0f * s), 3);
    drawBrandRibbon (g, { 0, headerHeight - ribbon, width, ribbon });

    g.setGradientFill (makeGoldGradient (bounds.toFloat(), 0.35f));
    g.drawRect (bounds, T (juce::jmax (s, 1.0f)));
}

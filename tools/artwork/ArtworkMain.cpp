#include "PngFile.h"

#include "editor/DrawingHelpers.h"
#include "editor/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

// Draws the three embedded images with the editor's own drawing helpers and writes
// them as PNG into the folder given on the command line (the repository's resources/).

namespace
{
    const juce::Colour gold (0xffd4a017);
    const juce::Colour transparent (0x00000000);

    //==============================================================================
    /** The editor's drawn background, as its paint draws it without artwork, at one
        size and at rest (animation phase 0). Everything that sits on top of it at run
        time (controls, numbers, result panel, watermark) is left out.
    */
    void drawSkin (juce::Graphics& g, int width, int height)
    {
        const auto W = (float) width;
        const auto H = (float) height;
        const auto m = juce::jmin (W, H);
        const auto s = juce::jlimit (0.7f, 2.8f, juce::jmin (W / 751.0f, H / 720.0f));
        const auto phase = 0.0f;
        const juce::Rectangle<int> bounds (0, 0, width, height);
        const auto headerHeight = (int) std::round (86.0f * s);

        const auto fillWith = [&] (const juce::ColourGradient& gradient)
        {
            g.setGradientFill (gradient);
            g.fillRect (bounds);
        };

        juce::ColourGradient background (juce::Colour (0xff171033), 0.5f * W, 0.0f,
                                         juce::Colour (0xff050409), 0.5f * W, H, false);
        background.addColour (0.42, juce::Colour (0xff0d0a20));
        background.addColour (0.64, juce::Colour (0xff241733));
        background.addColour (0.82, juce::Colour (0xff0a0712));
        fillWith (background);

        drawStarfield (g, { 0, 0, width, (int) (0.72f * H) }, phase);

        const auto nebula = [&] (float fx, float fy, juce::Colour colour)
        {
            fillWith (juce::ColourGradient (colour, fx * W, fy * H, transparent, fx * W, fy * H - 0.55f * m, true));
        };

        nebula (0.06f, 0.10f, juce::Colour (0x243a2a7a));
        nebula (0.94f, 0.14f, juce::Colour (0x1c2a6a8a));
        nebula (0.90f, 0.90f, juce::Colour (0x1ed4a017));
        nebula (0.10f, 0.92f, juce::Colour (0x18b0408a));

        const auto horizon = (int) (0.7f * H);
        const auto pyramidHeight = (int) (0.16f * H);
        drawPyramids (g, { 0, horizon - pyramidHeight, width, pyramidHeight }, juce::Colour (0xff0b0814).withAlpha (0.85f));

        const juce::Point<float> centre (0.5f * W, 0.58f * H);
        const auto pulse = 0.5f + 0.5f * std::sin (0.6f * phase);
        juce::ColourGradient glow (gold.withAlpha (0.2f + 0.05f * pulse), centre,
                                   transparent, { centre.x, centre.y - (0.46f + 0.03f * pulse) * m }, true);
        glow.addColour (0.5, juce::Colour (0xff8a2be2).withAlpha (0.06f));
        fillWith (glow);

        g.saveState();
        g.addTransform (juce::AffineTransform::rotation (-0.05f * phase, centre.x, centre.y));
        drawMetatronsCube (g, centre, 0.135f * m, gold.withAlpha (0.045f), 0.8f);
        g.restoreState();

        g.saveState();
        g.addTransform (juce::AffineTransform::rotation (0.035f * phase, centre.x, centre.y));
        drawRingsAndSpokes (g, centre, 0.42f * m, gold, 0.06f);
        g.restoreState();

        juce::ColourGradient vignette (transparent, 0.5f * W, 0.46f * H, juce::Colour (0x80000000), 0.0f, 0.0f, true);
        vignette.addColour (0.62, transparent);
        fillWith (vignette);

        const auto a = 0.05f * m;
        drawFlowerOfLife (g, { 1.1f * a, H - 1.1f * a }, 0.5f * a, 2, gold.withAlpha (0.18f), 0.7f);
        drawFlowerOfLife (g, { W - 1.1f * a, H - 1.1f * a }, 0.5f * a, 2, gold.withAlpha (0.18f), 0.7f);

        g.setColour (juce::Colour (0xff181819));
        g.fillRect (0, 0, width, headerHeight);

        const auto glowHeight = (int) (90.0f * s);
        g.setGradientFill (juce::ColourGradient (gold.withAlpha (0.06f), 0.5f * W, 0.0f,
                                                 transparent, 0.5f * W, (float) glowHeight, true));
        g.fillRect (0, 0, width, glowHeight);

        const auto ribbon = juce::jmax ((int) (4.0f * s), 3);
        drawBrandRibbon (g, { 0, headerHeight - ribbon, width, ribbon });

        g.setGradientFill (makeGoldGradient (bounds.toFloat(), 0.35f));
        g.drawRect (bounds, (int) juce::jmax (s, 1.0f));
    }

    //==============================================================================
    /** The Flower of Life in the gold gradient over a soft gold glow. Its outer
        circles reach (rings + 1) radii from the centre: the figure spans size pixels.
    */
    void drawGoldEmblem (juce::Graphics& g, juce::Rectangle<int> canvas, juce::Point<float> centre, float size)
    {
        const auto rings = 2;
        const auto radius = 0.5f * size / ((float) rings + 1.0f);
        const auto thickness = juce::jmax (1.5f, 0.035f * radius);

        // The lines are drawn once as a mask, then filled with the gradient and used for the glow.
        juce::Image mask (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true);
        {
            juce::Graphics mg (mask);
            mg.setOrigin (-canvas.getX(), -canvas.getY());
            drawFlowerOfLife (mg, centre, radius, rings, juce::Colours::white, thickness);
        }

        g.setGradientFill (juce::ColourGradient (gold.withAlpha (0.2f), centre,
                                                 transparent, { centre.x, centre.y - 0.5f * size }, true));
        g.fillEllipse (juce::Rectangle<float> (size, size).withCentre (centre));

        juce::DropShadow (gold.withAlpha (0.7f), juce::roundToInt (0.08f * radius), {}).drawForImage (g, mask);

        const auto emblem = juce::Rectangle<float> (size, size).withCentre (centre);
        g.setGradientFill (makeGoldGradient (emblem, 1.0f));
        g.drawImageAt (mask, canvas.getX(), canvas.getY(), true);
    }

    juce::Image drawLogoWithName (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);

        const auto H = (float) height;
        const auto emblemSize = 0.92f * H;
        const juce::Point<float> emblemCentre (0.5f * H, 0.5f * H);
        drawGoldEmblem (g, image.getBounds(), emblemCentre, emblemSize);

        // The name fills the room right of the emblem, at most 62 % of the height tall.
        const juce::String name ("Tonalith");
        const auto left = H + 0.04f * H;
        const auto room = (float) width - left - 0.04f * H;
        auto font = Fonts::bold (0.62f * H);
        font = Fonts::bold (font.getHeight() * juce::jmin (1.0f, room / Fonts::stringWidth (font, name)));

        const juce::Rectangle<float> textArea (left, 0.0f, room, H);
        const auto textWidth = Fonts::stringWidth (font, name);
        const auto textBox = juce::Rectangle<float> (textWidth, font.getAscent())
                                 .withPosition (left, 0.5f * (H - font.getAscent()));

        g.setFont (font);
        g.setColour (juce::Colour (0xff96660c).withAlpha (0.4f));
        g.drawText (name, textArea.translated (0.006f * H, 0.01f * H), juce::Justification::centredLeft, false);

        g.setGradientFill (makeGoldGradient (textBox, 1.0f));
        g.drawText (name, textArea, juce::Justification::centredLeft, false);

        // A fine gold rule under the name, fading out at both ends.
        const auto ruleY = 0.5f * H + 0.5f * font.getAscent() + 0.05f * H;
        juce::ColourGradient rule (transparent, left, ruleY, transparent, left + textWidth, ruleY, false);
        rule.addColour (0.5, gold.withAlpha (0.8f));
        g.setGradientFill (rule);
        g.fillRect (juce::Rectangle<float> (left, ruleY, textWidth, juce::jmax (2.0f, 0.008f * H)));

        return image;
    }

    juce::Image drawGoldLogo (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto bounds = image.getBounds();
        drawGoldEmblem (g, bounds, bounds.toFloat().getCentre(), 0.94f * (float) juce::jmin (width, height));
        return image;
    }

    juce::Image drawSkinImage (int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);
        drawSkin (g, width, height);
        return image;
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tonalith_artwork <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    const struct
    {
        const char* fileName;
        juce::Image image;
    } images[] = {
        { "skin.png",      drawSkinImage (1281, 1228) },
        { "logoNEW00.png", drawLogoWithName (1937, 616) },
        { "logoGOLD.png",  drawGoldLogo (387, 377) },
    };

    auto failures = 0;

    for (const auto& entry : images)
    {
        const auto file = folder.getChildFile (entry.fileName);

        if (PngFile::write (entry.image, file))
            std::cout << file.getFullPathName() << " (" << file.getSize() << " bytes)\n";
        else
            ++failures;
    }

    return failures == 0 ? 0 : 1;
}

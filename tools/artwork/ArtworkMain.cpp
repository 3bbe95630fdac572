#include "PngFile.h"

#include "editor/BackgroundScene.h"
#include "editor/DrawingHelpers.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

// Draws the three embedded images with the editor's own drawing helpers and writes
// them as PNG into the folder given on the command line (the repository's resources/).

namespace
{
    const auto gold = Palette::gold();
    const auto transparent = juce::Colours::transparentBlack;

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
        g.setColour (Palette::deepGold().withAlpha (0.4f));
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

    /** The editor's drawn background at rest, at the size of the skin, with the logo in
        the header over the area the editor makes clickable.
    */
    juce::Image drawSkinImage (int width, int height, const juce::Image& logo)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::Graphics g (image);

        const auto W = (float) width;
        const auto H = (float) height;
        const auto s = juce::jlimit (0.7f, 2.8f, juce::jmin (W / 751.0f, H / 720.0f));
        drawBackgroundScene (g, width, height, s, 0.0f);

        const auto headerHeight = (int) std::roundf (86.0f * s);
        const auto ribbon = juce::jmax ((int) (4.0f * s), 3);
        const juce::Rectangle<int> logoArea ((int) std::roundf (0.04f * W), 0, (int) std::roundf (0.24f * W), headerHeight - ribbon);
        const auto inner = logoArea.reduced ((int) (6.0f * s));
        g.drawImageWithin (logo, inner.getX(), inner.getY(), inner.getWidth(), inner.getHeight(), juce::RectanglePlacement::centred);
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

    const auto logo = drawLogoWithName (1937, 616);

    const struct
    {
        const char* fileName;
        juce::Image image;
    } images[] = {
        { "skin.png",      drawSkinImage (1281, 1228, logo) },
        { "logoNEW00.png", logo },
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

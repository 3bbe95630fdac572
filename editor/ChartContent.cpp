/*
 * Draws the frequency chart at a fixed logical width of baseWidth and scales it uniformly to the
 * width it is given. Each key section is a title bar, an octave header and one row per note, with
 * a frequency cell for each of 13 octaves. drawKeySection returns the y just below what it drew,
 * so sections stack by feeding each result into the next call. The component's height is the
 * logical height of the key in view times the scale, which is what a surrounding viewport scrolls.
 */
#include "editor/ChartContent.h"

#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "model/MusicTheory.h"

#include <cmath>

namespace
{
    // Octaves 0 to 12, one cell column per octave in both the header and every row.
    constexpr int numOctaves = 13;
    constexpr int titleHeight = 24;
    constexpr int headerHeight = 36;
    constexpr int rowHeight = 22;

    const juce::Colour rowLine (0xff38383c);

    /** How one row of a section looks: its marker, fill and text colours. */
    struct RowStyle
    {
        // Passed through CharPointer_UTF8 when the row name is built.
        const char* prefix;   // UTF-8, empty for plain rows
        juce::Colour fill, name, cells;
    };

    // Cut rows share one style except row 2, which gets a marker and a stronger fill. Boost rows
    // 0, 2 and 4 each get their own marker and fill, and every other row is plain.
    RowStyle getRowStyle (bool cutCandidates, int row)
    {
        if (cutCandidates)
        {
            if (row == 2)   // the tritone is the one to watch
                return { "\xe2\x9a\xa0 ", Palette::outOfKeyRed().withAlpha ((juce::uint8) 0x1e), Palette::outOfKeyRed(), juce::Colour (0xffdba8a8) };

            return { "", Palette::outOfKeyRed().withAlpha ((juce::uint8) 0x08), Palette::outOfKeyRed(), juce::Colour (0xffdba8a8) };
        }

        switch (row)
        {
            case 0:  return { "\xe2\x98\x85 ", Palette::gold().withAlpha ((juce::uint8) 0x14), Palette::lightGold(), juce::Colour (0xffe8c97a) };
            case 2:  return { "\xe2\x96\xb2 ", Palette::inKeyGreen().withAlpha ((juce::uint8) 0x10), Palette::inKeyGreen(), juce::Colour (0xffa8dfc4) };
            case 4:  return { "\xe2\x97\x86 ", Palette::inKeyGreen().withAlpha ((juce::uint8) 0x18), Palette::inKeyGreen(), juce::Colour (0xffa8dfc4) };
            default: return { "", Palette::inKeyGreen().withAlpha ((juce::uint8) 0x08), Palette::inKeyGreen(), juce::Colour (0xffa8dfc4) };
        }
    }

    // Rounds to the nearest pixel: 1076 at 0.55 gives 591.8, rounded to 592.
    int roundedScaled (int length, float scale)
    {
        return (int) std::round ((float) length * scale);
    }

    void drawFullWidthLine (juce::Graphics& g, int y)
    {
        // Given in logical units; the scale transform set in paint stretches it to the component's
        // width.
        g.drawHorizontalLine (y, 0.0f, (float) ChartContent::baseWidth);
    }

    void drawTextIn (juce::Graphics& g, const juce::String& text,
                     float x, float y, float width, float height, juce::Justification justification)
    {
        // The final true makes JUCE end text that does not fit with an ellipsis instead of
        // overflowing the cell.
        g.drawText (text, juce::Rectangle<float> (x, y, width, height), justification, true);
    }
}

//==============================================================================
ChartContent::ChartContent()
{
    // The height is a placeholder until the first setKey or setAvailableWidth.
    setSize (baseWidth, 100);
}

void ChartContent::setKey (int newKeyIndex)
{
    // Anything that is not a key shows every key; it must never index the tables.
    keyIndex = isMajorKey (newKeyIndex) ? newKeyIndex : -1;
    // updateSize keeps the current width and scale and only changes the height to fit the new key.
    updateSize();
    repaint();
}

void ChartContent::updateSize()
{
    // The scale stays as it was, so only the logical height changes. A component still 0 wide
    // takes baseWidth at the current scale.
    const auto height = roundedScaled (getNaturalHeight(), scale);
    const auto width = getWidth() > 0 ? getWidth() : roundedScaled (baseWidth, scale);
    setBounds (getX(), getY(), width, height);
}

void ChartContent::setAvailableWidth (int width)
{
    // Example: 538 pixels gives 0.5, raised to 0.55. The width then becomes max(538, 592) = 592
    // and the single-key height round(434 × 0.55) = 239, so the viewport can scroll sideways.
    scale = juce::jmax ((float) width / (float) baseWidth, minScale);
    setBounds (getX(), getY(),
               juce::jmax (width, roundedScaled (baseWidth, scale)),
               roundedScaled (getNaturalHeight(), scale));
}

int ChartContent::getNaturalHeight() const
{
    return keyIndex < 0 ? allKeysHeight : singleKeyHeight;
}

//==============================================================================
void ChartContent::paint (juce::Graphics& g)
{
    // Filled before the transform is added, so the fill covers the whole component in unscaled
    // pixels.
    g.fillAll (Palette::panelDark());
    g.addTransform (juce::AffineTransform::scale (scale));

    if (keyIndex >= 0)
    {
        // The cut section starts 20 logical units below the in-key section.
        const auto y = drawKeySection (g, 10, keyIndex, false);
        drawKeySection (g, y + 20, keyIndex, true);
        return;
    }

    g.setFont (Fonts::plain (13.0f));
    g.setColour (Palette::greyText());
    drawTextIn (g, "Select a key in the main plugin window to view its frequency chart.",
                10.0f, 10.0f, (float) (baseWidth - 20), 24.0f, juce::Justification::left);

    // Key sections start below the 24-unit prompt line at y 10, and each key adds its two
    // sections, an 8-unit gap between them and 20 units after.
    auto y = 40;

    for (int key = 0; key < numMajorKeys; ++key)
    {
        y = drawKeySection (g, y, key, false);
        y = drawKeySection (g, y + 8, key, true);
        y += 20;
    }
}

//==============================================================================
int ChartContent::drawKeySection (juce::Graphics& g, int y, int key, bool cutCandidates)
{
    constexpr auto width = (float) baseWidth;

    // The title bar is tinted by the kind of section.
    g.setColour (juce::Colour (cutCandidates ? 0xff280a0a : 0xff1a1800));
    g.fillRect (juce::Rectangle<int> (0, y, baseWidth, titleHeight));

    g.setFont (Fonts::plain (12.0f));
    g.setColour (cutCandidates ? Palette::outOfKeyRed() : Palette::lightGold());
    // The key indexes the name tables directly. setKey accepts only major-key indexes, and the
    // all-keys loop stays below numMajorKeys.
    const auto title = juce::String (majorKeyNames[(size_t) key])
                     + (cutCandidates ? "  Cut Candidates" : "  Boost / In Key")
                     + "  |  "
                     + relativeMinorNames[(size_t) key];
    drawTextIn (g, title, 8.0f, (float) (y + 4), width - 16.0f, 16.0f, juce::Justification::left);

    g.setColour (Palette::lineGrey());
    drawFullWidthLine (g, y + titleHeight - 1);

    drawOctaveHeader (g, y + titleHeight);

    // One row per entry of the offset table for this kind of section.
    const auto rows = cutCandidates ? (int) outOfKeyOffsets.size() : (int) majorScaleOffsets.size();

    for (int row = 0; row < rows; ++row)
    {
        const auto rowY = y + titleHeight + headerHeight + rowHeight * row;
        const auto offset = cutCandidates ? outOfKeyOffsets[(size_t) row] : majorScaleOffsets[(size_t) row];
        // Wraps into 0..11; key 10 with offset 4 gives pitch class 2.
        const auto pitchClass = (key + offset) % 12;
        const auto style = getRowStyle (cutCandidates, row);

        g.setColour (style.fill);
        g.fillRect (juce::Rectangle<int> (0, rowY, baseWidth, rowHeight));

        const auto name = juce::String (juce::CharPointer_UTF8 (style.prefix))
                        + (cutCandidates ? pitchClassNames[(size_t) pitchClass]
                                         : majorScaleSpellings[(size_t) key][(size_t) row]);
        g.setFont (Fonts::plain (12.0f));
        g.setColour (style.name);
        drawTextIn (g, name, 4.0f, (float) (rowY + 4), 64.0f, 14.0f, juce::Justification::left);

        g.setFont (Fonts::plain (9.5f));
        g.setColour (Palette::greyText());
        drawTextIn (g, cutCandidates ? outOfKeyLabels[(size_t) row] : scaleDegreeNames[(size_t) row],
                    68.0f, (float) (rowY + 6), 48.0f, 12.0f, juce::Justification::left);

        // Column o is octave o of scientific pitch notation for every row, not counted from the root.
        g.setFont (Fonts::plain (10.0f));
        g.setColour (style.cells);

        for (int octave = 0; octave < numOctaves; ++octave)
        {
            // Pitch class 0 of octave o is note 12 × (o + 1); octave 4, pitch class 9 gives 12 × 5
            // + 9 = 69.
            const auto note = 12 * (octave + 1) + pitchClass;
            // Each cell's left edge is 121 + 72 × octave and its width is 68, leaving a 4-unit gap
            // between columns.
            drawTextIn (g, formatFrequency (noteFrequency (note)),
                        (float) (121 + 72 * octave), (float) (rowY + 5), 68.0f, 13.0f,
                        juce::Justification::centred);
        }

        g.setColour (rowLine);
        drawFullWidthLine (g, rowY + rowHeight - 1);
    }

    // The bottom of the last row, which is where the next section starts.
    return y + titleHeight + headerHeight + rowHeight * rows;
}

void ChartContent::drawOctaveHeader (juce::Graphics& g, int y)
{
    g.setColour (Palette::dark());
    g.fillRect (juce::Rectangle<int> (0, y, baseWidth, headerHeight));

    g.setFont (Fonts::plain (9.0f));
    g.setColour (Palette::greyText());

    for (int octave = 0; octave < numOctaves; ++octave)
    {
        const auto x = (float) (120 + 72 * octave);
        drawTextIn (g, "Oct " + juce::String (octave), x, (float) (y + 2), 70.0f, 12.0f, juce::Justification::centred);

        g.setFont (Fonts::plain (7.5f));
        // The colour of the band name depends on the octave: one shade up to octave 9, another at
        // 10, a third above.
        g.setColour (juce::Colour (octave <= 9 ? 0xff575a64 : octave == 10 ? 0xff6a4f9a : 0xff8a2be2));
        drawTextIn (g, octaveBandNames[(size_t) octave], x, (float) (y + 14), 70.0f, 10.0f, juce::Justification::centred);

        // The band name changed the font and colour, so both are set back before the next octave's
        // label.
        g.setFont (Fonts::plain (9.0f));
        g.setColour (Palette::greyText());
    }

    g.setColour (Palette::lineGrey());
    // The closing line runs along the header's last logical row, like the title line above it.
    drawFullWidthLine (g, y + headerHeight - 1);
}

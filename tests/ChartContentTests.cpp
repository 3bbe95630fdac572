/*
 * Size and pixel tests for ChartContent, rendered through renderComponent. The text helpers redraw
 * the expected string alone, with the chart's font, over the background sampled from the chart,
 * and compare every pixel in the box. A match therefore pins the string together with its
 * position, size, colour and justification. Size tests follow setAvailableWidth and setKey. Key
 * tests cover titles, row names, labels, cell frequencies and octave headers. Paint tests sample
 * single pixels of bands and lines, the scaled chart and the all-keys layout.
 */
#include "helpers/ComponentRendering.h"

#include "editor/ChartContent.h"
#include "editor/Fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

using testing_helpers::renderComponent;

namespace
{
    const juce::Colour chartBackground (0xff1f1f22);
    const juce::Colour greyText (0xff7a7e8c);

    // Logical tops of the sections of a one-key chart.
    constexpr int inKeyTop = 10;
    // Each section has a title band at its top, an octave header 24 below and rows from 60 below.
    // The seven in-key rows end at 10 + 60 + 7 × 22 = 224, and pixel row 234 is plain background
    // before the cut section at 244.
    constexpr int cutTop = 244;

    // Row 2 of the in-key section starts at 10 + 60 + 44 = 114.
    int rowTop (int sectionTop, int row)    { return sectionTop + 60 + 22 * row; }

    // Builds the string from UTF-8 bytes, so the multi-byte symbols in the row names below reach
    // the renderer as characters.
    juce::String utf8 (const char* text)    { return juce::String (juce::CharPointer_UTF8 (text)); }

    // No available width is set, so the chart keeps its natural width of 1076 and the image is at
    // scale 1, as the logical coordinates in these tests assume.
    juce::Image renderChart (int key)
    {
        ChartContent chart;
        chart.setKey (key);
        return renderComponent (chart);
    }

    /** A colour drawn over the chart's background, as the software renderer blends it. */
    juce::Colour overBackground (juce::Colour fill)
    {
        // Translucent fills are compared with what the renderer actually produces over the
        // background, not with a hand-blended value, so blending rounding cannot fail a test.
        juce::Image image (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (chartBackground);
        g.setColour (fill);
        g.fillRect (0, 0, 1, 1);
        return image.getPixelAt (0, 0);
    }

    /** Whether the chart shows exactly this text in this box (logical coordinates, scale 1):
        the text is drawn again alone, over the plain colour the chart has at the left edge
        of the box's band, and the two must match pixel for pixel inside the box.
    */
    ::testing::AssertionResult showsText (const juce::Image& chart, juce::Rectangle<float> box,
                                          const juce::String& text, float fontHeight, juce::Colour colour,
                                          juce::Justification justification = juce::Justification::left)
    {
        const auto area = box.getSmallestIntegerContainer();
        // Sampling the background from the chart lets one helper serve title bands, rows and
        // headers, whose fills differ.
        const auto background = chart.getPixelAt (1, area.getCentreY());

        juce::Image expected (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (expected);
            g.fillAll (background);
            // Shifts the box's logical position to the expected image's origin, so both images are
            // indexed the same way.
            g.setOrigin (-area.getPosition());
            g.setFont (Fonts::plain (fontHeight));
            g.setColour (colour);
            g.drawText (text, box, justification, true);
        }

        // Every differing pixel is counted, so a failure says how far off the drawing is, not only
        // that it differs.
        int differing = 0;

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                if (expected.getPixelAt (x, y) != chart.getPixelAt (area.getX() + x, area.getY() + y))
                    ++differing;

        if (differing == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << differing << " pixels differ from \"" << text
                                             << "\" in " << area.toString();
    }

    ::testing::AssertionResult showsTitle (const juce::Image& chart, int sectionTop, const juce::String& title, bool cut)
    {
        // Titles span almost the whole 1076 width at 12 points, red in the cut section and gold in
        // the in-key one.
        return showsText (chart, { 8.0f, (float) (sectionTop + 4), 1060.0f, 16.0f }, title, 12.0f,
                          juce::Colour (cut ? 0xffe05555 : 0xfff0c040));
    }

    ::testing::AssertionResult showsName (const juce::Image& chart, int sectionTop, int row,
                                          const juce::String& name, juce::Colour colour)
    {
        return showsText (chart, { 4.0f, (float) (rowTop (sectionTop, row) + 4), 64.0f, 14.0f }, name, 12.0f, colour);
    }

    ::testing::AssertionResult showsLabel (const juce::Image& chart, int sectionTop, int row, const juce::String& label)
    {
        return showsText (chart, { 68.0f, (float) (rowTop (sectionTop, row) + 6), 48.0f, 12.0f }, label, 9.5f, greyText);
    }

    ::testing::AssertionResult showsCell (const juce::Image& chart, int sectionTop, int row, int octave,
                                          const juce::String& text, juce::Colour colour)
    {
        // One cell per octave, 72 apart from x 121: octave 4 starts at 121 + 288 = 409.
        return showsText (chart, { (float) (121 + 72 * octave), (float) (rowTop (sectionTop, row) + 5), 68.0f, 13.0f },
                          text, 10.0f, colour, juce::Justification::centred);
    }
}

//==============================================================================
TEST (ChartContentSize, FollowsTheAvailableWidthNeverBelowTheSmallestScale)
{
    // The scale never drops below 0.55: 1076 × 0.55 = 591.8, so the chart is 592 wide, and 5004 ×
    // 0.55 = 2752.2 gives 2752 for all keys. At an offer of exactly 592 the scale is 592 / 1076,
    // slightly higher, and 5004 × 592 / 1076 ≈ 2753.2 gives 2753.
    const struct { int available; int width; int oneKeyHeight; int allKeysHeight; } cases[] = {
        { -40,  592,  239,  2752 },     // a viewport never reports this; it reads as no room at all
        { 0,    592,  239,  2752 },
        { 591,  592,  239,  2752 },     // still the smallest scale, so wider than offered
        { 592,  592,  239,  2753 },     // scale 592 / 1076, just above 0.55
        { 1076, 1076, 434,  5004 },
        { 2000, 2000, 807,  9301 },
    };

    for (const auto& c : cases)
    {
        // Each width is tried with one key and with all keys, whose heights differ.
        for (auto key : { 0, -1 })
        {
            SCOPED_TRACE (juce::String ("available ") + juce::String (c.available) + ", key " + juce::String (key));

            ChartContent chart;
            chart.setKey (key);
            chart.setAvailableWidth (c.available);

            EXPECT_EQ (chart.getWidth(), c.width);
            EXPECT_EQ (chart.getHeight(), key < 0 ? c.allKeysHeight : c.oneKeyHeight);
        }
    }
}

TEST (ChartContentSize, BeforeAnyWidthTheChartHasItsNaturalSize)
{
    // A freshly built chart is 100 tall until a key is set.
    ChartContent chart;
    EXPECT_EQ (chart.getBounds(), juce::Rectangle<int> (0, 0, 1076, 100));

    chart.setKey (3);
    EXPECT_EQ (chart.getBounds(), juce::Rectangle<int> (0, 0, 1076, 434));

    chart.setKey (-1);
    EXPECT_EQ (chart.getBounds(), juce::Rectangle<int> (0, 0, 1076, 5004));
}

TEST (ChartContentSize, ChangingTheKeyKeepsTheWidthAndTheScale)
{
    const struct { int available; int width; int oneKeyHeight; int allKeysHeight; } cases[] = {
        { 1076, 1076, 434, 5004 },
        { 400,  592,  239, 2752 },
        { 2000, 2000, 807, 9301 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("available ") + juce::String (c.available));

        ChartContent chart;
        chart.setKey (2);
        chart.setAvailableWidth (c.available);
        // The position is set after the size, so the expectations below show that setKey changes
        // only the size and keeps the scrolled y of -30.
        chart.setTopLeftPosition (0, -30);  // scrolled in its viewport

        chart.setKey (-1);
        EXPECT_EQ (chart.getBounds(), juce::Rectangle<int> (0, -30, c.width, c.allKeysHeight));

        chart.setKey (5);
        EXPECT_EQ (chart.getBounds(), juce::Rectangle<int> (0, -30, c.width, c.oneKeyHeight));
    }
}

//==============================================================================
TEST (ChartContentKeys, EveryValueOutsideTheKeysShowsAllKeys)
{
    const auto allKeys = renderChart (-1);

    // The range is probed just outside both ends and at the int limits; each case must size and
    // render exactly like -1.
    for (auto key : { -7, 12, 99, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (key);

        ChartContent chart;
        chart.setKey (key);
        EXPECT_EQ (chart.getNaturalHeight(), ChartContent::allKeysHeight);
        EXPECT_TRUE (testing_helpers::sameImages (renderComponent (chart), allKeys));
    }

    // Shows that sameImages can fail at all; otherwise the loop above would prove nothing.
    EXPECT_FALSE (testing_helpers::sameImages (renderChart (0), renderChart (11))) << "the comparison must tell charts apart";
}

TEST (ChartContentKeys, TitlesNameTheKeyAndTheSameRowOfTheRelativeMinors)
{
    // The relative minor sits three semitones below the key: C gives Am, F#/Gb gives D#m/Ebm, and
    // A gives F#m/Gbm.
    const struct { int key; const char* inKey; const char* cut; } cases[] = {
        { 0, "C  Boost / In Key  |  Am",          "C  Cut Candidates  |  Am" },
        { 6, "F#/Gb  Boost / In Key  |  D#m/Ebm", "F#/Gb  Cut Candidates  |  D#m/Ebm" },
        { 9, "A  Boost / In Key  |  F#m/Gbm",     "A  Cut Candidates  |  F#m/Gbm" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto chart = renderChart (c.key);

        EXPECT_TRUE (showsTitle (chart, inKeyTop, c.inKey, false));
        EXPECT_TRUE (showsTitle (chart, cutTop, c.cut, true));
    }
}

TEST (ChartContentKeys, RowsNameTheScaleAndTheNotesOutsideIt)
{
    const juce::Colour gold (0xfff0c040), green (0xff4ecf8c), red (0xffe05555);
    const std::array<const char*, 7> degreeLabels { "Root", "2nd", "3rd", "4th", "5th", "6th", "7th" };
    const std::array<const char*, 5> intervalLabels { "b2", "b3", "b5 tritone", "b6", "b7" };

    // The in-key rows use the key's own spelling (E# in F#/Gb); the cut rows the pitch-class names.
    const struct { int key; std::array<const char*, 7> inKey; std::array<const char*, 5> cut; } cases[] = {
        { 0, { "\xe2\x98\x85 C", "D", "\xe2\x96\xb2 E", "F", "\xe2\x97\x86 G", "A", "B" },
             { "C#/Db", "D#/Eb", "\xe2\x9a\xa0 F#/Gb", "G#/Ab", "A#/Bb" } },
        { 6, { "\xe2\x98\x85 F#", "G#", "\xe2\x96\xb2 A#", "B", "\xe2\x97\x86 C#", "D#", "E#" },
             { "G", "A", "\xe2\x9a\xa0 C", "D", "E" } },
    };

    for (const auto& c : cases)
    {
        const auto chart = renderChart (c.key);

        for (int row = 0; row < 7; ++row)
        {
            SCOPED_TRACE (juce::String ("key ") + juce::String (c.key) + ", in-key row " + juce::String (row));
            // The root row's name is gold and the other in-key names green; every cut row below is
            // red.
            EXPECT_TRUE (showsName (chart, inKeyTop, row, utf8 (c.inKey[(size_t) row]), row == 0 ? gold : green));
            EXPECT_TRUE (showsLabel (chart, inKeyTop, row, degreeLabels[(size_t) row]));
        }

        for (int row = 0; row < 5; ++row)
        {
            SCOPED_TRACE (juce::String ("key ") + juce::String (c.key) + ", cut row " + juce::String (row));
            EXPECT_TRUE (showsName (chart, cutTop, row, utf8 (c.cut[(size_t) row]), red));
            EXPECT_TRUE (showsLabel (chart, cutTop, row, intervalLabels[(size_t) row]));
        }
    }

    // The 7th of F#/Gb is spelled E#, not by its pitch class F.
    EXPECT_FALSE (showsName (renderChart (6), inKeyTop, 6, "F", green));
}

TEST (ChartContentKeys, CellsGiveEachPitchClassInScientificOctaves)
{
    const juce::Colour rootCells (0xffe8c97a), inKeyCells (0xffa8dfc4), cutCells (0xffdba8a8);

    // Column o is octave o for every row, whatever the root: in A the 3rd (C#) and the 7th
    // (G#) of column 4 lie below the root's 440.00.
    const struct { int key; bool cut; int row; int octave; const char* text; juce::Colour colour; } cases[] = {
        { 0, false, 0, 0,  "16.35",   rootCells },
        { 0, false, 0, 6,  "1046.5",  rootCells },
        { 0, false, 5, 4,  "440.00",  inKeyCells },
        { 0, false, 6, 5,  "987.77",  inKeyCells },
        { 0, false, 2, 9,  "10.55k",  inKeyCells },
        { 0, false, 6, 12, "126.4k",  inKeyCells },     // MIDI 167, the highest cell
        { 0, true,  2, 4,  "369.99",  cutCells },       // F#4
        { 9, false, 0, 4,  "440.00",  rootCells },
        { 9, false, 2, 4,  "277.18",  inKeyCells },
        { 9, false, 6, 4,  "415.30",  inKeyCells },
        { 6, true,  0, 0,  "24.50",   cutCells },       // G0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("key ") + juce::String (c.key) + (c.cut ? ", cut" : ", in key")
                      + " row " + juce::String (c.row) + ", octave " + juce::String (c.octave));
        // Cells follow A4 = 440: C0 is 16.35 and C6 1046.5, and from 10 kHz a k suffix appears (E9
        // is 10.55k). In A, octave 4's C# at 277.18 and G# at 415.30 lie below the root's 440.00.
        EXPECT_TRUE (showsCell (renderChart (c.key), c.cut ? cutTop : inKeyTop, c.row, c.octave, c.text, c.colour));
    }
}

TEST (ChartContentKeys, OctaveHeadersChangeColourForTheHighestBands)
{
    const auto chart = renderChart (0);
    const struct { int octave; const char* band; juce::Colour colour; } cases[] = {
        { 0,  "Sub",        juce::Colour (0xff575a64) },
        { 9,  "Brilliance", juce::Colour (0xff575a64) },
        { 10, "Air",        juce::Colour (0xff6a4f9a) },
        { 11, "Ultra",      juce::Colour (0xff8a2be2) },
        { 12, "Ultra",      juce::Colour (0xff8a2be2) },
    };

    for (auto sectionTop : { inKeyTop, cutTop })
    {
        // Headers sit 24 below each section top; octave o's header is 70 wide at x 120 + 72o, one
        // pixel left of its cells.
        const auto headerTop = sectionTop + 24;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ("section at ") + juce::String (sectionTop) + ", octave " + juce::String (c.octave));
            const auto x = (float) (120 + 72 * c.octave);

            EXPECT_TRUE (showsText (chart, { x, (float) (headerTop + 2), 70.0f, 12.0f }, "Oct " + juce::String (c.octave),
                                    9.0f, greyText, juce::Justification::centred));
            EXPECT_TRUE (showsText (chart, { x, (float) (headerTop + 14), 70.0f, 10.0f }, c.band,
                                    7.5f, c.colour, juce::Justification::centred));
        }
    }
}

//==============================================================================
TEST (ChartContentPaint, BandsFillsAndLinesSpanTheWholeWidth)
{
    const auto chart = renderChart (0);

    const struct { const char* what; int y; juce::Colour colour; } cases[] = {
        { "above the chart",            5,                         chartBackground },
        { "in-key title band",          inKeyTop + 2,              juce::Colour (0xff1a1800) },
        { "line under the title",       inKeyTop + 23,             juce::Colour (0xff45454b) },
        { "octave header",              inKeyTop + 25,             juce::Colour (0xff181819) },
        { "line under the header",      inKeyTop + 59,             juce::Colour (0xff45454b) },
        { "root row",                   rowTop (inKeyTop, 0) + 1,  overBackground (juce::Colour (0x14d4a017)) },
        { "2nd row",                    rowTop (inKeyTop, 1) + 1,  overBackground (juce::Colour (0x084ecf8c)) },
        { "3rd row",                    rowTop (inKeyTop, 2) + 1,  overBackground (juce::Colour (0x104ecf8c)) },
        { "5th row",                    rowTop (inKeyTop, 4) + 1,  overBackground (juce::Colour (0x184ecf8c)) },
        { "7th row",                    rowTop (inKeyTop, 6) + 1,  overBackground (juce::Colour (0x084ecf8c)) },
        { "line under a row",           rowTop (inKeyTop, 3) + 21, juce::Colour (0xff38383c) },
        { "between the sections",       234,                       chartBackground },
        { "cut title band",             cutTop + 2,                juce::Colour (0xff280a0a) },
        { "b2 row",                     rowTop (cutTop, 0) + 1,    overBackground (juce::Colour (0x08e05555)) },
        { "tritone row",                rowTop (cutTop, 2) + 1,    overBackground (juce::Colour (0x1ee05555)) },
        { "line under the last row",    rowTop (cutTop, 4) + 21,   juce::Colour (0xff38383c) },
        { "below the chart",            420,                       chartBackground },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // x 0 and x 1075, the last column of the 1076-wide chart, show that each band and line
        // fills the full width.
        for (auto x : { 0, 1075 })
            EXPECT_EQ (chart.getPixelAt (x, c.y), c.colour) << "at x " << x;
    }
}

TEST (ChartContentPaint, TheWholeChartIsScaled)
{
    ChartContent chart;
    chart.setKey (0);
    // 2152 = 2 × 1076, so the height is 2 × 434 = 868.
    chart.setAvailableWidth (2152);     // scale 2
    const auto image = renderComponent (chart);

    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 2152, 868));
    // One pixel above and one below each doubled section top, showing that the bands moved with
    // the scale.
    EXPECT_EQ (image.getPixelAt (2151, 2 * inKeyTop - 1), chartBackground);
    EXPECT_EQ (image.getPixelAt (2151, 2 * inKeyTop + 1), juce::Colour (0xff1a1800));
    EXPECT_EQ (image.getPixelAt (2151, 2 * cutTop - 1), chartBackground);
    EXPECT_EQ (image.getPixelAt (2151, 2 * cutTop + 1), juce::Colour (0xff280a0a));
    EXPECT_EQ (image.getPixelAt (0, 867), chartBackground);
}

TEST (ChartContentPaint, AllKeysFollowAHintLineInKeyOrder)
{
    const auto chart = renderChart (-1);
    const char* const keyNames[] { "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B" };
    const char* const minorNames[] { "Am", "A#m/Bbm", "Bm", "Cm", "C#m/Dbm", "Dm", "D#m/Ebm", "Em", "Fm", "F#m/Gbm", "Gm", "G#m/Abm" };

    EXPECT_TRUE (showsText (chart, { 10.0f, 10.0f, 1056.0f, 24.0f },
                            "Select a key in the main plugin window to view its frequency chart.", 13.0f, greyText));

    for (int key = 0; key < 12; ++key)
    {
        SCOPED_TRACE (key);
        // Keys stack from y 40 in steps of 412. The cut section starts 222 below the in-key one:
        // its 60 + 7 × 22 = 214 plus an 8-pixel gap.
        const auto inKey = 40 + 412 * key;
        const auto cut = 262 + 412 * key;
        const auto minor = juce::String ("  |  ") + minorNames[key];

        EXPECT_TRUE (showsTitle (chart, inKey, keyNames[key] + juce::String ("  Boost / In Key") + minor, false));
        EXPECT_TRUE (showsTitle (chart, cut, keyNames[key] + juce::String ("  Cut Candidates") + minor, true));

        // 8 between a key's two sections, 20 after each key.
        EXPECT_EQ (chart.getPixelAt (500, cut - 4), chartBackground);
        // The cut section is 60 + 5 × 22 = 170 tall, so this pixel lies in the gap after it: 262 +
        // 170 + 20 = 452, the next key's in-key top.
        EXPECT_EQ (chart.getPixelAt (500, cut + 170 + 10), chartBackground);
    }

    // Near the bottom of the 5004-tall chart, past the last key's sections.
    EXPECT_EQ (chart.getPixelAt (500, 4999), chartBackground);
}

/*
 * Tests the fact tables, the fact picker and the FactCard component. The table tests check
 * getTriviaFacts and getReferenceTones row by row against expected titles, quoted texts, length
 * limits and the octave arithmetic behind the cosmic tones. The picking tests draw many indices
 * from seeded juce::Random generators to show that pickFactIndex never repeats the last index yet
 * reaches every other one. The drawing tests render cards at the two CardLayout sizes and compare
 * each render with one of an empty card, so the changed pixels show where a title or body lands.
 * The closing tests launch a card in a CallOutBox and press it at points in and around the close
 * zone.
 */
#include "editor/FactCard.h"
#include "model/MusicTheory.h"

#include "helpers/ComponentRendering.h"
#include "helpers/MessagePump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>

namespace
{
    using testing_helpers::areaOfDifference;
    using testing_helpers::brightestPixel;
    using testing_helpers::dispatchPendingMessages;
    using testing_helpers::mouseEventAt;

    //==============================================================================
    // The titles in table order; nullptr where the wording is our own.
    const std::array<const char*, 73> expectedTitles {{
        "Earth Year - the OM Tone", "Earth Day Tone", "The Sun's Tone", "The Moon's Tone", "Mercury",
        "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "What an Octave Really Is",
        "Why 440 Hz?", "The 432 Hz Debate", "Your Hearing Range", "The Perfect Fifth", nullptr,
        "The Harmonic Series", "Middle C", "Schumann Resonance", "The Solfeggio Frequencies",
        "528 Hz - the 'Love' Frequency", "40 Hz Gamma", "Below Hearing: Infrasound",
        "Above Hearing: Ultrasound", "Sound Becomes Shape: Cymatics", "Wavelength = Speed / Frequency",
        "The Golden Ratio", "Flower of Life -> Platonic Solids", "The Seed of Life", "Vesica Piscis",
        "The Monochord", "Equal Temperament", "Why Twelve?", "Spirals Everywhere", "Tuning From Thin Air",
        "Where the Mud Lives", "The Air Band", "Sub vs Bass", "Taming Sibilance", "Timbre = Harmonics",
        nullptr, "Resonance", "Sympathetic Vibration", "The Wine Glass", "Beats", "Binaural Beats",
        "Saturn's Radio Song", "The Sun Rings Like a Bell", "Black Hole in B-flat", "Space Is Silent",
        nullptr, "Sri Yantra", "The Torus", "64 Tetrahedrons", "Squaring the Circle", "Fibonacci in Sound",
        "The Great Pyramid's Resonance", "Egyptian Tuning", nullptr, "Just Intonation", "The Comma",
        "Why Pianos Are 'Detuned'", "The Missing Fundamental", "Loudness Isn't Linear", "The Haas Effect",
        "Phantom Center", "Q", "Cut, Don't Boost", "Headroom", "The Fletcher-Munson Curve", "Phase",
    }};

    // A trivia row whose body text must equal text exactly, compared with strcmp.
    struct QuotedFact
    {
        int row; // from 1
        const char* text;
    };

    const QuotedFact quotedFacts[] {
        { 1,  "The Earth's orbit around the Sun, raised 32 octaves, lands on 136.10 Hz (about C#). It's the classic 'OM' meditation tone used in sitars and tuning forks worldwide." },
        { 13, "Going up one octave means DOUBLING the frequency. 220 Hz, 440 Hz and 880 Hz are all the note A - the ear hears them as 'the same note, higher'." },
        { 14, "Modern concert pitch sets A above middle C to 440 Hz (ISO 16). It only became the global standard in the 20th century - before that, pitch varied city to city." },
        { 39, "Above ~10 kHz is the 'air' band - a small boost adds sparkle and openness without making things harsh." },
        { 69, "Q sets how wide or narrow an EQ move is. High Q = surgical (great for killing a single resonance); low Q = broad and musical (great for tone shaping)." },
        { 73, "When two mics capture the same source, slight timing differences can cancel frequencies and thin the sound. Checking phase keeps low end powerful." },
    };

    // Accepts only bytes from space to tilde. With a signed char, bytes of 0x80 and above are
    // negative and fail the first comparison; with an unsigned char they fail the second, so the
    // check holds either way.
    bool isPlainPrintableAscii (const char* text)
    {
        for (auto* c = text; *c != 0; ++c)
            if (*c < 0x20 || *c > 0x7e)
                return false;

        return true;
    }

    //==============================================================================
    TEST (FactCardTables, TriviaRowsHaveTheirLengthsAndPlainAscii)
    {
        const auto& facts = getTriviaFacts();
        // Asserted first because the loop indexes expectedTitles with the same index as facts.
        ASSERT_EQ (facts.size(), expectedTitles.size());

        std::set<std::string> titles, texts;

        for (size_t i = 0; i < facts.size(); ++i)
        {
            SCOPED_TRACE ("row " + std::to_string (i + 1));
            const auto [title, text] = facts[i];
            ASSERT_NE (title, nullptr);
            ASSERT_NE (text, nullptr);

            // Bounds every current row stays within: titles of 1 to 33 characters, texts of 78 to
            // 178; a new row outside them fails here.
            EXPECT_GE (std::strlen (title), 1u);
            EXPECT_LE (std::strlen (title), 33u);
            EXPECT_GE (std::strlen (text), 78u);
            EXPECT_LE (std::strlen (text), 178u);
            EXPECT_TRUE (isPlainPrintableAscii (title)) << title;
            EXPECT_TRUE (isPlainPrintableAscii (text)) << text;

            // Equal rows would let two cards in a row look the same.
            EXPECT_TRUE (titles.insert (title).second) << title;
            EXPECT_TRUE (texts.insert (text).second) << text;

            // Rows whose expected title is null are still held to the length, ASCII and uniqueness
            // rules above.
            if (expectedTitles[i] != nullptr)
            {
                EXPECT_STREQ (title, expectedTitles[i]);
            }
        }
    }

    TEST (FactCardTables, QuotedTextsStandWordForWord)
    {
        const auto& facts = getTriviaFacts();

        for (const auto& quoted : quotedFacts)
        {
            // Guards the row - 1 index below against a table shorter than the quoted row.
            ASSERT_LE ((size_t) quoted.row, facts.size());
            EXPECT_STREQ (facts[(size_t) quoted.row - 1].second, quoted.text) << "row " << quoted.row;
        }
    }

    // One orbit or rotation against the stars, as a frequency, doubled until it
    // reaches 128 Hz: the octave of the Earth's 136.10 Hz.
    TEST (FactCardTables, CosmicTonesFollowTheOctaveRule)
    {
        constexpr double day = 86400.0;

        const std::pair<int, double> periods[] {
            { 1,  365.256363 * day }, // sidereal year
            { 2,  86164.0905 },       // sidereal day
            { 3,  25.38 * day },      // the Sun's sidereal rotation (Carrington)
            { 4,  27.321661 * day },  // sidereal month
            { 5,  87.969 * day },
            { 6,  224.701 * day },
            { 7,  686.980 * day },
            { 8,  4332.589 * day },
            { 9,  10759.22 * day },
            { 10, 30685.4 * day },
            { 11, 60189.0 * day },
            { 12, 90560.0 * day },
        };

        const auto& facts = getTriviaFacts();

        for (const auto& [row, seconds] : periods)
        {
            // Example: the sidereal day of 86164.0905 s is about 1.1606e-5 Hz; 23 doublings leave
            // it near 97.4 Hz, still under 128, and the 24th reaches about 194.71 Hz. The loop
            // stops at the first value of 128 or more, so the result lies below 256.
            auto frequency = 1.0 / seconds;
            auto octaves = 0;

            while (frequency < 128.0)
            {
                frequency *= 2.0;
                ++octaves;
            }

            // The note name is the pitch class nearest the doubled frequency, keeping only the
            // part before a slash when the name lists two spellings.
            const auto noteName = juce::String (pitchClassNames[(size_t) pitchClassOf (nearestNoteNumber (frequency))])
                                      .upToFirstOccurrenceOf ("/", false, false);
            const juce::String text (facts[(size_t) row - 1].second);

            SCOPED_TRACE (text);
            // Matching from "aised" lets the text say either "raised" or "Raised"; the frequency
            // is formatted with two decimals, as the table writes it.
            EXPECT_TRUE (text.contains ("aised " + juce::String (octaves) + " octaves"));
            EXPECT_TRUE (text.contains (juce::String (frequency, 2) + " Hz (about " + noteName + ")"));
        }
    }

    TEST (FactCardTables, ReferenceTonesInOrder)
    {
        const std::pair<const char*, const char*> expected[] {
            { "432", "An alternative concert tuning (A = 432 Hz). Many find it warmer and calmer than the 440 Hz standard - it shifts the whole instrument slightly down." },
            { "528", "The Solfeggio 'miracle' / 'love' tone. In sound-healing lore it's tied to transformation, repair and the heart. Musically it sits near a C." },
            { "639", "A Solfeggio tone associated with connection, relationships and harmony between people." },
            { "741", "A Solfeggio tone said to awaken intuition and self-expression, and to 'cleanse' or clear - often linked to the throat." },
            { "852", "A Solfeggio tone associated with intuition and returning to a sense of spiritual order - often linked to the third eye." },
            { "963", "The Solfeggio 'crown' tone, linked with higher awareness, unity and the divine." },
        };

        const auto& tones = getReferenceTones();
        // Size first, so the index loop cannot run past expected.
        ASSERT_EQ (tones.size(), std::size (expected));

        for (size_t i = 0; i < tones.size(); ++i)
        {
            EXPECT_EQ (tones[i].first, expected[i].first);
            EXPECT_EQ (tones[i].second, expected[i].second);
        }

        // Both getters must return the same object on every call, so a reference a caller keeps
        // stays valid.
        EXPECT_EQ (&getReferenceTones(), &tones);
        EXPECT_EQ (&getTriviaFacts(), &getTriviaFacts());
    }

    //==============================================================================
    TEST (FactCardPicking, TwoFactsInARowAreNeverEqual)
    {
        const auto numFacts = (int) getTriviaFacts().size();
        // A fixed seed makes the 20000 draws repeat exactly from run to run.
        juce::Random random (20240611);
        std::vector<int> shown ((size_t) numFacts);
        auto last = -1;

        for (int draw = 0; draw < 20000; ++draw)
        {
            // Each draw feeds back the previous result, so every consecutive pair is checked,
            // starting from -1.
            const auto index = pickFactIndex (last, random);
            ASSERT_GE (index, 0);
            ASSERT_LT (index, numFacts);
            ASSERT_NE (index, last) << "draw " << draw;
            ++shown[(size_t) index];
            last = index;
        }

        // With 73 rows, 20000 draws give each fact about 274 showings on average; a zero means an
        // index the picker never reaches.
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_GT (shown[i], 0) << "fact " << i << " never shown";
    }

    // Only the fact shown last is ruled out; a new editor (-1) can show any.
    TEST (FactCardPicking, OnlyTheLastFactIsRuledOut)
    {
        const auto numFacts = (int) getTriviaFacts().size();

        // The first, a middle and the last index, plus -1 for no previous fact; each case gets its
        // own seed, last + 7.
        for (const auto last : { -1, 0, 36, numFacts - 1 })
        {
            SCOPED_TRACE ("last " + std::to_string (last));
            juce::Random random (last + 7);
            std::vector<int> shown ((size_t) numFacts);

            // 5000 draws spread over 72 or 73 allowed indices give each about 70.
            for (int draw = 0; draw < 5000; ++draw)
                ++shown[(size_t) pickFactIndex (last, random)];

            for (int i = 0; i < numFacts; ++i)
            {
                if (i == last)
                {
                    EXPECT_EQ (shown[(size_t) i], 0);
                }
                else
                {
                    EXPECT_GT (shown[(size_t) i], 0) << "fact " << i;
                }
            }
        }
    }

    //==============================================================================
    const juce::Colour cardColour (0xff1f1f22);

    /** The rows the card lays out at one of its two sizes. */
    struct CardLayout
    {
        // Sizes and rectangles in card pixels; layouts[0] is the trivia card and layouts[1] the
        // reference-tone card, as EveryTextWrapsWithinItsCard uses them.
        int width, height;
        juce::Rectangle<int> closeCircle, header, titleRow, bodyArea, footer;
    };

    // Each rectangle is x, y, width, height; in both layouts the body area ends two pixels above
    // the footer (80 + 182 = 262 against 264, 80 + 102 = 182 against 184).
    const CardLayout layouts[] {
        { 440, 280, { 408, 10, 20, 20 }, { 20, 18, 400, 20 }, { 20, 46, 400, 28 }, { 20, 80, 400, 182 }, { 18, 264, 404, 14 } },
        { 370, 200, { 338, 10, 20, 20 }, { 20, 18, 330, 20 }, { 20, 46, 330, 28 }, { 20, 80, 330, 102 }, { 18, 184, 334, 14 } },
    };

    // A fresh card for each render, so no state carries from one image to the next.
    juce::Image renderCard (const CardLayout& layout, const juce::String& title, const juce::String& body)
    {
        FactCard card (title, body);
        card.setSize (layout.width, layout.height);
        return testing_helpers::renderComponent (card);
    }

    /** The smallest rectangle holding every pixel of an area that is clearly not the
        plain card (the faint Flower of Life behind the text doesn't count).
    */
    juce::Rectangle<int> drawnArea (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Starts empty and grows to the union of every pixel outside the tolerance of 24 from
        // cardColour; it stays empty when the whole area is plain card.
        juce::Rectangle<int> drawn;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! testing_helpers::coloursNear (image.getPixelAt (x, y), cardColour, 24))
                    drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({ x, y, 1, 1 });

        return drawn;
    }


    const juce::String longTitle ("A Title Far Too Long To Fit On A Single Line Of Any Card");

    // The first of the longest trivia texts by character count; the strict comparison keeps the
    // earliest one on a tie.
    juce::String longestFact()
    {
        juce::String longest;

        for (const auto& fact : getTriviaFacts())
            if (juce::String (fact.second).length() > longest.length())
                longest = fact.second;

        return longest;
    }

    TEST (FactCardDrawing, TitleStaysOnItsOneRow)
    {
        for (const auto& layout : layouts)
        {
            SCOPED_TRACE (juce::String (layout.width).toStdString());
            // The empty render is the baseline: whatever differs from it is what the title added.
            const auto empty = renderCard (layout, {}, {});

            for (const auto& title : { juce::String ("Mercury"), longTitle })
            {
                const auto withTitle = renderCard (layout, title, {});
                const auto changed = areaOfDifference (empty, withTitle);

                EXPECT_FALSE (changed.isEmpty()) << title;
                // The whole changed area, even for the long title, must sit inside the 28-pixel
                // title row.
                EXPECT_TRUE (layout.titleRow.contains (changed)) << title << ": " << changed.toString();
                // The brightest title pixel must be within 6 of the gold title colour.
                EXPECT_TRUE (testing_helpers::coloursNear (brightestPixel (withTitle, layout.titleRow), juce::Colour (0xfff0c040), 6));
            }
        }
    }

    // The longest title would run over the card and the close circle if it were
    // not cut short: an ellipsis keeps it inside the row.
    TEST (FactCardDrawing, LongTitleEndsWithinTheRow)
    {
        const auto& layout = layouts[1];
        const auto changed = areaOfDifference (renderCard (layout, {}, {}), renderCard (layout, longTitle, {}));

        // The cut title must reach within 30 pixels of the row's right end, so it does not stop
        // short, and must never pass that end.
        EXPECT_GT (changed.getRight(), layout.titleRow.getRight() - 30);
        EXPECT_LE (changed.getRight(), layout.titleRow.getRight());
        EXPECT_LE (changed.getBottom(), layout.titleRow.getBottom());
    }

    TEST (FactCardDrawing, BodyIsFittedIntoItsArea)
    {
        // Four copies of the longest text, far more than either body area can show.
        const auto overlong = longestFact() + " " + longestFact() + " " + longestFact() + " " + longestFact();

        for (const auto& layout : layouts)
        {
            SCOPED_TRACE (juce::String (layout.width).toStdString());
            const auto empty = renderCard (layout, {}, {});

            for (const auto& body : { longestFact(), overlong })
            {
                const auto withBody = renderCard (layout, {}, body);
                const auto changed = areaOfDifference (empty, withBody);

                EXPECT_FALSE (changed.isEmpty());
                EXPECT_TRUE (layout.bodyArea.contains (changed)) << changed.toString();
                // The brightest body pixel must be within 6 of the cream body colour.
                EXPECT_TRUE (testing_helpers::coloursNear (brightestPixel (withBody, layout.bodyArea), juce::Colour (0xfff0e8d0), 6));
            }

            // The overlong body fills the area down to its last whole line.
            const auto filled = areaOfDifference (empty, renderCard (layout, {}, overlong));
            // Ending less than 20 pixels above the area's bottom shows the text was cut at the
            // last line that fits, not earlier.
            EXPECT_GT (filled.getBottom(), layout.bodyArea.getBottom() - 20);
        }
    }

    // A text too short for its card would be squeezed onto one line; every text of
    // both tables wraps onto at least two lines and ends within the body area.
    TEST (FactCardDrawing, EveryTextWrapsWithinItsCard)
    {
        const auto check = [] (const CardLayout& layout, const juce::Image& empty, const juce::String& text)
        {
            const auto changed = areaOfDifference (empty, renderCard (layout, {}, text));

            // Antialiasing of a leading T or W may touch the pixel column left of the area.
            EXPECT_TRUE (layout.bodyArea.expanded (1, 0).contains (changed)) << text << ": " << changed.toString();
            // More than 28 pixels of height means the text took at least two lines.
            EXPECT_GT (changed.getHeight(), 28) << text;
        };

        // Trivia texts go on the larger card and reference-tone texts on the smaller one, each
        // compared with an empty card of the same size.
        const auto& trivia = layouts[0];
        const auto emptyTrivia = renderCard (trivia, {}, {});

        for (const auto& fact : getTriviaFacts())
            check (trivia, emptyTrivia, fact.second);

        const auto& tone = layouts[1];
        const auto emptyTone = renderCard (tone, {}, {});

        for (const auto& row : getReferenceTones())
            check (tone, emptyTone, row.second);
    }

    // Every card, trivia or reference tone, carries the header, its underline,
    // the footer and the close circle, whatever its texts.
    TEST (FactCardDrawing, FixedPartsOfTheCard)
    {
        for (const auto& layout : layouts)
        {
            SCOPED_TRACE (juce::String (layout.width).toStdString());
            FactCard card ({}, {});
            card.setSize (layout.width, layout.height);
            // The close bounds the card reports must match the circle it draws.
            EXPECT_EQ (card.getCloseButtonBounds(), layout.closeCircle);

            const auto image = testing_helpers::renderComponent (card);

            // The close circle reaches into the header row's right end.
            const auto headerText = layout.header.withWidth (layout.closeCircle.getX() - 1 - layout.header.getX());
            const auto header = drawnArea (image, headerText);
            EXPECT_EQ (header.getX(), layout.header.getX());
            // The header text starts exactly at the row's left edge and ends within 120 pixels of
            // it.
            EXPECT_LT (header.getRight(), layout.header.getX() + 120);
            const auto headerGold = brightestPixel (image, headerText);
            // A gold hue: red above green, and green well above blue.
            EXPECT_GT (headerGold.getRed(), headerGold.getGreen());
            EXPECT_GT (headerGold.getGreen(), headerGold.getBlue() + 60);

            // 0x80d4a017 over the card.
            EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (30, 39), cardColour.overlaidWith (juce::Colour (0x80d4a017)), 2));
            // Plain card two rows lower and at x 60, so the underline is thin and ends before x
            // 60.
            EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (30, 41), cardColour, 2));
            EXPECT_TRUE (testing_helpers::coloursNear (image.getPixelAt (60, 39), cardColour, 2));

            const auto footer = drawnArea (image, layout.footer);
            EXPECT_FALSE (footer.isEmpty());
            EXPECT_TRUE (layout.footer.contains (footer)) << footer.toString();
            const auto footerGrey = brightestPixel (image, layout.footer);
            // The footer text is not gold: its blue is at least as strong as its red.
            EXPECT_GE (footerGrey.getBlue(), footerGrey.getRed());

            // The circle's ring is 1.2 thick round the edge of its bounds.
            const juce::Rectangle<int> corner (layout.width - 60, 5, 54, 40);
            // On the 440 card the search box spans x 380 to 433 and y 5 to 44, round the circle at
            // x 408 to 427, y 10 to 29.
            const auto circle = drawnArea (image, corner);
            // The drawn ring must match its bounds within one pixel each way: inside them grown by
            // 1, and covering them shrunk by 1.
            EXPECT_TRUE (layout.closeCircle.expanded (1).contains (circle)) << circle.toString();
            EXPECT_TRUE (circle.contains (layout.closeCircle.reduced (1))) << circle.toString();

            // Rounded corners: outside them the card is transparent.
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (layout.width - 1, layout.height - 1).getAlpha(), 0);
            // At mid-width, six pixels above the bottom, the card is exactly its fill colour,
            // fully opaque.
            EXPECT_EQ (image.getPixelAt (layout.width / 2, layout.height - 6), cardColour);
        }
    }

    //==============================================================================

    /** A card launched the way the editor launches it: in a call-out box that owns it. */
    struct LaunchedCard
    {
        // The box takes ownership of the card; card keeps a plain pointer for pressing it, usable
        // only while the box exists.
        LaunchedCard (int width, int height)
        {
            parent.setSize (1000, 800);
            auto owned = std::make_unique<FactCard> ("528 Hz", "A card to close.");
            owned->setSize (width, height);
            card = owned.get();
            // Returns a reference to the new box, which is placed against that area inside parent;
            // parent is sized first so the area lies within it.
            box = &juce::CallOutBox::launchAsynchronously (std::move (owned), { 480, 700, 40, 20 }, &parent);
        }

        ~LaunchedCard()
        {
            // box is a SafePointer, so it is null once the box has deleted itself; only a box
            // still alive is dismissed.
            if (box != nullptr)
                box->dismiss();

            // Runs the pending messages so the dismissal finishes before parent, declared first
            // and so destroyed last, goes away.
            dispatchPendingMessages();
        }

        /** Presses the card and lets the box react; true when the box went away. */
        bool pressCloses (juce::Point<int> position)
        {
            // Calls mouseDown directly with a made-up event, without going through the desktop's
            // mouse handling.
            card->mouseDown (mouseEventAt (*card, position));
            // The box may close through a posted message, so pending messages run before the
            // SafePointer is read.
            dispatchPendingMessages();
            return box == nullptr;
        }

        juce::Component parent;
        FactCard* card = nullptr;
        juce::Component::SafePointer<juce::CallOutBox> box;
    };

    // One press on the card, measured from the right edge so one table serves both widths, and
    // whether it must close the box.
    struct ClosePress
    {
        int fromRight; // x = width - fromRight
        int y;
        bool closes;
    };

    // The close zone is (w - 40, 2, 36, 36): the circle with 8 pixels to spare.
    const ClosePress closePresses[] {
        { 40, 2,  true  },  // top left corner of the zone
        { 5,  37, true  },  // bottom right pixel of the zone
        { 22, 20, true  },  // centre of the circle
        { 40, 37, true  },
        { 4,  20, false },  // right edge is outside
        { 20, 38, false },  // bottom edge is outside
        { 41, 20, false },
        { 20, 1,  false },
        { 300, 20, false }, // the header
        { 200, 150, false },
    };

    TEST (FactCardClosing, CloseZoneTable)
    {
        for (const auto& layout : layouts)
        {
            for (const auto& press : closePresses)
            {
                // On the 440 card the zone covers x 400 to 435 and y 2 to 37: fromRight 40 gives x
                // 400, inside; 41 gives 399 and 4 gives 436, both outside.
                const juce::Point<int> position (layout.width - press.fromRight, press.y);
                SCOPED_TRACE (juce::String (layout.width) + " x " + juce::String (layout.height)
                              + ", press at " + position.toString());

                // A new launch for every press, since a closing press deletes the box and the card
                // with it.
                LaunchedCard launched (layout.width, layout.height);
                ASSERT_NE (launched.box, nullptr);
                EXPECT_EQ (launched.pressCloses (position), press.closes);
            }
        }
    }

    TEST (FactCardClosing, PressOutsideACallOutBoxDoesNothing)
    {
        juce::Component parent;
        parent.setSize (600, 400);
        FactCard card ("432 Hz", "Not in a box.");
        card.setSize (370, 200);
        parent.addAndMakeVisible (card);

        // (348, 20) lies in the close zone of a 370-wide card (x 330 to 365), yet with no call-out
        // box around the card the press changes nothing.
        card.mouseDown (mouseEventAt (card, { 348, 20 }));
        dispatchPendingMessages();

        // The card keeps its parent and stays visible.
        EXPECT_EQ (card.getParentComponent(), &parent);
        EXPECT_TRUE (card.isVisible());
    }
}

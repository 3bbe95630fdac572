/*
 * Draws and dismisses the pop-up fact card, and holds the texts it can show: the reference-tone
 * descriptions and the trivia facts. The creator passes in a title and a body. paint lays them out
 * from top to bottom at fixed pixel sizes. mouseDown closes the enclosing juce::CallOutBox when a
 * press lands near the drawn close circle, so getCloseButtonBounds and the press zone have to move
 * together. getReferenceTones and getTriviaFacts each build their table once, in a function-local
 * static, and return a reference to it. pickFactIndex draws a random index into the trivia table
 * that avoids the fact shown last.
 */
#include "editor/FactCard.h"

#include "editor/DrawingHelpers.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"

// The by-value arguments are moved into the members. Nothing in this card writes to title or body
// afterwards, so the text stays fixed for the card's whole life.
FactCard::FactCard (juce::String cardTitle, juce::String cardBody)
    : title (std::move (cardTitle)),
      body (std::move (cardBody))
{
}

FactCard::~FactCard() = default;

//==============================================================================
juce::Rectangle<int> FactCard::getCloseButtonBounds() const noexcept
{
    // Pinned to the right edge: a 20 px circle 10 px from the top, with a 12 px gap to its right.
    // On a card 440 wide it spans x 408..428. paint draws the circle and its cross here, and
    // mouseDown's wider zone is centred on the same spot.
    return { getWidth() - 32, 10, 20, 20 };
}

// Only a press near the close circle does anything. getEventRelativeTo puts the position in this
// card's own coordinates, so the check matches the zone whatever component the event was reported
// against.
void FactCard::mouseDown (const juce::MouseEvent& event)
{
    // Wider than the drawn circle, so a slightly missed press still closes.
    const juce::Rectangle<int> closeZone (getWidth() - 40, 2, 36, 36);

    if (! closeZone.contains (event.getEventRelativeTo (this).getPosition()))
        return;

    // If no enclosing CallOutBox is found, the press does nothing.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// Painted back to front: dark fill, faint flower pattern, gold border, close circle, then the text
// column. Each later layer sits over the pattern.
void FactCard::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto gold = Palette::gold();
    const auto lightGold = Palette::lightGold();

    // The 9 px corner radius matches the border drawn below, so the fill and the outline meet.
    g.setColour (Palette::panelDark());
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 9.0f);

    // The pattern is centred horizontally and 14 px below the vertical middle. On a card 280 tall
    // that puts its centre at y = 154.
    drawFlowerOfLife (g, { (float) w * 0.5f, (float) h * 0.5f + 14.0f }, 24.0f, 3,
                      Palette::gold().withAlpha ((juce::uint8) 0x12), 0.8f);

    // The 1.6 px stroke is centred on its path and reaches 0.8 px to each side. Pulling the path
    // in by 1 px keeps the whole line inside the component, so its outer edge is not clipped.
    const auto border = getLocalBounds().toFloat().reduced (1.0f);
    g.setGradientFill (makeGoldGradient (border, 0.75f));
    g.drawRoundedRectangle (border, 9.0f, 1.6f);

    // The circle is drawn from the same rectangle that mouseDown's press zone is built around.
    const auto closeButtonBounds = getCloseButtonBounds().toFloat();
    // A translucent gold fill under a light-gold outline. The light-gold colour stays set for the
    // two lines of the cross.
    g.setColour (Palette::gold().withAlpha ((juce::uint8) 0x2e));
    g.fillEllipse (closeButtonBounds);
    g.setColour (lightGold);
    g.drawEllipse (closeButtonBounds, 1.2f);

    // Inset 5.5 px from the 20 px circle, this leaves a 9 x 9 square, and its two diagonals form
    // the cross.
    const auto cross = closeButtonBounds.reduced (5.5f);
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, 1.6f);
    g.drawLine ({ cross.getTopRight(), cross.getBottomLeft() }, 1.6f);

    // The text column keeps 20 px margins left and right and 18 px top and bottom. Each
    // removeFromTop below takes a strip off the top of what remains, so the order of these steps
    // sets the vertical order.
    auto content = getLocalBounds().reduced (20, 18);

    // The header row is 20 px tall. drawText with ellipsis enabled shortens text that is too wide
    // instead of wrapping it.
    const auto header = content.removeFromTop (20);
    g.setColour (gold);
    // These font heights are fixed and do not follow EditorLayout's uiScale.
    g.setFont (Fonts::bold (10.5f));
    g.drawText ("DID YOU KNOW?", header.toFloat(), juce::Justification::topLeft, true);

    g.setColour (Palette::gold().withAlpha ((juce::uint8) 0x80));
    // A 34 x 1.5 px underline that starts at the header's left edge, 1 px below the header's
    // bottom.
    g.fillRect (juce::Rectangle<float> ((float) header.getX(), (float) header.getBottom() + 1.0f, 34.0f, 1.5f));

    // An 8 px gap, then a 28 px title row. On a 280-tall card the column starts at y 18, the
    // header ends at 38, and the title spans 46..74.
    content.removeFromTop (8);
    const auto titleRow = content.removeFromTop (28);
    g.setColour (lightGold);
    g.setFont (Fonts::bold (18.0f));
    // The title is drawn on one line and shortened with an ellipsis if it is too wide.
    g.drawText (title, titleRow.toFloat(), juce::Justification::topLeft, true);

    // After a 6 px gap the body gets the rest of the column. On a 440 x 280 card that is x 20..420
    // and y 80..262. drawFittedText wraps the body over at most 12 lines and may squash or shorten
    // text that still does not fit.
    content.removeFromTop (6);
    g.setColour (Palette::creamText());
    g.setFont (Fonts::plain (15.5f));
    g.drawFittedText (body, content, juce::Justification::topLeft, 12, 0.0f);

    // The bottom 18 px strip, inset 18 px at the sides and 2 px at top and bottom. It sits in the
    // margin under the column: on a 280-tall card it spans y 264..278, below the body's end at
    // 262.
    const auto footer = getLocalBounds().reduced (18, 0).removeFromBottom (18).reduced (0, 2);
    g.setColour (Palette::greyText().withAlpha ((juce::uint8) 0xcc));
    g.setFont (Fonts::plain (9.0f));
    // CharPointer_UTF8 makes juce::String read the escaped bytes as UTF-8, so the multi-byte
    // sequence becomes one character instead of several.
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\xa6  tap again for another")),
                footer.toFloat(), juce::Justification::centredLeft, true);
}

//==============================================================================
const std::vector<std::pair<juce::String, juce::String>>& getReferenceTones()
{
    // A function-local static: C++ builds it on the first call with thread-safe initialisation and
    // never rebuilds it, and every caller gets a reference to the same vector. Order matters,
    // because Footer::paint draws entry i's first string in reference row i.
    static const std::vector<std::pair<juce::String, juce::String>> referenceTones {
        { "432", "An alternative concert tuning (A = 432 Hz). Many find it warmer and calmer than the 440 Hz standard - it shifts the whole instrument slightly down." },
        { "528", "The Solfeggio 'miracle' / 'love' tone. In sound-healing lore it's tied to transformation, repair and the heart. Musically it sits near a C." },
        { "639", "A Solfeggio tone associated with connection, relationships and harmony between people." },
        { "741", "A Solfeggio tone said to awaken intuition and self-expression, and to 'cleanse' or clear - often linked to the throat." },
        { "852", "A Solfeggio tone associated with intuition and returning to a sense of spiritual order - often linked to the third eye." },
        { "963", "The Solfeggio 'crown' tone, linked with higher awareness, unity and the divine." },
    };

    return referenceTones;
}

// Rows 1 to 12 turn the period of one orbit or rotation, measured against the
// stars, into a frequency and double it until it reaches 128 Hz, the octave that
// holds the Earth's 136.10 Hz; the note is the nearest equal-tempered one.
const std::vector<std::pair<const char*, const char*>>& getTriviaFacts()
{
    // Each entry is a title then a body, both string literals. The literals have static storage,
    // so the pointers, and the reference returned to callers, stay valid for the whole program.
    static const std::vector<std::pair<const char*, const char*>> triviaFacts {
        { "Earth Year - the OM Tone",
          "The Earth's orbit around the Sun, raised 32 octaves, lands on 136.10 Hz (about C#). It's the classic 'OM' meditation tone used in sitars and tuning forks worldwide." },
        { "Earth Day Tone",
          "The Earth spins once on its axis every 23 h 56 min against the stars. Raised 24 octaves, that turn lands on 194.71 Hz (about G)." },
        { "The Sun's Tone",
          "Against the stars the Sun turns once every 25.38 days at the latitude of its sunspots. Raised 29 octaves, that slow spin lands on 244.83 Hz (about B)." },
        { "The Moon's Tone",
          "The Moon circles the Earth once every 27.32 days against the stars. Raised 29 octaves, that orbit lands on 227.43 Hz (about A#)." },
        { "Mercury",
          "Mercury circles the Sun in just 87.97 days, the fastest of all the planets. Raised 30 octaves, its orbit lands on 141.27 Hz (about C#)." },
        { "Venus",
          "Venus takes 224.70 days to circle the Sun. Raised 32 octaves, its orbit lands on 221.23 Hz (about A), just 10 cents above the A at 220 Hz." },
        { "Mars",
          "A Martian year lasts 686.98 Earth days. Raised 33 octaves, the orbit of Mars lands on 144.72 Hz (about D)." },
        { "Jupiter",
          "Jupiter needs 11.86 years to circle the Sun once. Raised 36 octaves, its orbit lands on 183.58 Hz (about F#)." },
        { "Saturn",
          "Saturn circles the Sun once every 29.46 years. Raised 37 octaves, its slow orbit lands on 147.85 Hz (about D)." },
        { "Uranus",
          "Uranus takes 84.01 years to circle the Sun. Raised 39 octaves, its orbit lands on 207.36 Hz (about G#)." },
        { "Neptune",
          "Neptune takes 164.8 years per orbit - it only got back to where it was found in 1846 in 2011. Raised 40 octaves, that orbit lands on 211.43 Hz (about G#)." },
        { "Pluto",
          "The dwarf planet Pluto takes about 248 years to circle the Sun. Raised 40 octaves, its orbit lands on 140.52 Hz (about C#)." },
        { "What an Octave Really Is",
          "Going up one octave means DOUBLING the frequency. 220 Hz, 440 Hz and 880 Hz are all the note A - the ear hears them as 'the same note, higher'." },
        { "Why 440 Hz?",
          "Modern concert pitch sets A above middle C to 440 Hz (ISO 16). It only became the global standard in the 20th century - before that, pitch varied city to city." },
        { "The 432 Hz Debate",
          "Fans of A = 432 Hz call it warmer and more natural. It is only about 32 cents below 440, and claims of special healing powers remain unproven." },
        { "Your Hearing Range",
          "Healthy young ears hear roughly 20 Hz to 20 kHz. The top end falls with age, and many adults hear little above 14 to 16 kHz." },
        { "The Perfect Fifth",
          "A perfect fifth has a 3:2 frequency ratio - 440 Hz against 660 Hz. After the octave it is the most consonant interval and the backbone of most tunings." },
        { "Harmony in Whole Numbers",
          "Legend says Pythagoras heard it in a smithy: pleasing intervals come from whole-number ratios - 2:1 for the octave, 3:2 for the fifth, 4:3 for the fourth." },
        { "The Harmonic Series",
          "A tone's harmonics sit at 1, 2, 3, 4, 5 and 6 times its frequency. Over a low C they spell C, C, G, C, E, G - a major chord hides in every note." },
        { "Middle C",
          "Middle C is C4, about 261.63 Hz in standard tuning. It sits near the middle of the piano and is the 40th of its 88 keys." },
        { "Schumann Resonance",
          "Lightning keeps the gap between the Earth and the ionosphere ringing at about 7.83 Hz, with higher modes near 14, 21 and 27 Hz. Schumann predicted it in 1952." },
        { "The Solfeggio Frequencies",
          "The Solfeggio tones - 396, 417, 528, 639, 741 and 852 Hz - are a sound-healing set popularised in the 1990s, said to trace back to a medieval hymn." },
        { "528 Hz - the 'Love' Frequency",
          "In sound-healing lore 528 Hz is the 'love' or 'miracle' tone, said to repair and uplift. In standard tuning it sits just above C5 (523.25 Hz)." },
        { "40 Hz Gamma",
          "Brain waves near 40 Hz belong to the gamma band. In mice, 40 Hz light and sound flicker reduced Alzheimer's plaques; human trials are under way." },
        { "Below Hearing: Infrasound",
          "Sound below about 20 Hz is infrasound. Elephants and whales use it to call over long distances, and we can feel it in the body without hearing it." },
        { "Above Hearing: Ultrasound",
          "Sound above about 20 kHz is ultrasound. Bats hunt with calls up to about 200 kHz, and doctors image the body with megahertz ultrasound." },
        { "Sound Becomes Shape: Cymatics",
          "Sand on a vibrating plate gathers along the lines that stay still. Ernst Chladni showed these figures in 1787; Hans Jenny later named the study cymatics." },
        { "Wavelength = Speed / Frequency",
          "Sound travels about 343 m/s in room-temperature air, so a 343 Hz tone is about 1 m long, 34.3 Hz about 10 m and 3.43 kHz about 10 cm." },
        { "The Golden Ratio",
          "The golden ratio, about 1.618, splits a line so the whole is to the longer part as the longer part is to the shorter. It shapes the pentagram and the pentagon." },
        { "Flower of Life -> Platonic Solids",
          "In sacred-geometry lore the Flower of Life hides Metatron's Cube, and all five Platonic solids are said to be drawn from the Cube's lines." },
        { "The Seed of Life",
          "The Seed of Life is seven equal circles: one in the middle and six around it, each passing through the centre. Grow it outward and it becomes the Flower of Life." },
        { "Vesica Piscis",
          "Two equal circles, each through the other's centre, overlap in an almond called the vesica piscis. Its height is the square root of 3 times its width." },
        { "The Monochord",
          "The monochord is one string over a movable bridge. Half its length sounds the octave, two thirds the fifth - the classic tool of Pythagorean tuning." },
        { "Equal Temperament",
          "Equal temperament splits the octave into 12 equal semitones, each a ratio of the twelfth root of 2 (about 1.0595). Every key sounds alike; no interval but the octave is pure." },
        { "Why Twelve?",
          "Twelve perfect fifths almost equal seven octaves - a ratio of 129.75 against 128. That near miss is why the octave splits so neatly into 12 notes." },
        { "Spirals Everywhere",
          "Sunflower heads, pine cones and pineapples grow in two sets of spirals, and the counts are usually neighbouring Fibonacci numbers such as 34 and 55." },
        { "Tuning From Thin Air",
          "A tuning fork rings at one steady pitch with few overtones, so it served as the reference for centuries. Trumpeter John Shore invented it in 1711." },
        { "Where the Mud Lives",
          "Muddiness in a mix usually builds up between about 200 and 500 Hz, where many instruments overlap. A gentle cut there often clears things up fast." },
        { "The Air Band",
          "Above ~10 kHz is the 'air' band - a small boost adds sparkle and openness without making things harsh." },
        { "Sub vs Bass",
          "Sub-bass is roughly 20 to 60 Hz - felt more than heard. Bass is roughly 60 to 250 Hz, where the note and punch of a bass line or kick drum live." },
        { "Taming Sibilance",
          "Harsh 's' and 'sh' sounds usually sit between about 5 and 10 kHz. A de-esser turns down just that band, and only while the sibilance is there." },
        { "Timbre = Harmonics",
          "A flute and a violin playing the same A at 440 Hz sound different mostly because of their harmonics: how loud each overtone is gives the instrument its colour." },
        { "Tesla's 3, 6 and 9",
          "Nikola Tesla is said to have called 3, 6 and 9 the key to the universe, but the quote appears in none of his known writings. It lives on in numerology." },
        { "Resonance",
          "Every object has frequencies at which it vibrates most easily. Push it at one of them and small pushes build big vibrations - that is resonance." },
        { "Sympathetic Vibration",
          "Sing a note into an open piano with the sustain pedal down and the strings tuned to it ring back. The air alone sets them moving." },
        { "The Wine Glass",
          "A wine glass rings at its resonant frequency when tapped. A loud enough tone at exactly that pitch can shatter it, as singers have shown on camera." },
        { "Beats",
          "Two tones a few hertz apart pulse at their difference: 440 and 443 Hz beat three times a second. Tuners listen for the beats to slow down and stop." },
        { "Binaural Beats",
          "Play 200 Hz in one ear and 210 Hz in the other and the brain hears a 10 Hz pulse that neither ear receives. It only works on headphones." },
        { "Saturn's Radio Song",
          "NASA's Cassini probe recorded radio waves from Saturn's auroras. Shifted down into our hearing range, they sound like an eerie whistling song." },
        { "The Sun Rings Like a Bell",
          "The Sun vibrates in millions of ways, mostly with periods near five minutes. Helioseismology reads these waves to map the Sun's hidden interior." },
        { "Black Hole in B-flat",
          "Pressure waves from the black hole in the Perseus cluster sound a B-flat 57 octaves below middle C, one cycle every 10 million years. NASA's Chandra found it in 2003." },
        { "Space Is Silent",
          "Sound needs air, water or rock to travel through, so the near-vacuum of space carries none. Space 'sounds' are data turned into audio." },
        { "Music of the Spheres",
          "Pythagoras is said to have taught that the planets hum as they move. In 1619 Johannes Kepler gave each planet its own melody in Harmonices Mundi." },
        { "Sri Yantra",
          "The Sri Yantra is nine interlocking triangles - four pointing up, five pointing down - round a central point. In Hindu tradition it stands for the cosmos." },
        { "The Torus",
          "A torus is a doughnut shape. In sacred-geometry lore it is the form of self-sustaining flow, echoed by the field lines that loop round a bar magnet." },
        { "64 Tetrahedrons",
          "In sacred-geometry lore a grid of 64 tetrahedrons, eight star tetrahedrons packed together, models the structure of space. The I Ching also has 64 hexagrams." },
        { "Squaring the Circle",
          "A square with the same area as a circle cannot be drawn with compass and straightedge alone. Lindemann proved it in 1882 by showing that pi is transcendental." },
        { "Fibonacci in Sound",
          "Fibonacci neighbours make intervals: 2:3 is the fifth, 3:5 the major sixth and 5:8 the minor sixth. Bartok is said to have built whole pieces on the series." },
        { "The Great Pyramid's Resonance",
          "The King's Chamber is famous for its echo, and lore says it was built to resonate. A 2018 study found the pyramid can even focus radio waves into its chambers." },
        { "Egyptian Tuning",
          "Harps, lutes and flutes survive from ancient Egypt, but no written tuning does. Every 'Egyptian tuning' is a modern reconstruction from instruments and art." },
        { "Eye of Horus Fractions",
          "In a popular reading the six parts of the Eye of Horus stand for 1/2, 1/4, 1/8, 1/16, 1/32 and 1/64. They add up to 63/64; legend says Thoth supplied the rest." },
        { "Just Intonation",
          "Just intonation tunes intervals to pure whole-number ratios, such as 5:4 for the major third. Chords ring without beats, but only in the key it was built for." },
        { "The Comma",
          "Twelve pure fifths overshoot seven octaves by about 23.5 cents, the Pythagorean comma. Every tuning system has to hide that small gap somewhere." },
        { "Why Pianos Are 'Detuned'",
          "Stiff piano strings have slightly sharp overtones, so tuners stretch the octaves - highs a little sharp, lows a little flat - to make the piano sound in tune." },
        { "The Missing Fundamental",
          "Play only 200, 300 and 400 Hz and the ear still hears a 100 Hz pitch. That is how a small phone speaker suggests a bass line it can't reproduce." },
        { "Loudness Isn't Linear",
          "Each 10 dB step sounds roughly twice as loud but takes ten times the power. A 100-watt amp is only about twice as loud as a 10-watt one." },
        { "The Haas Effect",
          "When the same sound arrives twice within about 30 ms, we hear one sound from the direction of the first arrival. Mixers use short delays to widen parts." },
        { "Phantom Center",
          "Send the same signal equally to two speakers and it seems to come from a point midway between them. That phantom center is where vocals usually sit." },
        { "Q",
          "Q sets how wide or narrow an EQ move is. High Q = surgical (great for killing a single resonance); low Q = broad and musical (great for tone shaping)." },
        { "Cut, Don't Boost",
          "Cutting what is wrong usually sounds more natural than boosting what is missing. Cuts also free headroom, while big boosts raise noise and clipping." },
        { "Headroom",
          "Headroom is the space between a signal's loudest peaks and the point where it clips. Common advice is to leave about 6 dB while mixing." },
        { "The Fletcher-Munson Curve",
          "Ears are most sensitive around 2 to 5 kHz, and at low volume the lows and highs fade first. Fletcher and Munson mapped it in 1933 - so check mixes at several levels." },
        { "Phase",
          "When two mics capture the same source, slight timing differences can cancel frequencies and thin the sound. Checking phase keeps low end powerful." },
    };

    return triviaFacts;
}

// The result is uniform over every index except the last one shown, because a repeat is redrawn
// rather than shifted to a neighbour. A lastFactIndex of -1, or any value outside 0..numFacts-1,
// can never match, so the first draw is kept.
int pickFactIndex (int lastFactIndex, juce::Random& random)
{
    // The count comes from the shared table on every call, so the range always matches the table's
    // current size.
    const auto numFacts = (int) getTriviaFacts().size();
    auto index = random.nextInt (numFacts);

    // With a single fact there is nothing else to show.
    while (numFacts >= 2 && index == lastFactIndex)
        index = random.nextInt (numFacts);

    return index;
}

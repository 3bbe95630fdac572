#include "editor/PluginEditor.h"

#include "editor/DrawingHelpers.h"
#include "editor/FactCard.h"
#include "editor/Fonts.h"
#include "editor/MusicTheory.h"
#include "processor/PluginProcessor.h"

#include "BinaryData.h"
#include "TonalithConfig.h"

#include <cmath>

namespace
{
    constexpr int numKeys = 12;
    constexpr float phaseStep = 0.03f;
    constexpr float phaseLimit = 6283.1855f;

    const juce::String noKeyHint ("Select your key above, then type a frequency here.");
    const juce::String snapPlaceholder ("Select your key for the nearest in-key snap.");
    const juce::String cutPlaceholder ("Select your key for the nearest cut candidate.");
    const juce::String vocalPlaceholder ("Type a frequency to see the vocal context.");
    const juce::String listeningPrompt ("Listening - play or sing a clear note...");

    const juce::Colour gold (0xffd4a017);
    const juce::Colour lightGold (0xfff0c040);
    const juce::Colour inKeyGreen (0xff4ecf8c);
    const juce::Colour outOfKeyRed (0xffe05555);
    const juce::Colour greyText (0xff7a7e8c);
    const juce::Colour transparent (0x00000000);

    /** Rounds half away from zero, as every size of the layout and the paint does. */
    int roundHalfAway (float value) noexcept    { return (int) std::roundf (value); }

    bool isKey (int key) noexcept               { return juce::isPositiveAndBelow (key, numKeys); }

    juce::String keyLine (int key)
    {
        return juce::String (majorKeyNames[(size_t) key]) + " Major / " + relativeMinorNames[(size_t) key];
    }

    juce::String keyAndMinor (int key)
    {
        return juce::String (majorKeyNames[(size_t) key]) + " / " + relativeMinorNames[(size_t) key];
    }

    /** A note's name as the key spells it with its degree, or its plain name and no degree. */
    struct NoteSpelling
    {
        juce::String name;
        juce::String degree;
    };

    NoteSpelling spellNote (int pitchClass, int key)
    {
        if (isInKey (pitchClass, key))
        {
            const auto degree = semitoneToDegreeIndex[(size_t) ((pitchClass - key + numKeys) % numKeys)];

            if (degree >= 0)
                return { majorScaleSpellings[(size_t) key][(size_t) degree], scaleDegreeNames[(size_t) degree] };
        }

        return { pitchClassNames[(size_t) pitchClass], {} };
    }

    /** The nearest note to n, within two octaves, that is (or is not) in the key;
        a tie goes to the lower note.
    */
    int findNearestNote (int n, int key, bool wantInKey) noexcept
    {
        auto down = n - 24;
        auto up = n + 24;

        for (int k = 1; k <= 24; ++k)
        {
            if (isInKey (pitchClassOf (n - k), key) == wantInKey)
            {
                down = n - k;
                break;
            }
        }

        for (int k = 1; k <= 24; ++k)
        {
            if (isInKey (pitchClassOf (n + k), key) == wantInKey)
            {
                up = n + k;
                break;
            }
        }

        return (up - n) < (n - down) ? up : down;
    }

    juce::String noteWithOctave (const juce::String& name, int noteNumber)
    {
        return name + juce::String (octaveOf (noteNumber));
    }

    /** Whole hertz between two note frequencies, truncated toward zero. The analysis
        only reaches this with frequencies up to about 1e9 Hz, well inside an int.
    */
    int wholeHertzBetween (double a, double b) noexcept
    {
        return (int) std::abs (a - b);
    }
}

//==============================================================================
std::function<void (const juce::String&)> TonalithAudioProcessorEditor::openWebPage = [] (const juce::String& address)
{
    juce::URL (address).launchInDefaultBrowser();
};

//==============================================================================
TonalithAudioProcessorEditor::TonalithAudioProcessorEditor (TonalithAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), audioProcessor (processorToEdit)
{
    setLookAndFeel (&customLookAndFeel);

    // A key outside 0..11 would index past every key table, so it counts as no key.
    const auto storedKey = audioProcessor.selectedKey.load();
    selectedKey = isKey (storedKey) ? storedKey : -1;

    creditLabel.setText ("Designed by Corvane", juce::dontSendNotification);
    creditLabel.setColour (juce::Label::textColourId, gold);
    creditLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (creditLabel);
    creditLabel.setInterceptsMouseClicks (false, false);

    donateButton.setComponentID ("donate");
    donateButton.onClick = [] { onDonateClicked(); };
    addAndMakeVisible (donateButton);

    factButton.setComponentID ("qmark");
    factButton.onClick = [this] { onFactButtonClicked(); };
    addAndMakeVisible (factButton);

    keyHeading.setText ("1.  SELECT YOUR KEY", juce::dontSendNotification);
    keyHeading.setFont (Fonts::plain (9.5f));
    keyHeading.setColour (juce::Label::textColourId, lightGold);
    addAndMakeVisible (keyHeading);

    analysisHeading.setText ("3.  FREQUENCY ANALYSIS", juce::dontSendNotification);
    analysisHeading.setFont (Fonts::plain (9.5f));
    analysisHeading.setColour (juce::Label::textColourId, lightGold);
    addAndMakeVisible (analysisHeading);

    keyLabel.setFont (Fonts::plain (9.5f));
    keyLabel.setColour (juce::Label::textColourId, lightGold);
    keyLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (keyLabel);

    createKeyButtons();

    clearButton.setButtonText ("Clear");
    clearButton.onClick = [this] { onClearClicked(); };
    addChildComponent (clearButton);
    clearButton.setVisible (selectedKey >= 0);

    frequencyHeading.setText ("2.  TYPE YOUR FREQUENCY (Hz)", juce::dontSendNotification);
    frequencyHeading.setFont (Fonts::plain (9.5f));
    frequencyHeading.setColour (juce::Label::textColourId, greyText);
    addAndMakeVisible (frequencyHeading);

    frequencyInput.setMultiLine (false);
    frequencyInput.setReturnKeyStartsNewLine (false);
    frequencyInput.setFont (Fonts::plain (22.0f));
    frequencyInput.setJustification (juce::Justification::left);
    frequencyInput.setTextToShowWhenEmpty ("e.g.  315  or  2.5k  or  29834", greyText.withAlpha ((juce::uint8) 0x80));
    frequencyInput.setText (audioProcessor.lastFreqInput.get(), false);
    frequencyInput.addListener (this);
    addAndMakeVisible (frequencyInput);

    hintLabel.setFont (Fonts::plain (10.0f));
    hintLabel.setColour (juce::Label::textColourId, greyText);
    hintLabel.setText (getKeyHint(), juce::dontSendNotification);
    addAndMakeVisible (hintLabel);

    addAndMakeVisible (snapCard);
    addAndMakeVisible (cutCard);
    addAndMakeVisible (vocalCard);

    chartButton.onClick = [this] { onShowChartClicked(); };
    addAndMakeVisible (chartButton);

    // The button never flips itself: a click flips the processor's flag and the
    // button together, so the two can't disagree.
    listenButton.setClickingTogglesState (false);
    listenButton.setToggleState (audioProcessor.listening.load(), juce::dontSendNotification);
    listenButton.onClick = [this] { onListenClicked(); };
    addAndMakeVisible (listenButton);

    logoImage = juce::ImageCache::getFromMemory (BinaryData::logoNEW00_png, BinaryData::logoNEW00_pngSize);

    int skinSize = 0;

    if (const auto* skinData = BinaryData::getNamedResource ("skin_png", skinSize))
        backgroundImage = juce::ImageCache::getFromMemory (skinData, skinSize);

    addAndMakeVisible (snapSpectrum);
    addAndMakeVisible (cutSpectrum);
    addAndMakeVisible (vocalSpectrum);

    if (selectedKey >= 0)
    {
        keyButtons[selectedKey]->setToggleState (true, juce::dontSendNotification);
        keyLabel.setText (keyLine (selectedKey), juce::dontSendNotification);
    }

    if (audioProcessor.lastFreqInput.get().isNotEmpty())
        analyseFrequency();

    // These children change only when they repaint themselves, while the window
    // repaints around them on every tick: each keeps its pixels until then.
    for (auto* child : std::initializer_list<juce::Component*> { &factButton, &donateButton, &clearButton,
                                                                 &snapCard, &cutCard, &vocalCard,
                                                                 &chartButton, &listenButton })
        child->setBufferedToImage (true);

    for (auto* button : keyButtons)
        button->setBufferedToImage (true);

    setSize (baseWidth, baseHeight);
    setResizable (true, true);
    setResizeLimits (585, 560, 2400, 1600);

    if (auto* sizeRules = getConstrainer())
        sizeRules->setFixedAspectRatio ((double) baseWidth / (double) baseHeight);

    startTimer (timerIntervalMs);
}

TonalithAudioProcessorEditor::~TonalithAudioProcessorEditor()
{
    setLookAndFeel (nullptr);
    chartWindow.reset();
}

void TonalithAudioProcessorEditor::createKeyButtons()
{
    for (int i = 0; i < numKeys; ++i)
    {
        auto* button = keyButtons.add (std::make_unique<juce::TextButton> (majorKeyNames[(size_t) i]));
        button->setClickingTogglesState (false);
        button->onClick = [this, i] { onKeyButtonClicked (i); };
        addAndMakeVisible (button);
    }
}

//==============================================================================
void TonalithAudioProcessorEditor::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();
    const auto R = [] (float value) { return roundHalfAway (value); };

    auto s = juce::jmin (W / 751.0f, H / 720.0f);
    s = 0.7f > s ? 0.7f : juce::jmin (2.8f, s);
    uiScale = s;

    creditLabel.setFont (Fonts::plain (8.5f * s));
    creditLabel.setBounds (R (0.27f * W), R (0.178f * H), R (0.46f * W), R (0.018f * H));
    logoBounds = { R (0.04f * W), 0, R (0.24f * W), R (0.17f * H) };
    creditBounds = creditLabel.getBounds();

    keyHeading.setFont (Fonts::plain (8.5f * s));
    keyHeading.setBounds (R (0.058f * W), R (0.198f * H), R (0.40f * W), R (0.018f * H));

    keyLabel.setFont (Fonts::plain (9.0f * s));
    keyLabel.setBounds (R (0.52f * W), R (0.198f * H), R (0.42f * W), R (0.018f * H));

    const auto left = R (0.058f * W);
    const auto right = R (0.948f * W);
    const auto gap = juce::jmax (2, R (0.006f * W));
    const auto buttonWidth = (right - 11 * gap - left) / 12;
    const auto top = R (0.222f * H);
    const auto buttonHeight = R (0.292f * H) - top;

    for (int i = 0; i < keyButtons.size(); ++i)
    {
        keyButtons[i]->setBounds (left + i * (buttonWidth + gap), top, buttonWidth, buttonHeight);
        keyButtons[i]->setLookAndFeel (&customLookAndFeel);
    }

    clearButton.setBounds (R (0.845f * W), R (0.30f * H), R (0.10f * W), R (0.015f * H));

    frequencyHeading.setFont (Fonts::plain (8.5f * s));
    frequencyHeading.setBounds (R (0.06f * W), R (0.30f * H), R (0.40f * W), R (0.016f * H));

    frequencyInput.setBounds (R (0.06f * W), R (0.317f * H), R (0.486f * W) - R (0.06f * W), R (0.403f * H) - R (0.317f * H));

    // The text already in the box takes the new size too: left at its old height it
    // looks lost in a larger box, and the box scrolls it half out of sight.
    frequencyInput.applyFontToAllText (Fonts::plain (24.0f * s));

    hintLabel.setFont (Fonts::plain (9.0f * s));
    hintLabel.setBounds (R (0.06f * W), R (0.407f * H), R (0.55f * W), R (0.016f * H));

    resultPanelBounds = { R (0.06f * W), R (0.423f * H), R (0.939f * W) - R (0.06f * W), R (0.563f * H) - R (0.423f * H) };

    analysisHeading.setFont (Fonts::plain (8.5f * s));
    analysisHeading.setBounds (R (0.06f * W), R (0.568f * H), R (0.5f * W), R (0.018f * H));

    const auto cardTop = R (0.585f * H);
    const auto cardHeight = R (0.773f * H) - cardTop;
    snapCard.setBounds (R (0.06f * W), cardTop, R (0.34f * W) - R (0.06f * W), cardHeight);
    cutCard.setBounds (R (0.347f * W), cardTop, R (0.651f * W) - R (0.347f * W), cardHeight);
    vocalCard.setBounds (R (0.661f * W), cardTop, R (0.948f * W) - R (0.661f * W), cardHeight);

    const auto stripHeight = (cardHeight * 32) / 100;
    const auto sideInset = R (10.0f * s);
    const auto bottomInset = R (8.0f * s);

    const auto placeStrip = [&] (SpectrumDisplay& display, const QuickCard& card)
    {
        const auto c = card.getBounds();
        display.setBounds (c.getX() + sideInset, c.getY() + cardHeight - bottomInset - stripHeight,
                           c.getWidth() - 2 * sideInset, stripHeight);
    };

    placeStrip (snapSpectrum, snapCard);
    placeStrip (cutSpectrum, cutCard);
    placeStrip (vocalSpectrum, vocalCard);

    chartButton.setBounds (R (0.06f * W), R (0.779f * H), R (0.948f * W) - R (0.06f * W), R (0.841f * H) - R (0.779f * H));
    listenButton.setBounds (R (0.785f * W), R (0.33f * H), R (0.939f * W) - R (0.785f * W), R (0.39f * H) - R (0.33f * H));

    factButton.setBounds (R (0.253f * W), R (0.856f * H), R (0.485f * W) - R (0.253f * W), R (0.92f * H) - R (0.856f * H));
    donateButton.setBounds (R (0.514f * W), R (0.856f * H), R (0.746f * W) - R (0.514f * W), R (0.92f * H) - R (0.856f * H));

    const auto rowWidth = R (0.10f * W);
    const auto rowTop = R (0.93f * H);
    const auto rowHeight = R (0.028f * H);

    for (int i = 0; i < numReferenceRows; ++i)
    {
        const auto centre = R (((float) i * 0.16f + 0.1f) * W);
        referenceRowBounds[(size_t) i] = { centre - rowWidth / 2, rowTop, rowWidth, rowHeight };
    }

    for (auto* card : { &snapCard, &cutCard, &vocalCard })
    {
        card->uiScale = s;
        card->repaint();
    }

    skinCache = {};
}

//==============================================================================
void TonalithAudioProcessorEditor::analyseFrequency()
{
    const auto f = parseFrequencyText (frequencyInput.getText());
    const auto key = selectedKey;

    // Infinities, NaN and values the note maths can't carry count as no frequency.
    if (! isAnalysableFrequency (f))
    {
        hasResult = false;
        snapCard.setPlaceholder (snapPlaceholder);
        cutCard.setPlaceholder (cutPlaceholder);
        vocalCard.setPlaceholder (vocalPlaceholder);
        repaint();
        return;
    }

    const auto n = nearestNoteNumber (f);
    const auto pitchClass = pitchClassOf (n);
    const auto fEq = noteFrequency (n);
    const auto airBand = n >= 144;

    const auto showVocalContext = [this, fEq]
    {
        const auto [bandTitle, tip] = getVocalContext (fEq);
        vocalCard.setContent ("Vocal Context", bandTitle, {}, tip);
    };

    if (! isKey (key))
    {
        hasResult = true;
        resultNoteName = noteWithOctave (pitchClassNames[(size_t) pitchClass], n);
        resultFrequency = formatFrequency (fEq);
        resultInKey = false;
        resultDegree = {};
        resultKeyText = "Select a key for in/out-of-key result";
        resultCents = {};
        resultAirBand = airBand;

        showVocalContext();
        snapCard.setPlaceholder (snapPlaceholder);
        cutCard.setPlaceholder (cutPlaceholder);
        repaint();
        return;
    }

    const auto cents = centsBetween (f, n);
    const auto inKey = isInKey (pitchClass, key);
    const auto spelling = spellNote (pitchClass, key);
    const auto noteName = noteWithOctave (spelling.name, n);
    const auto keyName = juce::String (majorKeyNames[(size_t) key]);

    hasResult = true;
    resultNoteName = noteName;
    resultFrequency = formatFrequency (fEq);
    resultInKey = inKey;
    resultAirBand = airBand;
    resultDegree = spelling.degree;
    resultKeyText = keyAndMinor (key);
    resultCents = cents == 0 ? juce::String ("dead on")
                             : (cents > 0 ? "+" : "") + juce::String (cents) + " cents";

    if (inKey)
    {
        snapCard.setContent ("In Key Snap", noteName, formatFrequency (fEq),
                             spelling.degree + " of " + keyName + "  -  safe to boost");

        const auto cut = findNearestNote (n, key, false);
        const auto fCut = noteFrequency (cut);
        cutCard.setContent ("Nearest Cut Candidate", noteWithOctave (pitchClassNames[(size_t) pitchClassOf (cut)], cut),
                            formatFrequency (fCut),
                            "Out of key  -  " + juce::String (wholeHertzBetween (fEq, fCut)) + " Hz away");
    }
    else
    {
        const auto snap = findNearestNote (n, key, true);
        const auto fSnap = noteFrequency (snap);
        const auto snapSpelling = spellNote (pitchClassOf (snap), key);
        snapCard.setContent ("Nearest In-Key Snap", noteWithOctave (snapSpelling.name, snap), formatFrequency (fSnap),
                             snapSpelling.degree + " of " + keyName + "  -  "
                                 + juce::String (wholeHertzBetween (fEq, fSnap)) + " Hz away");

        cutCard.setContent ("Cut Candidate", noteName, formatFrequency (fEq), "Out of key  -  try narrow Q cut here");
    }

    showVocalContext();
    repaint();
}

//==============================================================================
void TonalithAudioProcessorEditor::selectKey (int key)
{
    if (! isKey (key))
        return;

    selectedKey = key;
    audioProcessor.setSelectedKey (key);

    for (int i = 0; i < keyButtons.size(); ++i)
        keyButtons[i]->setToggleState (i == key, juce::dontSendNotification);

    clearButton.setVisible (true);
    keyLabel.setText (keyLine (key), juce::dontSendNotification);
    hintLabel.setText (getKeyHint(), juce::dontSendNotification);

    if (chartWindow != nullptr)
        chartWindow->setKey (key);

    analyseFrequency();
    repaint();
}

void TonalithAudioProcessorEditor::clearKey()
{
    selectedKey = -1;
    audioProcessor.setSelectedKey (-1);

    for (auto* button : keyButtons)
        button->setToggleState (false, juce::dontSendNotification);

    clearButton.setVisible (false);
    keyLabel.setText ({}, juce::dontSendNotification);
    hintLabel.setText (noKeyHint, juce::dontSendNotification);
    hasResult = false;

    snapCard.setPlaceholder (snapPlaceholder);
    cutCard.setPlaceholder (cutPlaceholder);
    vocalCard.setPlaceholder (vocalPlaceholder);
    repaint();
}

void TonalithAudioProcessorEditor::onKeyButtonClicked (int key)    { selectKey (key); }
void TonalithAudioProcessorEditor::onClearClicked()                { clearKey(); }

juce::String TonalithAudioProcessorEditor::getKeyHint() const
{
    if (! isKey (selectedKey))
        return noKeyHint;

    return "Key of " + juce::String (majorKeyNames[(size_t) selectedKey]) + " selected. Type a frequency.";
}

//==============================================================================
void TonalithAudioProcessorEditor::textEditorTextChanged (juce::TextEditor&)
{
    audioProcessor.setLastFreqInput (frequencyInput.getText());
    analysisCountdown = debounceTicks;
}

void TonalithAudioProcessorEditor::timerCallback()
{
    animationPhase += phaseStep;

    if (animationPhase > phaseLimit)
        animationPhase = 0.0f;

    repaintAnimatedAreas();

    if (analysisCountdown > 0)
    {
        --analysisCountdown;

        if (analysisCountdown == 0)
            analyseFrequency();
    }

    std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};

    if (audioProcessor.takeSpectrumFrame (frame))
        for (auto* display : { &snapSpectrum, &cutSpectrum, &vocalSpectrum })
            display->setData (frame.data(), (int) frame.size());

    if (! audioProcessor.listening.load())
        return;

    if (audioProcessor.pitchBlockReady.exchange (false))
        audioProcessor.detectPitch();

    const auto detected = audioProcessor.detectedFrequency.load();
    const auto confidence = audioProcessor.pitchConfidence.load();

    if (detected > 0.0 && confidence > 0.0f)
    {
        const auto detectedText = juce::String (detected, 1);
        const auto typed = parseFrequencyText (frequencyInput.getText());

        // Text that gives no usable frequency (inf and nan included) is replaced like an empty box.
        if (! isAnalysableFrequency (typed) || std::abs (detected - typed) > juce::jmax (0.01 * typed, 0.5))
        {
            frequencyInput.setText (detectedText, false);
            analyseFrequency();
        }

        hintLabel.setText ("Listening - detected " + detectedText + " Hz", juce::dontSendNotification);
    }
    else
    {
        hintLabel.setText (listeningPrompt, juce::dontSendNotification);
    }
}

void TonalithAudioProcessorEditor::onListenClicked()
{
    const auto nowListening = ! audioProcessor.listening.load();
    audioProcessor.listening.exchange (nowListening);
    listenButton.setToggleState (nowListening, juce::dontSendNotification);

    if (! nowListening)
        hintLabel.setText (getKeyHint(), juce::dontSendNotification);
}

juce::Rectangle<int> TonalithAudioProcessorEditor::getKeyGlowArea() const
{
    if (! juce::isPositiveAndBelow (selectedKey, keyButtons.size()))
        return {};

    // The glow reaches 15 pixels out; one more covers its anti-aliased edge.
    return keyButtons[selectedKey]->getBounds().expanded (16);
}

void TonalithAudioProcessorEditor::repaintAnimatedAreas()
{
    // Over the drawn background everything moves. Over the skin only the key glow
    // pulses and the reference numbers follow the mouse; every other change repaints
    // its own area when it happens.
    if (! backgroundImage.isValid())
    {
        repaint();
        return;
    }

    const auto glow = getKeyGlowArea();

    if (! glow.isEmpty())
        repaint (glow);

    auto rows = referenceRowBounds[0];

    for (const auto& row : referenceRowBounds)
        rows = rows.getUnion (row);

    if (! rows.isEmpty())
        repaint (rows);
}

//==============================================================================
void TonalithAudioProcessorEditor::mouseMove (const juce::MouseEvent& event)
{
    const auto point = event.getPosition();
    auto hit = logoBounds.contains (point) || creditBounds.contains (point);

    for (const auto& row : referenceRowBounds)
        hit = hit || row.contains (point);

    setMouseCursor (hit ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void TonalithAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    const auto point = event.getPosition();

    if (logoBounds.contains (point) || creditBounds.contains (point))
    {
        openWebPage (tonalith::websiteUrl);
        return;
    }

    for (int row = 0; row < numReferenceRows; ++row)
    {
        if (referenceRowBounds[(size_t) row].contains (point))
        {
            showReferenceToneCard (row);
            return;
        }
    }
}

void TonalithAudioProcessorEditor::onDonateClicked()
{
    openWebPage (juce::String (tonalith::websiteBase) + "/donate/");
}

void TonalithAudioProcessorEditor::onFactButtonClicked()    { showRandomFact(); }
void TonalithAudioProcessorEditor::onShowChartClicked()     { openChartWindow(); }

void TonalithAudioProcessorEditor::openChartWindow()
{
    if (chartWindow != nullptr)
    {
        chartWindow->setKey (selectedKey);
        chartWindow->setVisible (true);
        chartWindow->toFront (true);
        return;
    }

    chartWindow = std::make_unique<ChartWindow> (selectedKey);
}

//==============================================================================
void TonalithAudioProcessorEditor::showRandomFact()
{
    // One generator per thread, seeded randomly on first use, shared by every editor on it.
    thread_local juce::Random random;

    const auto& facts = getTriviaFacts();

    if (facts.empty())
        return;

    const auto index = pickFactIndex (lastFactIndex, random);
    lastFactIndex = index;

    const auto& fact = facts[(size_t) index];
    auto card = std::make_unique<FactCard> (juce::String::fromUTF8 (fact.first), juce::String::fromUTF8 (fact.second));
    card->setSize (440, 280);
    launchCard (std::move (card), factButton.getBounds());
}

void TonalithAudioProcessorEditor::showReferenceToneCard (int row)
{
    const auto& tones = getReferenceTones();

    if (! juce::isPositiveAndBelow (row, (int) tones.size()) || row >= numReferenceRows)
        return;

    const auto& tone = tones[(size_t) row];
    auto card = std::make_unique<FactCard> (tone.first + " Hz", tone.second);
    card->setSize (370, 200);
    launchCard (std::move (card), referenceRowBounds[(size_t) row]);
}

void TonalithAudioProcessorEditor::launchCard (std::unique_ptr<juce::Component> card, juce::Rectangle<int> pointAt)
{
    juce::CallOutBox::launchAsynchronously (std::move (card), pointAt, this);
}

void TonalithAudioProcessorEditor::dropBackgroundImage()
{
    backgroundImage = {};
    skinCache = {};
    repaint();
}

//==============================================================================
void TonalithAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
    {
        // The panel never meets the key glow or the reference numbers, so drawing it
        // with the skin, before them, gives the same picture.
        const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
        paintSkin (g, pixelScale);

        if (hasResult)
            drawCachedPanel (g, pixelScale);

        paintKeyGlow (g);
        paintReferenceNumbers (g);
        return;
    }

    paintDrawnBackground (g);
    paintKeyGlow (g);
    paintReferenceNumbers (g);

    if (hasResult)
        paintResultPanel (g);
}

namespace
{
    /** Draws an image of device pixels over an area given in logical pixels. */
    void drawDevicePixels (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        if (image.getWidth() == area.getWidth() && image.getHeight() == area.getHeight())
            g.drawImageAt (image, area.getX(), area.getY());
        else
            g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    /** A transparent image of an area's device pixels. Transparent rather than opaque:
        the skin's edge pixels are not quite fully covered, and must blend with what lies
        beneath them in the window exactly as if drawn there.
    */
    juce::Image makeDeviceImage (juce::Rectangle<int> area, float pixelScale)
    {
        return juce::Image (juce::Image::ARGB,
                            juce::jmax (1, juce::roundToInt ((float) area.getWidth() * pixelScale)),
                            juce::jmax (1, juce::roundToInt ((float) area.getHeight() * pixelScale)),
                            true, juce::SoftwareImageType());
    }
}

void TonalithAudioProcessorEditor::paintSkin (juce::Graphics& g, float pixelScale)
{
    const auto bounds = getLocalBounds();
    const auto cacheWidth = juce::jmax (1, juce::roundToInt ((float) getWidth() * pixelScale));
    const auto cacheHeight = juce::jmax (1, juce::roundToInt ((float) getHeight() * pixelScale));

    if (skinCache.isNull() || skinCacheScale != pixelScale
        || skinCache.getWidth() != cacheWidth || skinCache.getHeight() != cacheHeight)
    {
        skinCache = makeDeviceImage (bounds, pixelScale);
        skinCacheScale = pixelScale;
        panelCache = {};

        juce::Graphics cacheGraphics (skinCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale ((float) cacheWidth / (float) getWidth(),
                                                                  (float) cacheHeight / (float) getHeight()));
        cacheGraphics.drawImage (backgroundImage, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
        cacheGraphics.setColour (juce::Colour (0x2205030e));
        cacheGraphics.fillRect (bounds);
    }

    drawDevicePixels (g, skinCache, bounds);
}

bool TonalithAudioProcessorEditor::PanelState::operator== (const PanelState& other) const
{
    return noteName == other.noteName && frequency == other.frequency && degree == other.degree
        && keyText == other.keyText && cents == other.cents && inKey == other.inKey
        && airBand == other.airBand && hasKey == other.hasKey && area == other.area
        && scale == other.scale && pixelScale == other.pixelScale;
}

TonalithAudioProcessorEditor::PanelState TonalithAudioProcessorEditor::getPanelState (float pixelScale) const
{
    return { resultNoteName, resultFrequency, resultDegree, resultKeyText, resultCents,
             resultInKey, resultAirBand, isKey (selectedKey), resultPanelBounds, uiScale, pixelScale };
}

juce::Rectangle<int> TonalithAudioProcessorEditor::getPanelHaloArea() const
{
    return resultPanelBounds.toFloat().expanded (22.0f * uiScale).getSmallestIntegerContainer()
               .getIntersection (getLocalBounds());
}

void TonalithAudioProcessorEditor::drawCachedPanel (juce::Graphics& g, float pixelScale)
{
    const auto area = getPanelHaloArea();

    if (area.isEmpty())
        return;

    const auto state = getPanelState (pixelScale);

    if (panelCache.isNull() || ! (panelCacheState == state))
    {
        // The panel over a copy of the skin beneath it, so drawing the patch back
        // replaces that part of the skin.
        panelCache = makeDeviceImage (area, pixelScale);
        panelCacheState = state;

        juce::Graphics panelGraphics (panelCache);
        const auto sx = (float) panelCache.getWidth() / (float) area.getWidth();
        const auto sy = (float) panelCache.getHeight() / (float) area.getHeight();
        panelGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                                        .scaled (sx, sy));
        drawDevicePixels (panelGraphics, skinCache, getLocalBounds());
        paintResultPanel (panelGraphics);
    }

    drawDevicePixels (g, panelCache, area);
}

void TonalithAudioProcessorEditor::paintDrawnBackground (juce::Graphics& g)
{
    drawBackgroundScene (g, getWidth(), getHeight(), uiScale, animationPhase);

    // The logo as a faint watermark below the buttons, where there is room for it.
    const auto W = (float) getWidth();
    const auto height = getHeight();
    const auto T = [] (float value) { return (int) value; };
    const auto top = factButton.getBottom();
    const auto free = height - top;

    if (free > 80 && logoImage.isValid())
    {
        const auto iw = (float) logoImage.getWidth();
        const auto ih = (float) logoImage.getHeight();
        auto lw = juce::jmin (0.7f * W, 1.6f * (float) free);
        auto lh = ih * lw / iw;

        if (lh > 0.9f * (float) free)
        {
            lh = 0.9f * (float) free;
            lw = iw * lh / ih;
        }

        const auto x = (W - lw) * 0.5f;
        const auto y = (float) top + ((float) free - lh) * 0.5f;

        g.setOpacity (0.06f);
        g.drawImageWithin (logoImage, T (x), T (y), T (lw), T (lh), juce::RectanglePlacement::centred);
        g.setOpacity (1.0f);
    }
}

void TonalithAudioProcessorEditor::paintKeyGlow (juce::Graphics& g)
{
    if (! juce::isPositiveAndBelow (selectedKey, keyButtons.size()))
        return;

    const auto b = keyButtons[selectedKey]->getBounds().toFloat();
    const auto k = 0.5f + 0.5f * std::sin (1.4f * animationPhase);
    const auto d = 8.0f + 7.0f * k;
    const juce::Rectangle<float> glow (b.getX() - d, b.getY() - d,
                                       juce::jmax (b.getWidth() + 2.0f * d, 0.0f),
                                       juce::jmax (b.getHeight() + 2.0f * d, 0.0f));

    g.setGradientFill (juce::ColourGradient (gold.withAlpha (0.4f + 0.22f * k), glow.getCentreX(), glow.getCentreY(),
                                             transparent, glow.getCentreX(), glow.getY(), true));
    g.fillRoundedRectangle (glow, 10.0f);
}

void TonalithAudioProcessorEditor::paintReferenceNumbers (juce::Graphics& g)
{
    const auto& tones = getReferenceTones();
    const auto rows = juce::jmin ((int) tones.size(), numReferenceRows);
    const auto mouse = getMouseXYRelative();

    g.setFont (Fonts::bold (juce::jmax (9.5f * uiScale, 8.0f)));

    for (int i = 0; i < rows; ++i)
    {
        const auto& area = referenceRowBounds[(size_t) i];
        g.setColour (lightGold.withAlpha (area.contains (mouse) ? 0.85f : 0.3f));
        g.drawText (tones[(size_t) i].first, area.toFloat(), juce::Justification::centred, false);
    }
}

void TonalithAudioProcessorEditor::paintResultPanel (juce::Graphics& g)
{
    const auto s = uiScale;
    const auto R = [] (float value) { return roundHalfAway (value); };
    const auto P = resultPanelBounds;
    const auto panel = P.toFloat();

    const auto halo = panel.expanded (22.0f * s);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x2ed4a017), halo.getCentreX(), halo.getCentreY(),
                                             transparent, halo.getCentreX(), halo.getY(), true));
    g.fillRect (halo);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xc6161334), panel.getX(), panel.getY(),
                                             juce::Colour (0xda070611), panel.getX(), panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 7.0f * s);

    g.setGradientFill (makeGoldGradient (panel, 0.7f));
    g.drawRoundedRectangle ({ panel.getX() + 0.5f, panel.getY() + 0.5f,
                              (float) juce::jmax (P.getWidth() - 1, 0), (float) juce::jmax (P.getHeight() - 1, 0) },
                            7.0f * s, 1.4f * s);

    const auto tx = P.getX() + R (12.0f * s);
    const auto ty = P.getY() + R (10.0f * s);
    const auto verdict = resultAirBand ? gold : (resultInKey ? inKeyGreen : outOfKeyRed);

    const auto noteFont = Fonts::plain (36.0f * s);
    const auto nw = (int) std::ceil (Fonts::stringWidth (noteFont, resultNoteName));
    g.setFont (noteFont);
    g.setColour (verdict);
    g.drawText (resultNoteName, juce::Rectangle<int> (tx, ty, nw + R (4.0f * s), R (38.0f * s)).toFloat(),
                juce::Justification::left, true);

    const auto fx = tx + nw + R (14.0f * s);
    g.setFont (Fonts::plain (18.0f * s));
    g.drawText (resultFrequency, juce::Rectangle<int> (fx, ty + R (8.0f * s), R (90.0f * s), R (24.0f * s)).toFloat(),
                juce::Justification::left, true);

    // Without a key there is no verdict to show: only the air band, which belongs to
    // the note, keeps its badge.
    const auto hasKey = isKey (selectedKey);
    const auto bx = fx + R (96.0f * s);

    if (hasKey || resultAirBand)
    {
        const auto badge = juce::Rectangle<int> (bx, ty + R (8.0f * s), R (88.0f * s), R (22.0f * s)).toFloat();
        const auto label = resultAirBand ? "AIR BAND" : (resultInKey ? "IN KEY" : "OUT OF KEY");

        g.setColour (verdict.withAlpha (0.12f));
        g.fillRoundedRectangle (badge, 3.0f * s);
        g.setColour (verdict.withAlpha (0.5f));
        g.drawRoundedRectangle (badge, 3.0f * s, 1.0f);

        g.setFont (Fonts::plain (9.5f * s));
        g.setColour (verdict);
        g.drawText (label, badge, juce::Justification::centred, true);
    }

    g.setFont (Fonts::plain (10.5f * s));
    g.setColour (greyText);

    if (resultCents.isNotEmpty())
        g.drawText (resultCents, juce::Rectangle<int> (bx + R (88.0f * s) + R (6.0f * s), ty + R (10.0f * s),
                                                       R (80.0f * s), R (16.0f * s)).toFloat(),
                    juce::Justification::left, true);

    const auto secondLine = ! hasKey    ? resultKeyText
                          : resultInKey ? resultDegree + " of " + resultKeyText + "   -   safe to boost"
                                        : "Out of key in " + resultKeyText + "   -   cut candidate";

    g.drawText (secondLine, juce::Rectangle<int> (tx, ty + R (44.0f * s), P.getWidth() - R (24.0f * s), R (14.0f * s)).toFloat(),
                juce::Justification::left, true);
}

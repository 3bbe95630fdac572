/*
 * Ties the window's rooms to the processor. Key clicks, Clear, typing, LISTEN and the footer
 * buttons arrive through callbacks and the text listener. Each of these updates the processor, the
 * key lights and the hint line, then the analysis shown in the result panel and card strip. The
 * ticker calls timerCallback every 33 ms to advance the glow, notice a state the host loaded
 * through the processor's restore count, keep pixels again once a resize settles, analyse after
 * typing pauses, and bring over spectrum frames and, while listening, detected pitches.
 * showSavedState rebuilds the window from the processor, both at construction and after a load.
 */
#include "editor/PluginEditor.h"

#include "editor/DevicePixelCache.h"
#include "editor/FactCard.h"
#include "editor/Fonts.h"
#include "editor/Palette.h"
#include "model/FrequencyAnalysis.h"
#include "processor/PluginProcessor.h"
#include "processor/StateBlock.h"

#include "BinaryData.h"
#include "TonalithConfig.h"

#include <cmath>

namespace
{
    constexpr float phaseStep = 0.03f;
    // The phase restarts at zero once a step would pass phaseLimit; at 0.03 per tick that happens
    // after about 209,439 ticks.
    constexpr float phaseLimit = 6283.1855f;

    const char* const noKeyHint = "Select your key above, then type a frequency here.";
    const char* const listeningPrompt = "Listening - play or sing a clear note...";

    juce::Image loadSkin()
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource ("skin_png", size);
        // Without the resource the background gets a null image.
        return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
    }
}

//==============================================================================
std::function<void (const juce::String&)> TonalithAudioProcessorEditor::openWebPage = [] (const juce::String& address)
{
    // The default opener; tests swap it out, so every page goes through openWebPage.
    juce::URL (address).launchInDefaultBrowser();
};

//==============================================================================
TonalithAudioProcessorEditor::TonalithAudioProcessorEditor (TonalithAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      background (loadSkin(), juce::ImageCache::getFromMemory (BinaryData::logoNEW00_png, BinaryData::logoNEW00_pngSize))
{
    setLookAndFeel (&customLookAndFeel);

    creditLabel.setText ("Designed by Corvane", juce::dontSendNotification);
    creditLabel.setColour (juce::Label::textColourId, Palette::gold());
    creditLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (creditLabel);
    creditLabel.setInterceptsMouseClicks (false, false);

    addChildComponent (resultPanel);

    keySelector.onKeyButtonClicked = [this] (int key) { selectKey (key); };
    keySelector.onClearClicked = [this] { clearKey(); };
    addAndMakeVisible (keySelector);

    // No frequency needs more; a text of many thousand characters makes the box crawl.
    frequencyEntry.frequencyInput.setInputRestrictions (StateBlock::maxFreqInputLength);
    frequencyEntry.frequencyInput.addListener (this);
    // The flag may already be set when this editor opens, so the button starts in step with it.
    frequencyEntry.listenButton.setToggleState (audioProcessor.listening.load(), juce::dontSendNotification);
    frequencyEntry.listenButton.onClick = [this] { onListenClicked(); };
    addAndMakeVisible (frequencyEntry);

    addAndMakeVisible (cardStrip);

    footer.onShowChartClicked = [this] { openChartWindow(); };
    footer.onFactButtonClicked = [this] { showRandomFact(); };
    footer.onDonateClicked = [] { openWebPage (juce::String (tonalith::websiteBase) + "/donate/"); };
    footer.onReferenceRowClicked = [this] (int row) { showReferenceToneCard (row); };
    addAndMakeVisible (footer);

    // The key and the text are shown before the first layout. setSize below triggers resized,
    // which places them.
    showSavedState();

    keepPixels (true);

    setSize (EditorLayout::baseWidth, EditorLayout::baseHeight);
    setConstrainer (&sizeRules);
    setResizable (true, true);

    // Started last, so no tick arrives before every room is set up.
    ticker.start();
}

TonalithAudioProcessorEditor::~TonalithAudioProcessorEditor()
{
    // The look-and-feel is detached before customLookAndFeel is destroyed with the editor's
    // members.
    setLookAndFeel (nullptr);
    chartWindow.reset();
}

void TonalithAudioProcessorEditor::keepPixels (bool keep)
{
    // These children change only when they repaint themselves, while the window repaints
    // around them: each keeps its pixels until then. While the window is being resized
    // they change on every frame, and drawing them straight is cheaper.
    const auto keepOrDraw = [keep] (juce::Component& child)
    {
        // The component takes over the released cache, and passing nullptr drops the cache it
        // holds.
        child.setCachedComponentImage (keep ? std::make_unique<DevicePixelCache> (child).release() : nullptr);
    };

    for (auto* button : keySelector.keyButtons)
        keepOrDraw (*button);

    for (auto* child : std::initializer_list<juce::Component*> { &keySelector.clearButton, &frequencyEntry.listenButton,
                                                                 &cardStrip.snapCard, &cardStrip.cutCard, &cardStrip.vocalCard,
                                                                 &footer.chartButton, &footer.factButton, &footer.donateButton })
        keepOrDraw (*child);

    resultPanel.setKeepingPixels (keep);
}

void TonalithAudioProcessorEditor::showSavedState()
{
    // Recorded so that timerCallback reloads only when a later restore changes the count.
    restoresSeen = audioProcessor.getRestoreCount();

    // A key outside 0..11 would index past every key table, so it counts as no key.
    const auto storedKey = audioProcessor.selectedKey.load();
    selectedKey = isMajorKey (storedKey) ? storedKey : -1;
    keySelector.showKey (selectedKey);
    frequencyEntry.hintLabel.setText (getKeyHint(), juce::dontSendNotification);

    if (chartWindow != nullptr && isMajorKey (selectedKey))
        chartWindow->setKey (selectedKey);

    // Restored without a change notification: the text is the processor's already.
    frequencyEntry.showRestoredText (audioProcessor.lastFreqInput.get());
    // Any pending debounced analysis is cancelled, because the restored text is analysed at once
    // below.
    analysisCountdown = 0;

    if (frequencyEntry.frequencyInput.getText().isNotEmpty())
    {
        analyseFrequency();
    }
    else
    {
        resultPanel.hide();
        cardStrip.clear();
    }
}

//==============================================================================
void TonalithAudioProcessorEditor::resized()
{
    layout = EditorLayout::forSize (getWidth(), getHeight());
    background.windowResized();

    // Kept pixels are dropped for the resize; timerCallback keeps them again when
    // background.settle() reports true.
    if (background.isResizing())
        keepPixels (false);

    creditLabel.setFont (Fonts::plain (layout.headingFontHeight()));
    creditLabel.setBounds (layout.creditBounds);

    resultPanel.applyLayout (layout);
    keySelector.applyLayout (layout);
    frequencyEntry.applyLayout (layout);
    cardStrip.applyLayout (layout);
    footer.applyLayout (layout);
}

//==============================================================================
void TonalithAudioProcessorEditor::analyseFrequency()
{
    const auto analysis = FrequencyAnalysis::analyse (frequencyEntry.frequencyInput.getText(), selectedKey);

    if (analysis.result.has_value())
        resultPanel.show (*analysis.result);
    else
        resultPanel.hide();

    cardStrip.show (analysis);
}

void TonalithAudioProcessorEditor::selectKey (int key)
{
    if (! isMajorKey (key))
        return;

    selectedKey = key;
    audioProcessor.setSelectedKey (key);
    keySelector.showKey (key);
    frequencyEntry.hintLabel.setText (getKeyHint(), juce::dontSendNotification);

    if (chartWindow != nullptr)
        chartWindow->setKey (key);

    analyseFrequency();
}

void TonalithAudioProcessorEditor::clearKey()
{
    selectedKey = -1;
    audioProcessor.setSelectedKey (-1);
    keySelector.showKey (-1);
    frequencyEntry.hintLabel.setText (noKeyHint, juce::dontSendNotification);
    resultPanel.hide();
    // The cards are reset with an empty analysis instead of analysing the box text.
    cardStrip.show (FrequencyAnalysis::withoutResult());
}

juce::String TonalithAudioProcessorEditor::getKeyHint() const
{
    if (! isMajorKey (selectedKey))
        return noKeyHint;

    return "Key of " + juce::String (majorKeyNames[(size_t) selectedKey]) + " selected. Type a frequency.";
}

//==============================================================================
void TonalithAudioProcessorEditor::textEditorTextChanged (juce::TextEditor&)
{
    audioProcessor.setLastFreqInput (frequencyEntry.frequencyInput.getText());
    // Each change restarts the countdown at 4 ticks, so analysis runs about 132 ms after the last
    // keystroke. Text that is set without notification, as showDetectedPitch and showRestoredText
    // do, reaches neither this nor the listening check.
    analysisCountdown = debounceTicks;

    // Typing takes the box over: the detected pitch must not write into what is typed.
    if (audioProcessor.listening.load())
        setListening (false);
}

void TonalithAudioProcessorEditor::timerCallback()
{
    // A loaded state is checked every tick, so a host load shows within 33 ms.
    setAnimationPhase (animationPhase + phaseStep > phaseLimit ? 0.0f : animationPhase + phaseStep);

    // A host loaded a state: show it as a new editor would.
    if (audioProcessor.getRestoreCount() != restoresSeen)
        showSavedState();

    if (background.settle())
    {
        // Once the resize has settled, the children keep their pixels again, and the whole window
        // is repainted at its final size.
        keepPixels (true);
        repaint();
    }

    if (analysisCountdown > 0)
    {
        --analysisCountdown;

        // Only the tick that brings the count from 1 to 0 analyses.
        if (analysisCountdown == 0)
            analyseFrequency();
    }

    std::array<float, TonalithAudioProcessor::numSpectrumLevels> frame {};

    // The frame is passed on only when the processor hands one over; otherwise the strips keep
    // their last spectrum.
    if (audioProcessor.takeSpectrumFrame (frame))
        cardStrip.showSpectrum (frame.data(), (int) frame.size());

    if (audioProcessor.listening.load())
        showDetectedPitch();
}

void TonalithAudioProcessorEditor::setAnimationPhase (float phase)
{
    animationPhase = phase;
    keySelector.setGlowPhase (phase);

    // Over the skin only the key glow moves; the drawn background moves everywhere.
    if (! background.hasSkin())
        repaint();
}

void TonalithAudioProcessorEditor::showDetectedPitch()
{
    // The tracker hears of each new block exactly once, and of every tick without one.
    if (audioProcessor.pitchBlockReady.exchange (false))
    {
        audioProcessor.detectPitch();
        pitchTracker.addDetection (audioProcessor.detectedFrequency.load(), audioProcessor.pitchConfidence.load());
    }
    else
    {
        pitchTracker.addTickWithoutBlock();
    }

    const auto shown = pitchTracker.getFrequency();
    auto& box = frequencyEntry.frequencyInput;

    if (! shown.has_value())
    {
        // Until the tracker settles on a pitch, the box is left alone and the hint prompts for a
        // note.
        frequencyEntry.hintLabel.setText (listeningPrompt, juce::dontSendNotification);
        return;
    }

    // The box follows the sung pitch to its one decimal, so the panel's note and cents
    // are the voice's; text that gives no usable frequency is replaced like an empty box.
    // A box the user is working in keeps its text and selection; the hint names the pitch.
    const auto text = fixedText (*shown, 1);
    const auto typed = parseFrequencyText (box.getText());

    // For example, a detected 440.04 gives "440.0". A box reading "440" differs by 0 and is kept,
    // while "441" differs by 1 and is replaced. A box with focus is never overwritten.
    if (! box.hasKeyboardFocus (false)
        && (! isAnalysableFrequency (typed) || std::abs (typed - text.getDoubleValue()) >= 0.05))
    {
        box.setText (text, false);
        analyseFrequency();
    }

    frequencyEntry.hintLabel.setText ("Listening - detected " + text + " Hz", juce::dontSendNotification);
}

void TonalithAudioProcessorEditor::onListenClicked()
{
    setListening (! audioProcessor.listening.load());
}

void TonalithAudioProcessorEditor::setListening (bool shouldListen)
{
    // Stores the new value; the previous one is not needed.
    audioProcessor.listening.exchange (shouldListen);

    // The tracker starts fresh each time listening begins, so a pitch from an earlier session is
    // not shown.
    if (shouldListen)
        pitchTracker.reset();

    frequencyEntry.listenButton.setToggleState (shouldListen, juce::dontSendNotification);

    if (! shouldListen)
        frequencyEntry.hintLabel.setText (getKeyHint(), juce::dontSendNotification);
}

//==============================================================================
void TonalithAudioProcessorEditor::mouseMove (const juce::MouseEvent& event)
{
    const auto point = event.getPosition();
    // The logo and the credit line act as one link, so the cursor matches what mouseDown opens.
    const auto hit = layout.logoBounds.contains (point) || layout.creditBounds.contains (point);
    setMouseCursor (hit ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
}

void TonalithAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    const auto point = event.getPosition();

    if (layout.logoBounds.contains (point) || layout.creditBounds.contains (point))
        openWebPage (tonalith::websiteUrl);
}

void TonalithAudioProcessorEditor::openChartWindow()
{
    if (chartWindow != nullptr)
    {
        // An existing window is reused, with its key updated to the current selection, possibly
        // -1.
        chartWindow->setKey (selectedKey);
        chartWindow->showAgain();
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

    // The previous index goes in, and the new one is stored for the next click.
    const auto index = pickFactIndex (lastFactIndex, random);
    lastFactIndex = index;

    const auto& fact = facts[(size_t) index];
    auto card = std::make_unique<FactCard> (juce::String::fromUTF8 (fact.first), juce::String::fromUTF8 (fact.second));
    card->setSize (440, 280);
    launchCard (std::move (card), layout.factButton);
}

void TonalithAudioProcessorEditor::showReferenceToneCard (int row)
{
    const auto& tones = getReferenceTones();

    // The row must fall within both the tones list and the layout's row rectangles. For example,
    // with six rows, 6 and -1 are both rejected.
    if (! juce::isPositiveAndBelow (row, juce::jmin ((int) tones.size(), EditorLayout::numReferenceRows)))
        return;

    const auto& tone = tones[(size_t) row];
    auto card = std::make_unique<FactCard> (tone.first + " Hz", tone.second);
    card->setSize (370, 200);
    launchCard (std::move (card), layout.referenceRowBounds[(size_t) row]);
}

void TonalithAudioProcessorEditor::launchCard (std::unique_ptr<juce::Component> card, juce::Rectangle<int> pointAt)
{
    // The call-out box takes ownership of the card and opens over this editor, pointing at the
    // given rectangle.
    juce::CallOutBox::launchAsynchronously (std::move (card), pointAt, this);
}

void TonalithAudioProcessorEditor::dropBackgroundImage()
{
    background.dropSkin();
    // The whole window is repainted, because the skin covered all of it.
    repaint();
}

//==============================================================================
void TonalithAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The background draws the skin or its own animated backdrop at the current phase; the rooms
    // paint over it.
    background.draw (g, *this, layout, animationPhase);
}

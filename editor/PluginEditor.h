#pragma once

#include "editor/Background.h"
#include "editor/CardStrip.h"
#include "editor/ChartWindow.h"
#include "editor/DisplayFitConstrainer.h"
#include "editor/DisplayTicker.h"
#include "editor/EditorLayout.h"
#include "editor/Footer.h"
#include "editor/FrequencyEntry.h"
#include "editor/KeySelector.h"
#include "editor/QVRLookAndFeel.h"
#include "editor/ResultPanel.h"
#include "model/PitchTracker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class TonalithAudioProcessor;

//==============================================================================
/**
    The plug-in's window: pick a key, type a frequency, read what it is.

    The window is composed of rooms, top to bottom: the key selector, the frequency
    entry, the result panel, the card strip and the footer, under a header with the
    logo and the credit line. The editor ties them to the processor and to each
    other: it runs the analysis and hands its result to the panel and the cards,
    keeps the processor's key and text in step with what the user does, and runs
    the 33 ms timer (on the display's refresh) that animates the glow, debounces
    typing and brings spectrum frames and detected pitches over from the processor.
    While listening, the pitch tracker decides which note is being sung and the box
    follows it, except while the user works in the box; typing into it ends listening.

    The processor keeps the key and the frequency text, so every new editor starts
    where the last one stopped.
*/
class TonalithAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                           public juce::TextEditor::Listener
{
public:
    //==============================================================================
    explicit TonalithAudioProcessorEditor (TonalithAudioProcessor& processorToEdit);
    ~TonalithAudioProcessorEditor() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor& editor) override;

    /** One tick of the 33 ms timer: the glow, the typing debounce, a loaded state, the
        spectrum frame and the detected pitch.
    */
    void timerCallback();

    /** No more ticks of their own; tests and pictures tick by hand. */
    void stopTimer()                                   { ticker.stop(); }

    //==============================================================================
    /** Analyses the box text against the selected key into the result panel and the cards. */
    void analyseFrequency();

    /** Selects major key 0..11 in the editor and the processor and analyses at once.
        Any other value is ignored.
    */
    void selectKey (int key);

    /** Goes back to no key; hides the result panel without analysing. */
    void clearKey();

    /** Opens the chart window, or brings the existing one back showing the current key. */
    void openChartWindow();

    /** Pops up a random trivia card, never the same one twice in a row. */
    void showRandomFact();

    /** Pops up the card of reference tone row (0..5) pointing at its number; other rows do nothing. */
    void showReferenceToneCard (int row);

    /** Forgets the skin, so the window paints its own background from then on. */
    void dropBackgroundImage();

    //==============================================================================
    /** Every web page the editor opens goes through this; tests replace it so that no
        browser starts. By default it opens the address in the default browser.
    */
    static std::function<void (const juce::String& address)> openWebPage;

    static constexpr int timerIntervalMs = 33;
    static constexpr int debounceTicks = 4;

    //==============================================================================
    // What the window shows and where, for the tests and the picture tools.

    int getSelectedKey() const noexcept                { return selectedKey; }
    int getAnalysisCountdown() const noexcept          { return analysisCountdown; }
    int getLastFactIndex() const noexcept              { return lastFactIndex; }
    ChartWindow* getChartWindow() const noexcept       { return chartWindow.get(); }
    const EditorLayout& getLayout() const noexcept     { return layout; }
    bool hasSkin() const noexcept                      { return background.hasSkin(); }

    /** Whether the children that change only when they repaint themselves keep their
        pixels between paints (the normal case) or are drawn straight (while resizing).
    */
    void keepPixels (bool keep);

    /** The phase of the animations; pictures set it to freeze them at one moment. */
    float getAnimationPhase() const noexcept           { return animationPhase; }
    void setAnimationPhase (float phase);

private:
    //==============================================================================
    // Declared before every child, so that it outlives them all.
    TonalithAudioProcessor& audioProcessor;
    QVRLookAndFeel customLookAndFeel;
    Background background;

public:
    //==============================================================================
    // The rooms, in drawing order, and the credit line of the header.
    juce::Label creditLabel;
    ResultPanel resultPanel { background };
    KeySelector keySelector;
    FrequencyEntry frequencyEntry;
    CardStrip cardStrip;
    Footer footer;

private:
    //==============================================================================
    void showSavedState();
    void onListenClicked();
    void setListening (bool shouldListen);
    void showDetectedPitch();
    juce::String getKeyHint() const;
    void launchCard (std::unique_ptr<juce::Component> card, juce::Rectangle<int> pointAt);

    //==============================================================================
    // From 585 x 560 to 2400 x 1600 at the ratio of the base size, and never larger than
    // the display the window is on.
    DisplayFitConstrainer sizeRules { *this, 585, 560, 2400, 1600,
                                      (double) EditorLayout::baseWidth / (double) EditorLayout::baseHeight };

    std::unique_ptr<ChartWindow> chartWindow;
    EditorLayout layout;
    PitchTracker pitchTracker;

    int selectedKey = -1;
    int restoresSeen = 0;
    int analysisCountdown = 0;
    int lastFactIndex = -1;
    float animationPhase = 0.0f;

    // Last, so that no tick reaches a half-destroyed editor.
    DisplayTicker ticker { *this, timerIntervalMs, [this] { timerCallback(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalithAudioProcessorEditor)
};

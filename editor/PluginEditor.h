#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ChartWindow.h"
#include "editor/QVRLookAndFeel.h"
#include "editor/QuickCard.h"
#include "editor/SpectrumDisplay.h"

#include <array>
#include <functional>
#include <memory>

class TonalithAudioProcessor;

//==============================================================================
/**
    The plug-in's window: key buttons, the frequency box and its analysis against
    the selected major key, the result panel and the three quick cards with their
    live spectra, the chart, trivia and reference-tone pop-ups and the links.

    The processor keeps the key and the frequency text, so every new editor starts
    where the last one stopped. A 33 ms timer animates the painting, runs the
    debounced analysis and moves spectrum frames and detected pitches from the
    processor into the window.

    The controls and result fields are public so that tests can drive the window
    through its real text box and buttons; nothing else in the system reaches in.
*/
class TonalithAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                           public juce::TextEditor::Listener,
                                           public juce::Timer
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
    void timerCallback() override;

    //==============================================================================
    /** Analyses the box text against the selected key into the result fields and cards. */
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

    static constexpr int baseWidth = 751;
    static constexpr int baseHeight = 720;
    static constexpr int timerIntervalMs = 33;
    static constexpr int debounceTicks = 4;
    static constexpr int numReferenceRows = 6;

    //==============================================================================
    TonalithAudioProcessor& audioProcessor;

    QVRLookAndFeel customLookAndFeel;

    juce::Label creditLabel;
    juce::TextButton factButton { "DID YOU KNOW?" };
    juce::TextButton donateButton { "DONATE" };
    juce::Label keyHeading;
    juce::OwnedArray<juce::TextButton> keyButtons;
    juce::TextButton clearButton { "Clear" };
    juce::Label keyLabel;
    juce::Label frequencyHeading;
    juce::TextEditor frequencyInput;
    juce::Label hintLabel;
    juce::Label analysisHeading;

    juce::String resultNoteName;
    juce::String resultFrequency;
    juce::String resultDegree;
    juce::String resultKeyText;
    juce::String resultCents;
    bool hasResult = false;
    bool resultInKey = false;
    bool resultAirBand = false;

    QuickCard snapCard { 0 };
    QuickCard cutCard { 1 };
    QuickCard vocalCard { 2 };

    juce::TextButton chartButton { "SHOW FULL CHART" };
    juce::TextButton listenButton { "LISTEN" };

    juce::Image logoImage;
    juce::Image backgroundImage;

    SpectrumDisplay snapSpectrum { 1 };
    SpectrumDisplay cutSpectrum { 2 };
    SpectrumDisplay vocalSpectrum { 0 };

    std::unique_ptr<ChartWindow> chartWindow;

    int selectedKey = -1;
    int analysisCountdown = 0;
    int lastFactIndex = -1;
    float animationPhase = 0.0f;

    juce::Rectangle<int> resultPanelBounds;
    juce::Rectangle<int> logoBounds;
    juce::Rectangle<int> creditBounds;
    std::array<juce::Rectangle<int>, numReferenceRows> referenceRowBounds;

    float uiScale = 1.0f;

private:
    //==============================================================================
    void createKeyButtons();

    void onKeyButtonClicked (int key);
    void onClearClicked();
    void onListenClicked();
    static void onDonateClicked();
    void onFactButtonClicked();
    void onShowChartClicked();

    juce::String getKeyHint() const;
    void launchCard (std::unique_ptr<juce::Component> card, juce::Rectangle<int> pointAt);

    void paintSkin (juce::Graphics& g, float pixelScale);
    void paintDrawnBackground (juce::Graphics& g);
    void paintKeyGlow (juce::Graphics& g);
    void paintReferenceNumbers (juce::Graphics& g);
    void paintResultPanel (juce::Graphics& g);

    juce::Rectangle<int> getKeyGlowArea() const;
    juce::Rectangle<int> getPanelHaloArea() const;
    void repaintAnimatedAreas();

    //==============================================================================
    // Over the skin, the window repaints 30 times a second although little changes,
    // so what stays the same is kept as device pixels: the skin stretched to the
    // window and tinted (rebuilt when the size or pixel scale changes), and the result
    // panel over its patch of skin (rebuilt when anything it shows changes).
    struct PanelState
    {
        juce::String noteName, frequency, degree, keyText, cents;
        bool inKey = false, airBand = false, hasKey = false;
        juce::Rectangle<int> area;
        float scale = 0.0f, pixelScale = 0.0f;

        bool operator== (const PanelState& other) const;
    };

    PanelState getPanelState (float pixelScale) const;
    void drawCachedPanel (juce::Graphics& g, float pixelScale);

    juce::Image skinCache;
    float skinCacheScale = 0.0f;
    juce::Image panelCache;
    PanelState panelCacheState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalithAudioProcessorEditor)
};

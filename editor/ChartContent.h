#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The frequency chart shown in the chart window: for one major key, its seven
    notes and its five out-of-key notes, each with its frequency in octaves 0 to 12;
    with no key, the same pair of sections for all twelve keys.

    The chart is laid out at a fixed logical width and drawn through one uniform
    scale, so it fills whatever width the window offers. The component sizes itself
    to the scaled chart, which lets the window's viewport scroll it.
*/
class ChartContent final : public juce::Component
{
public:
    //==============================================================================
    /** Logical chart width; also the divisor that turns an available width into a scale. */
    static constexpr int baseWidth = 1076;

    /** Logical heights of the chart of one key and of all keys. */
    static constexpr int singleKeyHeight = 434;
    static constexpr int allKeysHeight = 5004;

    /** Below this the chart would be unreadable, so it gets wider than the window instead. */
    static constexpr float minScale = 0.55f;

    //==============================================================================
    ChartContent();

    /** Shows one key (0..11), or all keys for any other value. Keeps the width and
        the scale; the height follows the new key.
    */
    void setKey (int newKeyIndex);

    /** Scales the chart to the visible width in pixels, never below minScale. */
    void setAvailableWidth (int width);

    /** The logical height of the chart being shown. */
    int getNaturalHeight() const;

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    void updateSize();
    int drawKeySection (juce::Graphics& g, int y, int key, bool cutCandidates);
    void drawOctaveHeader (juce::Graphics& g, int y);

    //==============================================================================
    int keyIndex = -1;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChartContent)
};

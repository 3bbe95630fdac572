#pragma once

#include "editor/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    One of the three small result cards under the editor's result panel: the in-key
    snap (green), the cut candidate (red) or the vocal context (gold).

    A card shows either a hint (placeholder mode) or the four texts the frequency
    analysis gives it (content mode), drawn at the editor's current scale. It has
    no children and ignores the mouse.
*/
class QuickCard final : public juce::Component
{
public:
    //==============================================================================
    explicit QuickCard (CardKind cardKind);
    ~QuickCard() override;

    //==============================================================================
    /** Shows only the hint: empties title, value and subtitle, then repaints. */
    void setPlaceholder (const juce::String& hint);

    /** Shows the four texts, then repaints. */
    void setContent (const juce::String& newTitle, const juce::String& newValue,
                     const juce::String& newSubtitle, const juce::String& newDetail);

    //==============================================================================
    CardKind getKind() const noexcept                   { return kind; }
    const juce::String& getTitleText() const noexcept    { return title; }
    const juce::String& getValueText() const noexcept    { return value; }
    const juce::String& getSubtitleText() const noexcept { return subtitle; }
    const juce::String& getDetailText() const noexcept   { return detail; }
    bool isShowingPlaceholder() const noexcept          { return showingPlaceholder; }

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    const CardKind kind;
    juce::String title;
    juce::String value;
    juce::String subtitle;
    juce::String detail;
    bool showingPlaceholder = true;

public:
    /** The scale of every size in paint. The editor's layout writes it (0.7..2.8) and
        then repaints the card; the card never reads the editor.
    */
    float uiScale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickCard)
};

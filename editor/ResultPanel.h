#pragma once

#include "editor/EditorLayout.h"
#include "editor/Background.h"
#include "editor/DevicePixels.h"
#include "model/FrequencyAnalysis.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The panel of the last analysis, between the frequency box and the cards: the
    note in its verdict colour, its frequency, the IN KEY / OUT OF KEY / AIR BAND
    badge, the cents and a line on what to do with it, in a soft gold halo.

    It shows nothing until the first result. Over the skin it keeps its pixels,
    drawn over a copy of the skin beneath it, and draws them anew only when what it
    shows, its size, the pixel scale or the skin changes. It draws in the window's
    coordinates, where the layout puts it, so that every pixel comes out exactly as
    if the window drew it.
*/
class ResultPanel final : public juce::Component
{
public:
    //==============================================================================
    explicit ResultPanel (Background& windowBackground);
    ~ResultPanel() override;

    /** Shows this result. */
    void show (const FrequencyAnalysis::Result& newResult);

    /** Hides the panel; the last result stays, to be shown again as it was. */
    void hide();

    /** True while a result is shown. */
    bool hasResult() const noexcept                            { return isVisible(); }

    /** The last result shown, also while hidden. */
    const FrequencyAnalysis::Result& getResult() const noexcept { return result; }

    /** Whether the panel keeps its pixels between paints; while the window is being
        resized it draws itself straight.
    */
    void setKeepingPixels (bool shouldKeep);

    /** Takes the panel's place, with room for its halo, from the window's layout. */
    void applyLayout (const EditorLayout& layout);

    //==============================================================================
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    void paintPanel (juce::Graphics& g) const;
    void forgetPixels();

    Background& background;
    FrequencyAnalysis::Result result;
    juce::Rectangle<int> panel;     // in the window; this component also holds the halo
    float uiScale = 1.0f;

    bool keepingPixels = true;
    DevicePixels pixels;    // the panel over a patch of the skin

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultPanel)
};

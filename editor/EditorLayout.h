#pragma once

#include "model/MusicTheory.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cmath>

//==============================================================================
/**
    Where everything in the editor window goes, worked out from the window's size
    alone: the size factor, every child's rectangle and the click areas, in the
    window's coordinates.

    The window keeps one aspect ratio, so each edge is a fixed fraction of the width
    or height, rounded half away from zero. A size given as a difference of two
    fractions spans exactly from one rounded edge to the other; one given as a single
    fraction is rounded on its own. The editor's rooms place their children from it.
*/
struct EditorLayout
{
    static constexpr int baseWidth = 751;
    static constexpr int baseHeight = 720;
    static constexpr int numKeys = numMajorKeys;
    static constexpr int numReferenceRows = 6;

    /** The layout of a window of this size. */
    static EditorLayout forSize (int width, int height);

    /** How every size here is rounded to pixels: halves away from zero. */
    static int roundHalfAway (float value) noexcept    { return (int) std::roundf (value); }

    //==============================================================================
    int width = 0, height = 0;

    /** Sizes relative to the base size of 751 x 720, limited to 0.7..2.8. */
    float uiScale = 1.0f;

    // The header.
    juce::Rectangle<int> logoBounds, creditBounds;

    // The key selector.
    juce::Rectangle<int> keyHeading, keyLabel, clearButton;
    std::array<juce::Rectangle<int>, numKeys> keyButtons;

    // The frequency entry.
    juce::Rectangle<int> frequencyHeading, frequencyInput, hintLabel, listenButton;

    // The analysis: the result panel, then the cards with a spectrum strip along each.
    juce::Rectangle<int> resultPanelBounds, analysisHeading;
    juce::Rectangle<int> snapCard, cutCard, vocalCard;
    juce::Rectangle<int> snapSpectrum, cutSpectrum, vocalSpectrum;

    // The footer.
    juce::Rectangle<int> chartButton, factButton, donateButton;
    std::array<juce::Rectangle<int>, numReferenceRows> referenceRowBounds;

    //==============================================================================
    // Font heights that follow the size.
    float headingFontHeight() const noexcept    { return 8.5f * uiScale; }
    float labelFontHeight() const noexcept      { return 9.0f * uiScale; }
    float boxFontHeight() const noexcept        { return 24.0f * uiScale; }
};

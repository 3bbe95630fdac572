#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's drawn background when it has no artwork, at one size and phase:
    gradient, stars, nebulae, pyramids on the horizon, the turning emblem, vignette,
    corner ornaments, the header bar with its ribbon and the gold border, over the
    area (0, 0, width, height). The same scene, drawn once at rest, is the embedded skin.
*/
void drawBackgroundScene (juce::Graphics& g, int width, int height, float uiScale, float phase);

#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/*
    The decorative pieces of the editor's gold-on-dark look: the gold gradient, the
    Flower of Life, the brand ribbon, the two button icons and the background pieces
    (stars, pyramids, the emblem). They keep no state and restore nothing: each one
    leaves its last colour, fill or font set, so every caller sets its own again.

    Angles are radians from +x, growing clockwise on screen; -pi/2 points up.
*/

/** Deep gold at both corners of the area's diagonal, gold at 0.28 and 0.72, pale
    gold in the middle; every stop at the given alpha (0..1).
*/
juce::ColourGradient makeGoldGradient (juce::Rectangle<float> area, float alpha);

/** A hexagonal lattice of circles (radius = lattice spacing) within rings + 0.5
    radii of the centre, then the circle enclosing them.
*/
void drawFlowerOfLife (juce::Graphics& g, juce::Point<float> centre, float radius, int rings,
                       juce::Colour colour, float thickness);

/** The gold header strip with the brand caption repeated across it. */
void drawBrandRibbon (juce::Graphics& g, juce::Rectangle<int> area);

/** A question mark in a faint disc with a ring, filling the area. */
void drawQuestionIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float thickness);

/** An ankh: a loop at the top, a stem down to the area's bottom edge and a cross bar. */
void drawAnkhIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float thickness);

/** Thirteen circles (the centre, an inner and an outer hexagon) joined pairwise by
    78 fainter lines.
*/
void drawMetatronsCube (juce::Graphics& g, juce::Point<float> centre, float radius,
                        juce::Colour colour, float thickness);

/** Five rings, twelve spokes with end dots and a small Flower of Life in the
    middle. Only the colour's RGB is used; alpha replaces its own alpha.
*/
void drawRingsAndSpokes (juce::Graphics& g, juce::Point<float> centre, float radius,
                         juce::Colour colour, float alpha);

/** Three dark pyramids standing on the area's bottom edge. Their horizontal places
    are fractions of the area's width measured from x = 0.
*/
void drawPyramids (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour);

/** 150 twinkling stars from a fixed seed: the same places on every call, only
    their brightness follows the phase.
*/
void drawStarfield (juce::Graphics& g, juce::Rectangle<int> area, float phase);

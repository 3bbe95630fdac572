/*
 * Builds the editor's fonts from the default typeface, and measures text width from laid-out
 * glyphs with whitespace included.
 */
#include "editor/Fonts.h"

juce::Font Fonts::plain (float height)
{
    return juce::Font (height);
}

juce::Font Fonts::bold (float height)
{
    return juce::Font (height).boldened();
}

float Fonts::stringWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

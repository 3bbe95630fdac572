#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/**
    Every font the editor sets, and every string width it measures, comes from here:
    the default typeface at an explicit height, plain or bold. Keeping the choice in
    one place means a move to JUCE 8's FontOptions and GlyphArrangement::getStringWidth
    touches nothing else.
*/
class Fonts final
{
public:
    /** The default typeface at this height, plain. */
    static juce::Font plain (float height);

    /** The default typeface at this height, bold. */
    static juce::Font bold (float height);

    /** The width of the text laid out as one line of glyphs in this font. */
    static float stringWidth (const juce::Font& font, const juce::String& text);

private:
    Fonts() = delete;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Fonts)
};

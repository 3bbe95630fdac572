#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/*
    The colours of Tonalith's gold-on-dark look, shared by every painting class,
    and the three kinds of result card, which the quick cards and their spectrum
    strips both colour by.
*/
namespace Palette
{
    inline juce::Colour gold()          { return juce::Colour (0xffd4a017); }
    inline juce::Colour lightGold()     { return juce::Colour (0xfff0c040); }
    inline juce::Colour paleGold()      { return juce::Colour (0xfffdeec0); }
    inline juce::Colour deepGold()      { return juce::Colour (0xff96660c); }
    inline juce::Colour inKeyGreen()    { return juce::Colour (0xff4ecf8c); }
    inline juce::Colour outOfKeyRed()   { return juce::Colour (0xffe05555); }
    inline juce::Colour greyText()      { return juce::Colour (0xff7a7e8c); }
    inline juce::Colour creamText()     { return juce::Colour (0xfff0e8d0); }
    inline juce::Colour dark()          { return juce::Colour (0xff181819); }
    inline juce::Colour panelDark()     { return juce::Colour (0xff1f1f22); }
    inline juce::Colour lineGrey()      { return juce::Colour (0xff45454b); }
}

/** The three result cards under the panel, each with its spectrum strip. */
enum class CardKind
{
    snap,   // the nearest in-key note: green
    cut,    // the nearest out-of-key note: red
    vocal   // the vocal band: gold
};

namespace Palette
{
    /** The colour a card of this kind, and its spectrum strip, is drawn in. */
    inline juce::Colour forCard (CardKind kind)
    {
        switch (kind)
        {
            case CardKind::snap:  return inKeyGreen();
            case CardKind::cut:   return outOfKeyRed();
            case CardKind::vocal: break;
        }

        return gold();
    }
}

/*
 * Groups the analysis heading, three quick cards and three spectrum strips into one component
 * placed over their part of the editor layout. An analysis fills the cards through show, clear
 * blanks them, and each spectrum frame goes to all three strips. applyLayout takes the strip's
 * bounds as the union of the heading and cards and places every child relative to that union's
 * corner.
 */
#include "editor/CardStrip.h"

#include "editor/Fonts.h"
#include "editor/Palette.h"

namespace
{
    void showCard (QuickCard& card, const FrequencyAnalysis::Card& content)
    {
        // A hint card has no values to show, so its detail text becomes the placeholder instead.
        if (content.isHint)
            card.setPlaceholder (content.detail);
        else
            card.setContent (content.title, content.value, content.subtitle, content.detail);
    }
}

//==============================================================================
CardStrip::CardStrip()
{
    // The strip itself takes no clicks, so its empty gaps pass them through; its children can
    // still take them.
    setInterceptsMouseClicks (false, true);

    analysisHeading.setText ("3.  FREQUENCY ANALYSIS", juce::dontSendNotification);
    analysisHeading.setColour (juce::Label::textColourId, Palette::lightGold());
    addAndMakeVisible (analysisHeading);

    for (auto* card : { &snapCard, &cutCard, &vocalCard })
        addAndMakeVisible (card);

    for (auto* strip : { &snapSpectrum, &cutSpectrum, &vocalSpectrum })
        addAndMakeVisible (strip);
}

CardStrip::~CardStrip() = default;

//==============================================================================
void CardStrip::show (const FrequencyAnalysis& analysis)
{
    showCard (snapCard, analysis.snap);
    showCard (cutCard, analysis.cut);
    showCard (vocalCard, analysis.vocal);
}

void CardStrip::clear()
{
    for (auto* card : { &snapCard, &cutCard, &vocalCard })
        card->setPlaceholder ({});
}

void CardStrip::showSpectrum (const float* levels, int count)
{
    // All three strips get the same levels and count.
    for (auto* strip : { &snapSpectrum, &cutSpectrum, &vocalSpectrum })
        strip->setData (levels, count);
}

void CardStrip::applyLayout (const EditorLayout& layout)
{
    // The layout gives window coordinates. Subtracting the union's origin turns them into
    // coordinates inside this component.
    const auto area = layout.analysisHeading.getUnion (layout.snapCard)
                                            .getUnion (layout.cutCard)
                                            .getUnion (layout.vocalCard);
    setBounds (area);
    const auto origin = area.getPosition();

    analysisHeading.setFont (Fonts::plain (layout.headingFontHeight()));
    analysisHeading.setBounds (layout.analysisHeading - origin);

    snapCard.setBounds (layout.snapCard - origin);
    cutCard.setBounds (layout.cutCard - origin);
    vocalCard.setBounds (layout.vocalCard - origin);

    snapSpectrum.setBounds (layout.snapSpectrum - origin);
    cutSpectrum.setBounds (layout.cutSpectrum - origin);
    vocalSpectrum.setBounds (layout.vocalSpectrum - origin);

    for (auto* card : { &snapCard, &cutCard, &vocalCard })
    {
        // The size factor is only a field, so the card is repainted by hand; setBounds may not
        // repaint a card whose size did not change.
        card->uiScale = layout.uiScale;
        card->repaint();
    }
}

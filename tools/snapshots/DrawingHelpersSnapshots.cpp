/*
 * Registers snapshot entries, each a factory that builds a fixed-size HelperPreview and hands the
 * whole component area to one painting lambda that calls the editor's drawing helpers. paint fills
 * the dark background first and then calls the painter, so helpers drawn with alpha blend over it.
 * preview captures size and painter by value, so each call of the factory makes a fresh,
 * independent component. The painters read gold and iconGold only when they run, after static
 * initialisation has set them.
 */
#include "SnapshotRegistry.h"

#include "editor/DrawingHelpers.h"
#include "editor/Palette.h"

#include <functional>

namespace
{
    /** One drawing helper on the editor's dark background. */
    class HelperPreview final : public juce::Component
    {
    public:
        using Painter = std::function<void (juce::Graphics&, juce::Rectangle<int>)>;

        // The painter is moved in and held for the component's life; paint calls it on every
        // repaint.
        explicit HelperPreview (Painter painterToUse) : painter (std::move (painterToUse)) {}

        void paint (juce::Graphics& g) override
        {
            // The background goes down before the painter so translucent strokes show as they
            // would on the editor.
            g.fillAll (juce::Colour (0xff0d0a20));
            painter (g, getLocalBounds());
        }

    private:
        Painter painter;
    };

    SnapshotRegistry::Factory preview (int width, int height, HelperPreview::Painter painter)
    {
        // Width, height and painter are copied into the factory, so it stays valid after preview
        // returns.
        return [=]
        {
            auto c = std::make_unique<HelperPreview> (painter);
            c->setSize (width, height);
            return std::unique_ptr<juce::Component> (std::move (c));
        };
    }

    const auto gold = Palette::gold();
    const auto iconGold = Palette::lightGold();
}

static const SnapshotRegistry::Entry goldGradient ("DrawingGoldGradient", preview (320, 140, [] (juce::Graphics& g, juce::Rectangle<int> area)
{
    // With the 10-pixel inset, a 320 × 140 preview gives a 300 × 120 area: the first block covers
    // its left 140 pixels and the second the 140 pixels from 160 in, so the two gradients sit side
    // by side with a 20-pixel gap.
    const auto inner = area.reduced (10).toFloat();
    g.setGradientFill (makeGoldGradient (inner.withWidth (140.0f), 1.0f));
    g.fillRect (inner.withWidth (140.0f));
    g.setGradientFill (makeGoldGradient (inner.withTrimmedLeft (160.0f), 0.35f));
    g.fillRect (inner.withTrimmedLeft (160.0f));
}));

static const SnapshotRegistry::Entry brandRibbon ("DrawingBrandRibbon", preview (751, 70, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    // Ribbons 3, 4, 8 and 20 pixels high across the full width, then one only 60 wide, show how
    // the helper scales with height and with a narrow width.
    drawBrandRibbon (g, { 0, 10, 751, 3 });
    drawBrandRibbon (g, { 0, 20, 751, 4 });
    drawBrandRibbon (g, { 0, 32, 751, 8 });
    drawBrandRibbon (g, { 0, 46, 300, 20 });
    drawBrandRibbon (g, { 320, 46, 60, 20 });
}));

static const SnapshotRegistry::Entry flowerOfLife ("DrawingFlowerOfLife", preview (420, 200, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    // The same helper at the same radius with integer arguments 2 and 0, then small, at half alpha
    // and with a thinner line.
    drawFlowerOfLife (g, { 100.0f, 100.0f }, 24.0f, 2, gold, 1.0f);
    drawFlowerOfLife (g, { 240.0f, 100.0f }, 24.0f, 0, gold, 1.0f);
    drawFlowerOfLife (g, { 340.0f, 100.0f }, 9.0f, 3, gold.withAlpha (0.5f), 0.7f);
}));

static const SnapshotRegistry::Entry icons ("DrawingIcons", preview (260, 70, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    // Each icon is drawn at a small and a large size, and finally in a dark colour, to show its
    // strokes at both scales and against the background.
    drawQuestionIcon (g, { 10.0f, 10.0f, 18.0f, 18.0f }, iconGold, 1.4f);
    drawQuestionIcon (g, { 40.0f, 10.0f, 50.0f, 50.0f }, iconGold, 1.4f);
    drawAnkhIcon (g, { 110.0f, 10.0f, 20.0f, 20.0f }, iconGold, 1.4f);
    drawAnkhIcon (g, { 140.0f, 10.0f, 50.0f, 50.0f }, iconGold, 1.4f);
    drawQuestionIcon (g, { 200.0f, 10.0f, 18.0f, 18.0f }, juce::Colour (0xff20160a), 1.4f);
    drawAnkhIcon (g, { 230.0f, 10.0f, 20.0f, 20.0f }, juce::Colour (0xff20160a), 1.4f);
}));

static const SnapshotRegistry::Entry metatron ("DrawingMetatronsCube", preview (300, 300, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    drawMetatronsCube (g, { 150.0f, 150.0f }, 60.0f, gold, 1.2f);
}));

static const SnapshotRegistry::Entry rings ("DrawingRingsAndSpokes", preview (420, 420, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    drawRingsAndSpokes (g, { 210.0f, 210.0f }, 190.0f, gold, 0.6f);
}));

static const SnapshotRegistry::Entry pyramids ("DrawingPyramids", preview (751, 200, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    // A solid band 180 pixels high is filled first so the translucent pyramid colour has something
    // to show against.
    g.setColour (juce::Colour (0xff3a2a7a));
    g.fillRect (0, 0, 751, 180);
    drawPyramids (g, { 0, 65, 751, 115 }, juce::Colour (0xd90b0814));
}));

static const SnapshotRegistry::Entry stars ("DrawingStarfield", preview (751, 520, [] (juce::Graphics& g, juce::Rectangle<int>)
{
    // The starfield fills all but the bottom 2 pixels of the 751 × 520 preview.
    drawStarfield (g, { 0, 0, 751, 518 }, 0.0f);
}));

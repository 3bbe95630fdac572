#pragma once

#include "editor/DevicePixels.h"
#include "editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    What the editor window shows behind its rooms: the skin, an artwork stretched
    over the whole window under a faint dark tint, or, when there is no artwork, a
    scene drawn in its place with the logo as a faint watermark.

    The window repaints parts of itself many times a second while the skin only
    changes with the window's size, so the stretched and tinted picture is kept as
    device pixels and copied back one to one, at every display scale. While the
    window is being resized the picture is made with a fast resample; once the size
    has settled it is made again at full quality. The result panel draws itself over
    a patch of these same pixels. The drawn scene moves with the animation phase.
*/
class Background final
{
public:
    //==============================================================================
    explicit Background (juce::Image skinArtwork, juce::Image logo);

    /** False once dropped, or when there was no artwork to begin with. */
    bool hasSkin() const noexcept      { return backgroundImage.isValid(); }

    /** Forgets the artwork: the drawn scene shows from then on. */
    void dropSkin();

    /** Draws the background of the window with this layout at the context's pixel scale. */
    void draw (juce::Graphics& g, const juce::Component& window, const EditorLayout& layout, float animationPhase);

    //==============================================================================
    /** The window's size changed. Once it was drawn at one size, the pictures for the
        sizes that follow are made quickly, until the size settles.
    */
    void windowResized();

    /** True from a change of size until the size settles. */
    bool isResizing() const noexcept   { return resizing; }

    /** One tick of the editor's timer. Returns true when the size has just settled: the
        skin is made again at full quality, and the window must be drawn again.
    */
    bool settle();

    static constexpr int ticksToSettle = 6;

    //==============================================================================
    /** The skin as device pixels for the window at this pixel scale, made anew only when
        the window's size, its place on the device or the scale changed. Null when there
        is no artwork.
    */
    const juce::Image& getSkinPixels (const juce::Component& window, float pixelScale);

    /** Where the kept skin pixels lie, in device pixels of the top-level window. */
    juce::Rectangle<int> getSkinArea() const noexcept   { return pixels.getArea(); }

    /** Changes whenever the kept pixels are made anew, so that whoever copies them
        knows when to copy again.
    */
    int getGeneration() const noexcept { return generation; }

private:
    //==============================================================================
    void drawScene (juce::Graphics& g, const EditorLayout& layout, float animationPhase) const;
    const juce::Image& getTintedArtwork();

    juce::Image backgroundImage;
    juce::Image tintedArtwork;      // made on the first resize, for the quick stretches
    juce::Image logoImage;

    DevicePixels pixels;
    bool pixelsMadeQuickly = false;
    int generation = 0;

    bool resizing = false;
    int ticksSinceResize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Background)
};

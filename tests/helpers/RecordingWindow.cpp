/*
 * A window with no real screen behind it, which records the areas its content asks to repaint and
 * paints only those onto a kept image. The Peer stands in for a native window: it stores the
 * bounds it is given, converts points by the window's position and adds each repaint request to
 * the window's pending list instead of painting. resized() lays out the content, makes a blank
 * screen image at the display scale and marks the whole window pending. flush() paints the pending
 * areas through paintOnto, while paintAfresh paints the whole window onto a new image to compare
 * against.
 */
#include "RecordingWindow.h"

namespace testing_helpers
{
    //==============================================================================
    /** The peer of a RecordingWindow: keeps its bounds and passes repaint requests on. */
    class RecordingWindow::Peer final : public juce::ComponentPeer
    {
    public:
        Peer (RecordingWindow& windowToRecord, int windowStyle)
            : juce::ComponentPeer (windowToRecord, windowStyle), window (windowToRecord)
        {
        }

        void* getNativeHandle() const override                                  { return nullptr; }
        void setVisible (bool) override                                         {}
        void setTitle (const juce::String&) override                            {}
        // The bounds are only what the component last set, so getBounds and the point conversions
        // follow the window without any native window.
        void setBounds (const juce::Rectangle<int>& newBounds, bool) override   { bounds = newBounds; }
        juce::Rectangle<int> getBounds() const override                         { return bounds; }
        using juce::ComponentPeer::localToGlobal;
        using juce::ComponentPeer::globalToLocal;
        // Local and global points differ only by the window's position: with bounds at (20, 30),
        // local (5, 5) becomes global (25, 35).
        juce::Point<float> localToGlobal (juce::Point<float> p) override        { return p + bounds.getPosition().toFloat(); }
        juce::Point<float> globalToLocal (juce::Point<float> p) override        { return p - bounds.getPosition().toFloat(); }
        void setMinimised (bool) override                                       {}
        bool isMinimised() const override                                       { return false; }
        void setFullScreen (bool) override                                      {}
        bool isFullScreen() const override                                      { return false; }
        void setIcon (const juce::Image&) override                              {}
        bool contains (juce::Point<int> p, bool) const override                 { return bounds.withZeroOrigin().contains (p); }
        juce::ComponentPeer::OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
        juce::BorderSize<int> getFrameSize() const override                     { return {}; }
        bool setAlwaysOnTop (bool) override                                     { return false; }
        void toFront (bool) override                                            {}
        void toBehind (juce::ComponentPeer*) override                           {}
        bool isFocused() const override                                         { return false; }
        void grabFocus() override                                               {}
        void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
        // Requests are only collected here; nothing is painted until flush().
        void repaint (const juce::Rectangle<int>& area) override                { window.pending.add (area); }
        void performAnyPendingRepaintsNow() override                            {}
        void setAlpha (float) override                                          {}
        juce::StringArray getAvailableRenderingEngines() override               { return { "Software Renderer" }; }

    private:
        RecordingWindow& window;
        juce::Rectangle<int> bounds;
    };

    //==============================================================================
    RecordingWindow::RecordingWindow (juce::Component& contentToHold, float displayScale, juce::Point<int> contentOffset)
        : content (contentToHold), scale (displayScale), offset (contentOffset)
    {
        addAndMakeVisible (content);
        // Changing the size calls resized(), which places the content and makes the screen image.
        setSize (content.getWidth() + offset.x, content.getHeight() + offset.y);
        // Joining the desktop calls createNewPeer, so the window gets the recording Peer.
        addToDesktop (0);
        setVisible (true);
    }

    RecordingWindow::~RecordingWindow()
    {
        // The content is held by reference, not owned, so it is detached before the window goes
        // away.
        removeChildComponent (&content);
        removeFromDesktop();
    }

    juce::ComponentPeer* RecordingWindow::createNewPeer (int styleFlags, void*)
    {
        return new Peer (*this, styleFlags);
    }

    void RecordingWindow::resized()
    {
        content.setBounds (getLocalBounds().withTrimmedLeft (offset.x).withTrimmedTop (offset.y));
        // The image is in device pixels: a 200 by 100 window at scale 1.5 gives a 300 by 150
        // image, cleared to transparent.
        screen = juce::Image (juce::Image::ARGB, juce::roundToInt ((float) getWidth() * scale),
                              juce::roundToInt ((float) getHeight() * scale), true, juce::SoftwareImageType());
        // The new image is blank, so everything must be painted again.
        pending = getLocalBounds();
    }

    void RecordingWindow::paintOnto (juce::Image& image, const juce::RectangleList<int>& areas)
    {
        // As a window does: the areas grow to whole device pixels, each is cleared, and
        // the content is painted clipped to them.
        juce::RectangleList<int> devicePixels;

        for (const auto& area : areas)
            devicePixels.add ((area.toFloat() * scale).getSmallestIntegerContainer().getIntersection (image.getBounds()));

        for (const auto& area : devicePixels)
            image.clear (area);

        juce::Graphics g (image);
        // The clip is set in device pixels before the scale transform is added, so it is not
        // scaled again.
        g.reduceClipRegion (devicePixels);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintEntireComponent (g, true);
    }

    juce::RectangleList<int> RecordingWindow::flush()
    {
        auto painted = pending;
        // Clearing before painting keeps any area added during the paint for the next flush.
        pending.clear();
        painted.clipTo (getLocalBounds());

        if (! painted.isEmpty())
            paintOnto (screen, painted);

        return painted;
    }

    juce::Image RecordingWindow::paintAfresh()
    {
        // The same size as the screen, so the two images can be compared pixel by pixel.
        juce::Image image (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true, juce::SoftwareImageType());
        paintOnto (image, getLocalBounds());
        return image;
    }
}

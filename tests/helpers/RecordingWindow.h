#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_helpers
{
    //==============================================================================
    /**
        A desktop window without a screen, for tests of what a component repaints.

        It holds one component as its content. Whatever the content asks to repaint is
        recorded, and flush() paints just those areas onto a kept picture of the
        screen, the way a real window updates only what was invalidated. A missing
        repaint then shows as a stale patch when the picture is compared with a whole
        new paint; a needless one shows in the areas flush() reports.
    */
    class RecordingWindow final : public juce::Component
    {
    public:
        /** Puts the content on this window's desktop at a display scale, at an offset from
            the window's corner as a title bar would put it.
        */
        explicit RecordingWindow (juce::Component& contentToHold, float displayScale = 1.0f,
                                  juce::Point<int> contentOffset = {});
        ~RecordingWindow() override;

        /** Paints the areas asked for since the last flush and returns them; the first
            flush paints everything.
        */
        juce::RectangleList<int> flush();

        /** The screen as flush() left it. */
        const juce::Image& getScreen() const    { return screen; }

        /** The content painted whole onto a new picture of the same size. */
        juce::Image paintAfresh();

        void resized() override;

    private:
        class Peer;
        juce::ComponentPeer* createNewPeer (int styleFlags, void* nativeWindowToAttachTo) override;
        void paintOnto (juce::Image& image, const juce::RectangleList<int>& areas);

        juce::Component& content;
        const float scale;
        const juce::Point<int> offset;
        juce::Image screen;
        juce::RectangleList<int> pending;

        JUCE_DECLARE_NON_COPYABLE (RecordingWindow)
    };
}

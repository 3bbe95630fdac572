#pragma once

#include "clap/ClapEventLoop.h"
#include "clap/ClapHostProxy.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>

//==============================================================================
/**
    The editor while the host shows it: embedded as a child of the host's X11 window,
    sized by the host within the editor's own size rules, and run by the host's main loop.

    The host and the editor agree on one size at a time. The host sets it (set_size), or
    the editor's resize corner asks for another one (request_resize); a size the host
    refuses never sticks, so what the host shows and what the editor draws stay the same.
    Sizes here are the window system's pixels, as the host counts them.

    Inside a host the window manager moves the keyboard focus to the host's window on every
    click, and the clicked component takes it back; the editor's window must then keep the
    clicked component focused rather than the one that had the focus before the click.
*/
class ClapGui final : private juce::ComponentListener,
                      private juce::MouseListener
{
public:
    /** Takes over an editor the processor made. Main thread. */
    explicit ClapGui (std::unique_ptr<juce::AudioProcessorEditor> editorToShow, const ClapHostProxy& hostToUse);
    ~ClapGui() override;

    /** True for the only kind of window offered: an X11 window embedded in the host's. */
    static bool isSupported (const char* api, bool isFloating);

    //==============================================================================
    std::pair<uint32_t, uint32_t> getSize() const;
    bool canResize() const;
    clap_gui_resize_hints_t getResizeHints() const;

    /** The largest size the editor can take within this one, keeping its aspect ratio;
        the smallest size it can take when this one is below its limits.
    */
    std::pair<uint32_t, uint32_t> adjustSize (uint32_t width, uint32_t height) const;

    /** Takes the size when the editor can have exactly that size; otherwise changes
        nothing and returns false.
    */
    bool setSize (uint32_t width, uint32_t height);

    /** Creates the editor's window inside the host's; it stays hidden until show(). */
    bool setParent (const clap_window_t& window);
    void setVisible (bool shouldBeVisible);

    //==============================================================================
    void onTimer (clap_id timerId)    { eventLoop.onTimer (timerId); }
    void onFd (int fd)                { eventLoop.onFd (fd); }

private:
    //==============================================================================
    double pixelScale() const;
    uint32_t toPixels (int size) const;
    int fromPixels (uint32_t pixels) const;

    /** The editor's size rules in its own units: the current size when it cannot be
        resized, else the limits and the aspect ratio (0 for none) of its constrainer.
    */
    struct SizeRules
    {
        int minWidth, minHeight, maxWidth, maxHeight;
        double aspectRatio;
    };

    SizeRules getSizeRules() const;

    /** Whether the editor can take exactly this size, in its own units. */
    bool isUsable (int width, int height) const;

    void resizeEditor (int width, int height);

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void mouseDown (const juce::MouseEvent&) override;

    //==============================================================================
    const ClapHostProxy& host;

    // Declared before the editor so that it stops after the editor has gone: JUCE may still
    // change its descriptors while the editor's window closes.
    ClapEventLoop eventLoop;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    // The size the host last agreed to, in the editor's units; the editor goes back to it
    // when the host refuses a size the editor asked for.
    juce::Rectangle<int> agreedSize;
    bool resizingForHost = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapGui)
};

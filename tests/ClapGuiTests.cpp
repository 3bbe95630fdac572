#include "helpers/ClapStateStreams.h"
#include "helpers/ClapTestHost.h"
#include "helpers/ComponentRendering.h"

#include "editor/EditorLayout.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <thread>

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

using testing_helpers::ClapEntryScope;
using testing_helpers::ClapInstance;
using testing_helpers::ClapTestHost;

namespace
{
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    /** A top-level window of the test's own, standing in for a host's window that the
        plug-in's editor goes into.
    */
    class ParentWindow final
    {
    public:
        ParentWindow (Display* displayToUse, uint32_t width, uint32_t height) : display (displayToUse)
        {
            const auto screen = DefaultScreen (display);
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            attributes.background_pixel = WhitePixel (display, screen);

            window = XCreateWindow (display, RootWindow (display, screen), 0, 0, width, height, 0, CopyFromParent,
                                    InputOutput, static_cast<Visual*> (nullptr), CWOverrideRedirect | CWBackPixel, &attributes);
            XMapRaised (display, window);
            XSync (display, False);
        }

        ~ParentWindow()
        {
            releaseFocus();
            XDestroyWindow (display, window);
            XSync (display, False);
        }

        ::Window get() const noexcept { return window; }

        std::vector<::Window> children() const
        {
            XSync (display, False);
            ::Window root = 0, parent = 0, *list = nullptr;
            unsigned int count = 0;
            std::vector<::Window> result;

            if (XQueryTree (display, window, &root, &parent, &list, &count) != 0 && list != nullptr)
            {
                result.assign (list, list + count);
                XFree (list);
            }

            return result;
        }

        /** Gives the keyboard focus back to the desktop when this window or the editor in it
            has it. JUCE programs look up the window that has the focus; in tests running
            beside this one, a focus window that has gone makes that look-up a fatal X error.
        */
        void releaseFocus() const
        {
            ::Window focused = 0;
            int revertTo = 0;
            XGetInputFocus (display, &focused, &revertTo);
            const auto inside = children();

            if (focused != window && std::find (inside.begin(), inside.end(), focused) == inside.end())
                return;

            XSetInputFocus (display, PointerRoot, RevertToPointerRoot, CurrentTime);
            XSync (display, False);

            // Time for a look-up that began before the focus moved to end.
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }

        ParentWindow (const ParentWindow&) = delete;
        ParentWindow& operator= (const ParentWindow&) = delete;

    private:
        Display* display;
        ::Window window = 0;
    };

    bool isViewable (Display* display, ::Window window)
    {
        XWindowAttributes attributes {};
        return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
    }

    std::pair<uint32_t, uint32_t> sizeOf (Display* display, ::Window window)
    {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        XSync (display, False);
        XGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth);
        return { width, height };
    }

    /** What the window shows, as an opaque image; nothing while it isn't on screen. */
    std::optional<juce::Image> capture (Display* display, ::Window window)
    {
        if (! isViewable (display, window))
            return std::nullopt;

        const auto [width, height] = sizeOf (display, window);
        auto* pixels = XGetImage (display, window, 0, 0, width, height, AllPlanes, ZPixmap);

        if (pixels == nullptr)
            return std::nullopt;

        juce::Image image (juce::Image::RGB, (int) width, (int) height, false);

        for (int y = 0; y < (int) height; ++y)
            for (int x = 0; x < (int) width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | XGetPixel (pixels, x, y))));

        XDestroyImage (pixels);
        return image;
    }

    /** One left-button event at a point of the window, in its own coordinates. Sent to the
        window itself, so that another test's window above it cannot take it.
    */
    void sendPointer (Display* display, ::Window window, int type, int x, int y)
    {
        XEvent event {};
        auto& pointer = event.xbutton; // a motion event shares these fields
        pointer.type = type;
        pointer.display = display;
        pointer.window = window;
        pointer.root = DefaultRootWindow (display);
        pointer.same_screen = True;
        pointer.time = CurrentTime;
        pointer.x = pointer.x_root = x;
        pointer.y = pointer.y_root = y;
        pointer.state = type == ButtonPress ? 0 : Button1Mask;

        if (type != MotionNotify)
            pointer.button = Button1;

        const auto mask = type == ButtonPress ? ButtonPressMask : (type == ButtonRelease ? ButtonReleaseMask : PointerMotionMask);
        XSendEvent (display, window, True, mask, &event);
    }

    /** A left-button drag from one point to another, as a user's pointer would make it. */
    void drag (Display* display, ::Window window, int fromX, int fromY, int toX, int toY)
    {
        sendPointer (display, window, ButtonPress, fromX, fromY);
        sendPointer (display, window, MotionNotify, toX, toY);
        sendPointer (display, window, ButtonRelease, toX, toY);
        XFlush (display);
    }

    void click (Display* display, ::Window window, int x, int y)
    {
        sendPointer (display, window, ButtonPress, x, y);
        sendPointer (display, window, ButtonRelease, x, y);
        XFlush (display);
    }

    /** Presses and releases a key, as a keyboard would, in the window. */
    void pressKey (Display* display, ::Window window, KeySym key, unsigned int modifiers = 0)
    {
        XEvent event {};
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow (display);
        event.xkey.same_screen = True;
        event.xkey.time = CurrentTime;
        event.xkey.state = modifiers;
        event.xkey.keycode = XKeysymToKeycode (display, key);

        event.xkey.type = KeyPress;
        XSendEvent (display, window, True, KeyPressMask, &event);
        event.xkey.type = KeyRelease;
        XSendEvent (display, window, True, KeyReleaseMask, &event);
        XFlush (display);
    }

    /** Replaces the text of the box under the point by typing: a click into it, Ctrl+A, the digits. */
    void typeDigitsAt (Display* display, ::Window window, int x, int y, const std::string& digits)
    {
        click (display, window, x, y);
        pressKey (display, window, XK_a, ControlMask);

        for (const auto digit : digits)
            pressKey (display, window, (KeySym) (XK_0 + (digit - '0')));
    }

    /** A click as a click-to-focus window manager passes it on: it first gives the keyboard
        focus to the host's top-level window, then lets the click reach the editor inside.
    */
    void clickThroughWindowManager (Display* display, ::Window hostWindow, ::Window window, int x, int y)
    {
        XSetInputFocus (display, hostWindow, RevertToPointerRoot, CurrentTime);
        XSync (display, False);
        click (display, window, x, y);
    }

    /** A drawn editor shows its artwork: many colours, where an empty window has one. */
    bool isDrawn (const std::optional<juce::Image>& image)
    {
        if (! image.has_value())
            return false;

        std::set<juce::uint32> colours;

        for (int y = 0; y < image->getHeight() && colours.size() < 16; y += 3)
            for (int x = 0; x < image->getWidth() && colours.size() < 16; x += 3)
                colours.insert (image->getPixelAt (x, y).getARGB());

        return colours.size() >= 16;
    }

    //==============================================================================
    /** The built plug-in and an X display; skips without either. */
    class ClapGuiTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            const auto* entry = testing_helpers::loadClapEntry();

            if (entry == nullptr)
                GTEST_SKIP() << "no built Tonalith.clap in this build";

            if (std::getenv ("DISPLAY") == nullptr || (display = XOpenDisplay (nullptr)) == nullptr)
                GTEST_SKIP() << "no X display";

            previousHandler = XSetErrorHandler (ignoreXErrors);
            scope.emplace (*entry);
            ASSERT_NE (scope->getFactory(), nullptr);

            instance.emplace (*scope->getFactory(), host);
            ASSERT_NE (instance->get(), nullptr);
            ASSERT_TRUE ((*instance)->init (instance->get()));
            plugin = instance->get();
            gui = instance->extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
            ASSERT_NE (gui, nullptr);

            // The same editor, made here, tells what sizes to expect.
            reference.reset (referenceProcessor.createEditor());
        }

        void TearDown() override
        {
            instance.reset();
            scope.reset();

            if (display != nullptr)
            {
                XSetErrorHandler (previousHandler);
                XCloseDisplay (display);
            }
        }

        bool pumpUntilDrawn (::Window window)
        {
            return host.pumpUntil (plugin, 10000, [&] { return isDrawn (capture (display, window)); });
        }

        /** Creates the editor in a new parent window and shows it; returns the editor's window. */
        ::Window openEditor (std::optional<ParentWindow>& parent)
        {
            uint32_t width = 0, height = 0;

            if (! gui->create (plugin, CLAP_WINDOW_API_X11, false) || ! gui->get_size (plugin, &width, &height))
                return 0;

            parent.emplace (display, width, height);
            clap_window_t window { CLAP_WINDOW_API_X11, {} };
            window.x11 = parent->get();

            if (! gui->set_parent (plugin, &window) || ! gui->show (plugin))
                return 0;

            const auto children = parent->children();
            return children.size() == 1 ? children.front() : 0;
        }

        /** openEditor, then waits until the editor has drawn itself; 0 when it did not. */
        ::Window openDrawnEditor (std::optional<ParentWindow>& parent)
        {
            const auto window = openEditor (parent);
            return window != 0 && pumpUntilDrawn (window) ? window : 0;
        }

        /** The editor's size as the plug-in tells the host. */
        std::pair<uint32_t, uint32_t> editorSize() const
        {
            uint32_t width = 0, height = 0;
            EXPECT_TRUE (gui->get_size (plugin, &width, &height));
            return { width, height };
        }

        Display* display = nullptr;
        XErrorHandler previousHandler = nullptr;
        ClapTestHost host;
        std::optional<ClapEntryScope> scope;
        std::optional<ClapInstance> instance;
        const clap_plugin_t* plugin = nullptr;
        const clap_plugin_gui_t* gui = nullptr;

        TonalithAudioProcessor referenceProcessor;
        std::unique_ptr<juce::AudioProcessorEditor> reference;
    };
}

//==============================================================================
TEST_F (ClapGuiTest, OnlyAnEmbeddedX11WindowIsOffered)
{
    const struct { const char* api; bool isFloating; bool supported; } cases[] {
        { "x11", false, true }, { "x11", true, false }, { "wayland", false, false },
        { "cocoa", false, false }, { "win32", false, false }, { nullptr, false, false },
    };

    for (const auto& request : cases)
    {
        SCOPED_TRACE (request.api != nullptr ? request.api : "null");
        EXPECT_EQ (gui->is_api_supported (plugin, request.api, request.isFloating), request.supported);

        if (! request.supported)
        {
            EXPECT_FALSE (gui->create (plugin, request.api, request.isFloating));
        }
    }

    const char* api = nullptr;
    bool isFloating = true;
    ASSERT_TRUE (gui->get_preferred_api (plugin, &api, &isFloating));
    EXPECT_STREQ (api, "x11");
    EXPECT_FALSE (isFloating);

    // Nothing answers before create.
    uint32_t width = 0, height = 0;
    EXPECT_FALSE (gui->get_size (plugin, &width, &height));
    EXPECT_FALSE (gui->show (plugin));
    EXPECT_FALSE (gui->set_size (plugin, 800, 700));
    gui->destroy (plugin);

    ASSERT_TRUE (gui->create (plugin, "x11", false));
    EXPECT_FALSE (gui->create (plugin, "x11", false));

    const clap_window_t cocoa { "cocoa", {} };
    EXPECT_FALSE (gui->set_parent (plugin, &cocoa));
    EXPECT_FALSE (gui->set_parent (plugin, nullptr));
    EXPECT_FALSE (gui->set_transient (plugin, &cocoa));
    gui->destroy (plugin);
}

TEST_F (ClapGuiTest, TheEditorIsEmbeddedDrawnResizedHiddenAndReopened)
{
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    // The editor's own size and size rules reach the host.
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (width, (uint32_t) reference->getWidth());
    EXPECT_EQ (height, (uint32_t) reference->getHeight());
    EXPECT_EQ (gui->can_resize (plugin), reference->isResizable());

    const auto* rules = reference->getConstrainer();
    ASSERT_NE (rules, nullptr);
    const auto ratio = rules->getFixedAspectRatio();
    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE (gui->get_resize_hints (plugin, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally);
    EXPECT_TRUE (hints.can_resize_vertically);
    EXPECT_EQ (hints.preserve_aspect_ratio, ratio > 0.0);
    ASSERT_GT (hints.aspect_ratio_height, 0u);
    EXPECT_NEAR ((double) hints.aspect_ratio_width / hints.aspect_ratio_height, ratio, 1.0e-9);

    // JUCE's message loop runs on the host's timer and descriptors, read only.
    EXPECT_EQ (host.timers.size(), 1u);
    EXPECT_FALSE (host.fds.empty());

    for (const auto& [fd, flags] : host.fds)
        EXPECT_EQ (flags, (clap_posix_fd_flags_t) CLAP_POSIX_FD_READ) << fd;

    // Embedded in the host's window, and drawn there.
    ParentWindow parent (display, width, height);
    clap_window_t window { CLAP_WINDOW_API_X11, {} };
    window.x11 = parent.get();
    ASSERT_TRUE (gui->set_parent (plugin, &window));
    ASSERT_TRUE (gui->show (plugin));

    const auto children = parent.children();
    ASSERT_EQ (children.size(), 1u);
    const auto editorWindow = children.front();
    ASSERT_TRUE (pumpUntilDrawn (editorWindow));

    const auto screenshot = capture (display, editorWindow);
    ASSERT_TRUE (screenshot.has_value());
    EXPECT_EQ (screenshot->getWidth(), (int) width);
    testing_helpers::savePng (*screenshot, juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                               .getSiblingFile ("clap-editor.png"));

    // Dragging the editor's own resize corner asks the host to follow.
    drag (display, editorWindow, (int) width - 3, (int) height - 3, (int) width + 97, (int) height + 37);
    ASSERT_TRUE (host.pumpUntil (plugin, 5000, [&] { return ! host.resizeRequests.empty(); }));
    const auto [requestedWidth, requestedHeight] = host.resizeRequests.back();
    EXPECT_GT (requestedWidth, width);
    EXPECT_NEAR ((double) requestedWidth, requestedHeight * ratio, 1.0);
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));
    EXPECT_EQ (std::make_pair (width, height), host.resizeRequests.back());
    host.resizeRequests.clear();

    // Sizes the host asks for are brought within the limits and the aspect ratio.
    const std::pair<uint32_t, uint32_t> requests[] { { 1000, 1000 }, { 10, 10 }, { 9000, 9000 }, { 1500, 700 } };

    for (const auto& [hostWidth, hostHeight] : requests)
    {
        SCOPED_TRACE (std::to_string (hostWidth) + "x" + std::to_string (hostHeight));
        auto adjustedWidth = hostWidth, adjustedHeight = hostHeight;
        ASSERT_TRUE (gui->adjust_size (plugin, &adjustedWidth, &adjustedHeight));

        EXPECT_GE ((int) adjustedWidth, rules->getMinimumWidth());
        EXPECT_LE ((int) adjustedWidth, rules->getMaximumWidth());
        EXPECT_GE ((int) adjustedHeight, rules->getMinimumHeight());
        EXPECT_LE ((int) adjustedHeight, rules->getMaximumHeight());
        EXPECT_NEAR ((double) adjustedWidth, adjustedHeight * ratio, 1.0);

        XResizeWindow (display, parent.get(), adjustedWidth, adjustedHeight);
        ASSERT_TRUE (gui->set_size (plugin, adjustedWidth, adjustedHeight));
        ASSERT_TRUE (gui->get_size (plugin, &width, &height));
        EXPECT_EQ (std::make_pair (width, height), std::make_pair (adjustedWidth, adjustedHeight));

        EXPECT_TRUE (host.pumpUntil (plugin, 5000, [&]
        {
            return sizeOf (display, editorWindow) == std::make_pair (adjustedWidth, adjustedHeight);
        }));
    }

    // The size came from the host, so the editor asks for nothing.
    EXPECT_TRUE (host.resizeRequests.empty());

    ASSERT_TRUE (gui->hide (plugin));
    EXPECT_TRUE (host.pumpUntil (plugin, 5000, [&] { return ! isViewable (display, editorWindow); }));
    ASSERT_TRUE (gui->show (plugin));
    EXPECT_TRUE (host.pumpUntil (plugin, 5000, [&] { return isViewable (display, editorWindow); }));

    // Destroying removes the window and hands the host's timer and descriptors back.
    gui->destroy (plugin);
    EXPECT_TRUE (parent.children().empty());
    EXPECT_TRUE (host.timers.empty());
    EXPECT_TRUE (host.fds.empty());

    // And the editor opens again.
    std::optional<ParentWindow> secondParent;
    const auto reopened = openEditor (secondParent);
    ASSERT_NE (reopened, 0u);
    EXPECT_TRUE (pumpUntilDrawn (reopened));
    gui->destroy (plugin);
    EXPECT_TRUE (secondParent->children().empty());
}

TEST_F (ClapGuiTest, ThePluginCanGoWithItsEditorOpen)
{
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));

    std::optional<ParentWindow> parent;
    const auto editorWindow = openEditor (parent);
    ASSERT_NE (editorWindow, 0u);
    EXPECT_TRUE (pumpUntilDrawn (editorWindow));

    // Deactivate, destroy and deinit with the editor still open.
    instance->destroy();
    scope.reset();

    EXPECT_TRUE (parent->children().empty());
    EXPECT_TRUE (host.timers.empty());
    EXPECT_TRUE (host.fds.empty());
}

//==============================================================================
TEST_F (ClapGuiTest, TheWindowAppearsAtShowNotAtSetParent)
{
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui->get_size (plugin, &width, &height));

    ParentWindow parent (display, width, height);
    clap_window_t window { CLAP_WINDOW_API_X11, {} };
    window.x11 = parent.get();
    ASSERT_TRUE (gui->set_parent (plugin, &window));

    const auto children = parent.children();
    ASSERT_EQ (children.size(), 1u);
    host.pump (plugin, 200);
    EXPECT_FALSE (isViewable (display, children.front()));

    ASSERT_TRUE (gui->show (plugin));
    EXPECT_TRUE (host.pumpUntil (plugin, 5000, [&] { return isViewable (display, children.front()); }));
}

TEST_F (ClapGuiTest, AdjustSizeGivesTheLargestSizeOfTheRatioInsideTheProposal)
{
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    // The editor: 751:720, from 585 x 560 to 2400 x 1600.
    const struct { uint32_t width, height, adjustedWidth, adjustedHeight; } cases[] {
        { 751, 720, 751, 720 },     // already usable
        { 1126, 720, 751, 720 },    // too wide: the height decides
        { 720, 1126, 720, 690 },    // too tall: the width decides
        { 1000, 1000, 1000, 959 },
        { 3000, 1000, 1043, 1000 },
        { 9000, 9000, 1669, 1600 }, // the maximum height decides
        { 10, 10, 585, 561 },       // nothing fits: the smallest size
        { 600, 100, 585, 561 },
    };

    for (const auto& proposal : cases)
    {
        SCOPED_TRACE (std::to_string (proposal.width) + " x " + std::to_string (proposal.height));
        auto width = proposal.width, height = proposal.height;
        ASSERT_TRUE (gui->adjust_size (plugin, &width, &height));
        EXPECT_EQ (std::make_pair (width, height), std::make_pair (proposal.adjustedWidth, proposal.adjustedHeight));

        // What adjust_size gives, set_size takes.
        EXPECT_TRUE (gui->set_size (plugin, width, height));
    }
}

TEST_F (ClapGuiTest, ASizeTheEditorCannotTakeChangesNothing)
{
    std::optional<ParentWindow> parent;
    const auto editorWindow = openDrawnEditor (parent);
    ASSERT_NE (editorWindow, 0u);
    const auto before = editorSize();

    const std::pair<uint32_t, uint32_t> refused[] {
        { 333, 222 },   // below the minimum
        { 9000, 9000 }, // above the maximum
        { 1126, 720 },  // off the ratio
        { 752, 720 },   // one pixel off the ratio
        { 0, 0 },
    };

    for (const auto& [refusedWidth, refusedHeight] : refused)
    {
        SCOPED_TRACE (std::to_string (refusedWidth) + " x " + std::to_string (refusedHeight));
        EXPECT_FALSE (gui->set_size (plugin, refusedWidth, refusedHeight));
        EXPECT_EQ (editorSize(), before);
    }

    host.pump (plugin, 200);
    EXPECT_EQ (sizeOf (display, editorWindow), before);
    EXPECT_TRUE (host.resizeRequests.empty());
}

TEST_F (ClapGuiTest, ARefusedResizeRequestPutsTheEditorBack)
{
    host.acceptsResizeRequests = false;

    std::optional<ParentWindow> parent;
    const auto editorWindow = openDrawnEditor (parent);
    ASSERT_NE (editorWindow, 0u);
    const auto hostSize = editorSize();
    const auto [width, height] = hostSize;

    // The editor's own resize corner asks for more; the host says no.
    drag (display, editorWindow, (int) width - 3, (int) height - 3, (int) width + 97, (int) height + 37);
    ASSERT_TRUE (host.pumpUntil (plugin, 5000, [&] { return ! host.resizeRequests.empty(); }));
    EXPECT_GT (host.resizeRequests.back().first, width);

    EXPECT_EQ (editorSize(), hostSize);
    EXPECT_TRUE (host.pumpUntil (plugin, 5000, [&] { return sizeOf (display, editorWindow) == hostSize; }));
}

TEST_F (ClapGuiTest, TheUsersEditsMarkTheStateDirtyAndALoadDoesNot)
{
    std::optional<ParentWindow> parent;
    const auto editorWindow = openDrawnEditor (parent);
    ASSERT_NE (editorWindow, 0u);
    EXPECT_EQ (host.dirtyMarks.load(), 0);

    const auto [width, height] = editorSize();
    const auto layout = EditorLayout::forSize ((int) width, (int) height);

    // Not the first key, which the editor may have focused when it opened: a click on it
    // would leave the X focus where it is.
    constexpr int keyE = 4;
    const auto keyECentre = layout.keyButtons[keyE].getCentre();
    click (display, editorWindow, keyECentre.x, keyECentre.y);
    ASSERT_TRUE (host.pumpUntil (plugin, 5000, [&] { return host.dirtyMarks.load() > 0; }));
    const auto marksAfterClick = host.dirtyMarks.load();

    // Typing into the frequency box. The box takes keys only while the editor's window
    // has the X input focus, which other programs' new windows can take away; typing
    // again replaces the text.
    const auto typed = [&]
    {
        return host.pumpUntil (plugin, 2000, [&] { return testing_helpers::savedState (plugin) == testing_helpers::stateOf (keyE, "440"); });
    };

    for (int attempt = 0; attempt < 5; ++attempt)
    {
        typeDigitsAt (display, editorWindow, layout.frequencyInput.getCentreX(), layout.frequencyInput.getCentreY(), "440");

        if (typed())
            break;
    }

    EXPECT_EQ (testing_helpers::savedState (plugin), testing_helpers::stateOf (keyE, "440"));
    EXPECT_GT (host.dirtyMarks.load(), marksAfterClick);

    // The open editor shows a load on its next tick, which runs on the host's loop: the
    // key of A lights up.
    constexpr int keyA = 9;
    const auto keyAButton = layout.keyButtons[keyA];
    const auto keyABefore = capture (display, editorWindow);
    ASSERT_TRUE (keyABefore.has_value());

    const auto marksBeforeLoad = host.dirtyMarks.load();
    testing_helpers::ReadStream stream { testing_helpers::stateOf (keyA, "2.5k") };
    ASSERT_TRUE (testing_helpers::loadState (plugin, stream));
    host.pump (plugin, 200);
    EXPECT_EQ (host.dirtyMarks.load(), marksBeforeLoad);

    EXPECT_TRUE (host.pumpUntil (plugin, 5000, [&]
    {
        const auto now = capture (display, editorWindow);
        return now.has_value() && ! testing_helpers::sameImages (now->getClippedImage (keyAButton),
                                                                  keyABefore->getClippedImage (keyAButton));
    }));

    EXPECT_EQ (host.dirtyMarksOffMainThread.load(), 0);
}

TEST_F (ClapGuiTest, TheClickedBoxKeepsTheKeyboardFocusWhenTheWindowManagerMovesItAway)
{
    std::optional<ParentWindow> parent;
    const auto editorWindow = openDrawnEditor (parent);
    ASSERT_NE (editorWindow, 0u);

    const auto [width, height] = editorSize();
    const auto layout = EditorLayout::forSize ((int) width, (int) height);
    // Not the first key, which the editor may have focused when it opened: a click on it
    // would leave the X focus where it is.
    constexpr int keyE = 4;
    const auto key = layout.keyButtons[keyE].getCentre();
    const auto box = layout.frequencyInput.getCentre();

    const auto editorHasTheFocus = [&]
    {
        ::Window focused = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focused, &revertTo);
        return focused == editorWindow;
    };

    // A user's first steps in a host whose window manager focuses the host's window on
    // every click: a key, then the box, then typing. Each click takes the focus away from
    // the editor's window before it arrives, and the clicked component takes it back.
    // Other programs' windows may take the focus as well; the steps are then repeated,
    // the typing replacing what an earlier attempt left in the box.
    const auto typed = [&]
    {
        clickThroughWindowManager (display, parent->get(), editorWindow, key.x, key.y);

        if (! host.pumpUntil (plugin, 2000, editorHasTheFocus))
            return false;

        clickThroughWindowManager (display, parent->get(), editorWindow, box.x, box.y);
        host.pump (plugin, 200);
        pressKey (display, editorWindow, XK_a, ControlMask);

        for (const auto digit : std::string ("440"))
            pressKey (display, editorWindow, (KeySym) (XK_0 + (digit - '0')));

        return host.pumpUntil (plugin, 2000, [&] { return testing_helpers::savedState (plugin) == testing_helpers::stateOf (keyE, "440"); });
    };

    for (int attempt = 0; attempt < 3 && ! typed(); ++attempt)
    {
    }

    EXPECT_EQ (testing_helpers::savedState (plugin), testing_helpers::stateOf (keyE, "440"));
}

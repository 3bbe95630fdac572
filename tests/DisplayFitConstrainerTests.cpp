/*
 * Tests the limits that keep the editor's window inside its display. Fitting to a user area, less
 * what surrounds the component, sets the largest size at the editor's aspect ratio. The largest
 * size never drops below the fixed smallest size or rises above the fixed largest one, and the
 * call reports whether anything changed. A corner drag is then clamped to that size. A last test
 * puts the real editor in a desktop window under a holder with a bar that comes and goes, and
 * checks the whole window against the display.
 */
#include "editor/DisplayFitConstrainer.h"
#include "editor/EditorLayout.h"

#include "helpers/EditorDriving.h"

#include <gtest/gtest.h>

namespace
{
    // The width-to-height ratio both gives the rules their fixed aspect and lets the tests check
    // it.
    constexpr double editorRatio = (double) EditorLayout::baseWidth / (double) EditorLayout::baseHeight;

    /** The editor's own rules, on a component of the editor's base size. */
    struct EditorLikeRules
    {
        EditorLikeRules()    { component.setSize (EditorLayout::baseWidth, EditorLayout::baseHeight); }

        juce::Component component;
        // The fixed smallest size is 585 by 560 and the fixed largest is 2400 by 1600; the tests
        // below read these back from the getters.
        DisplayFitConstrainer rules { component, 585, 560, 2400, 1600, editorRatio };
    };

    juce::Rectangle<int> frameOf (const juce::Component& window)
    {
        // The native frame, title bar included, is added when the peer reports one, so the checks
        // compare the window's full height with the display.
        auto frame = window.getScreenBounds();

        if (const auto* peer = window.getPeer())
            if (const auto border = peer->getFrameSizeIfPresent())
                frame = border->addedTo (frame);

        return frame;
    }

    /** What the standalone program puts round the editor: a bar above it that comes and
        goes (the muted-input warning), and a window that follows the editor's size.
    */
    class HolderWithBar final : public juce::Component,
                                private juce::ComponentListener
    {
    public:
        explicit HolderWithBar (juce::Component& editorToHold) : editor (editorToHold)
        {
            addAndMakeVisible (editor);
            // Listening to the editor lets the holder follow every size the constrainer gives the
            // editor.
            editor.addComponentListener (this);
            fitEditor();
        }

        // The holder is destroyed before the editor it watches, so the listener must go first.
        ~HolderWithBar() override    { editor.removeComponentListener (this); }

        void showBar (int height)
        {
            barHeight = height;
            // The editor moves down below the bar, and the holder grows by the bar's height.
            editor.setTopLeftPosition (0, barHeight);
            fitEditor();
        }

    private:
        // Any move or resize of the editor resizes the holder; the window, told to fit its
        // content, follows.
        void componentMovedOrResized (juce::Component&, bool, bool) override    { fitEditor(); }
        void fitEditor()    { setSize (editor.getWidth(), editor.getHeight() + barHeight); }

        juce::Component& editor;
        int barHeight = 0;
    };
}

//==============================================================================
TEST (DisplayFitConstrainer, TheLargestSizeFitsTheUserAreaWithWhatSurroundsTheComponent)
{
    // In the first row the border is 60 at the top and 4 on the other sides: the room is 1592 by
    // 936, height limits, and 936 at the ratio gives 976 wide. In the last row the room is only
    // 510 high, so the smallest height wins and the largest size stays at least 585 wide.
    const struct
    {
        const char* name;
        juce::Rectangle<int> userArea;
        juce::BorderSize<int> around;
        int largestWidth, largestHeight;
    } cases[] = {
        { "1600 x 1000 with a title bar and a bar above", { 0, 0, 1600, 1000 }, { 60, 4, 4, 4 }, 976, 936 },
        { "1920 x 1200, nothing around",                  { 0, 0, 1920, 1200 }, {},             1252, 1200 },
        { "a second display right of the first",          { 1920, 0, 1280, 760 }, { 30, 0, 0, 0 }, 761, 730 },
        { "portrait: the width decides",                  { 0, 0, 800, 1280 },  {},             800, 767 },
        { "4K: the fixed largest size",                   { 0, 0, 3840, 2160 }, { 60, 4, 4, 4 }, 1669, 1600 },
        { "smaller than the smallest size",               { 0, 0, 800, 540 },   { 30, 0, 0, 0 }, 585, 561 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorLikeRules e;
        // Returns true when the limits changed; the second call with the same display must return
        // false.
        EXPECT_TRUE (e.rules.fitTo (c.userArea, c.around));
        EXPECT_EQ (e.rules.getMaximumWidth(), c.largestWidth);
        EXPECT_EQ (e.rules.getMaximumHeight(), c.largestHeight);
        EXPECT_EQ (e.rules.getMinimumWidth(), 585);
        EXPECT_EQ (e.rules.getMinimumHeight(), 560);
        EXPECT_EQ (e.rules.getFixedAspectRatio(), editorRatio);

        // The same display again changes nothing.
        EXPECT_FALSE (e.rules.fitTo (c.userArea, c.around));
    }
}

TEST (DisplayFitConstrainer, DraggingTheCornerStopsAtTheBottomOfASmallDisplay)
{
    // On a 1600 x 1000 display, 400 pixels to the right used to give an editor of
    // 1151 x 1103 in a window 1167 high.
    const juce::Rectangle<int> userArea (0, 0, 1600, 1000);
    const juce::BorderSize<int> around (60, 4, 4, 4);

    for (const auto drag : { juce::Point<int> (400, 0), juce::Point<int> (0, 400), juce::Point<int> (2000, 2000) })
    {
        SCOPED_TRACE (drag.toString());
        juce::Component parent;
        parent.setSize (3000, 3000);
        EditorLikeRules e;
        parent.addAndMakeVisible (e.component);
        e.rules.fitTo (userArea, around);

        // As the resize corner does it.
        const auto start = e.component.getBounds();
        // The four flags stretch only the bottom and right edges, as dragging the bottom-right
        // corner does.
        e.rules.setBoundsForComponent (&e.component, start.withSize (start.getWidth() + drag.x, start.getHeight() + drag.y),
                                       false, false, true, true);

        // Whichever way the drag goes, the aspect ratio ties the sides together, and the result
        // stops at the largest fitting size found for this display.
        EXPECT_EQ (e.component.getBounds(), start.withSize (976, 936));
        EXPECT_LE (around.addedTo (e.component.getBounds()).getHeight(), userArea.getHeight());
    }
}

TEST (DisplayFitConstrainer, WithoutAWindowTheFixedLimitsHold)
{
    EditorLikeRules e;
    // The component has no window here, so no display narrows the fixed largest size.
    e.rules.fitToDisplay();
    EXPECT_EQ (e.rules.getMaximumWidth(), 2400);
    EXPECT_EQ (e.rules.getMaximumHeight(), 1600);
}

//==============================================================================
/** The real editor in a window on the desktop (Xvfb will do). */
TEST (EditorDisplayFit, TheEditorsWindowStaysWithinItsDisplay)
{
    // The test needs a real native window, so it needs an X display.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the editor's window needs a display: run the tests under Xvfb";

    testing_helpers::EditorHarness h;
    auto& editor = *h.editor;
    HolderWithBar holder (editor);

    juce::DocumentWindow window ("Tonalith", juce::Colours::black, juce::DocumentWindow::minimiseButton, true);
    // With resize-to-fit, the window takes the holder's size and changes whenever the holder does.
    window.setContentNonOwned (&holder, true);
    window.setTopLeftPosition (20, 20);
    window.setVisible (true);
    // Lets the window's creation and its first layout run before any sizes are read.
    testing_helpers::dispatchPendingMessages();

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto userArea = display->userArea;

    // Dragged far beyond the display, as the resize corner does it.
    auto* rules = editor.getConstrainer();
    ASSERT_NE (rules, nullptr);
    // Starting and ending the resize brackets the call as a real corner drag does.
    rules->resizeStart();
    rules->setBoundsForComponent (&editor, editor.getBounds().withSize (4000, 4000), false, false, true, true);
    rules->resizeEnd();
    testing_helpers::dispatchPendingMessages();

    const auto surround = DisplayFitConstrainer::getSurround (editor);
    EXPECT_LE (frameOf (window).getHeight(), userArea.getHeight());
    EXPECT_LE (frameOf (window).getWidth(), userArea.getWidth());
    // The editor must keep the aspect ratio to within rounding.
    EXPECT_EQ (editor.getWidth(), juce::roundToInt (editor.getHeight() * editorRatio));

    // As large as fits: one side fills the room the display leaves.
    const auto room = surround.subtractedFrom (userArea);
    // Either the height is held by the fixed largest height or by the room's height, or the width
    // fills the room.
    EXPECT_TRUE (editor.getHeight() == juce::jmin (1600, room.getHeight()) || editor.getWidth() == room.getWidth());

    // A bar appearing above the editor makes the window taller: the editor gives way.
    holder.showBar (30);
    testing_helpers::dispatchPendingMessages();
    // The bar takes 30 more pixels of height, so the editor must shrink for the window to stay
    // inside the display.
    EXPECT_LE (frameOf (window).getHeight(), userArea.getHeight());
    EXPECT_EQ (editor.getWidth(), juce::roundToInt (editor.getHeight() * editorRatio));

    // Detaches the holder while both window and holder still exist.
    window.clearContentComponent();
}

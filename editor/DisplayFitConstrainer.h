#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    Size rules for a resizable component: a fixed aspect ratio between a smallest and a
    largest size, where the largest is lowered to what fits the user area of the display
    the component is on, together with whatever its window draws around it. A window
    taller than its display puts its own resize corner, and the bottom of what it shows,
    out of reach.

    It follows the component: when its window moves to another display, or gains or loses
    something around the component, the largest size is worked out again, and a component
    that no longer fits is made as large as now fits. The display is looked up again when
    a resize starts, for windows embedded in a host's, which hear of no move.
*/
class DisplayFitConstrainer final : public juce::ComponentBoundsConstrainer,
                                    private juce::ComponentMovementWatcher
{
public:
    //==============================================================================
    DisplayFitConstrainer (juce::Component& componentToFit, int minimumWidth, int minimumHeight,
                           int largestWidth, int largestHeight, double widthOverHeight);
    ~DisplayFitConstrainer() override;

    /** Lowers the largest size to what fits this user area with this border around the
        component, never below the smallest size of the ratio; returns whether it changed.
    */
    bool fitTo (juce::Rectangle<int> userArea, juce::BorderSize<int> around);

    /** Fits to the display the component is on now, and shrinks a component that no longer
        fits. Does nothing while the component has no window.
    */
    void fitToDisplay();

    /** What the component's window draws around it, its native frame included. */
    static juce::BorderSize<int> getSurround (const juce::Component& component);

    //==============================================================================
    void resizeStart() override;

private:
    //==============================================================================
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;

    //==============================================================================
    juce::Component& component;
    const int largestWidth, largestHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayFitConstrainer)
};

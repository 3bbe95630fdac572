/*
 * Lowers the largest size of a fixed-ratio constrainer to what fits the display the component is
 * on. Each watched move, resize, peer change or visibility change, and each resize start, calls
 * fitToDisplay. That method finds the display and the border from getSurround and passes them to
 * fitTo. A component larger than the new maximum is shrunk only when fitTo reports a change. The
 * setSize that follows comes back through componentMovedOrResized, where fitTo returns false, and
 * the chain stops.
 */
#include "editor/DisplayFitConstrainer.h"

//==============================================================================
DisplayFitConstrainer::DisplayFitConstrainer (juce::Component& componentToFit, int minimumWidth, int minimumHeight,
                                              int largestWidthToUse, int largestHeightToUse, double widthOverHeight)
    : juce::ComponentMovementWatcher (&componentToFit),
      component (componentToFit),
      largestWidth (largestWidthToUse),
      largestHeight (largestHeightToUse)
{
    // Until a display has been measured, the largest allowed size is the one given here.
    setSizeLimits (minimumWidth, minimumHeight, largestWidth, largestHeight);
    setFixedAspectRatio (widthOverHeight);
}

DisplayFitConstrainer::~DisplayFitConstrainer() = default;

//==============================================================================
bool DisplayFitConstrainer::fitTo (juce::Rectangle<int> userArea, juce::BorderSize<int> around)
{
    const auto room = around.subtractedFrom (userArea);
    const auto ratio = getFixedAspectRatio();
    auto width = juce::jmin (largestWidth, room.getWidth());
    auto height = juce::jmin (largestHeight, room.getHeight());

    // The largest size of the ratio inside both: the side too long for the other gives way.
    // Rounding never takes it past the room.
    if (ratio > 0.0)
    {
        // Example: a room of 1920 by 1010, a largest size of 1200 by 1600 and a ratio of 0.8. The
        // width 1200 exceeds 1010 * 0.8 = 808, so the limits become 808 by 1010.
        if (width > height * ratio)
            width = juce::roundToInt (height * ratio);
        else
            height = juce::roundToInt (width / ratio);
    }

    // A display smaller than the smallest size still gets the smallest size of the ratio.
    if (ratio <= 0.0)
    {
        width = juce::jmax (width, getMinimumWidth());
        height = juce::jmax (height, getMinimumHeight());
    }
    else if (width < getMinimumWidth() || height < getMinimumHeight())
    {
        // Width is set first, then height if the ratio leaves it short. With a smallest size of
        // 400 by 500 and a ratio of 0.8, a room 450 tall first gives 360 wide. That is below 400,
        // so the size becomes 400 by 500.
        width = getMinimumWidth();
        height = juce::roundToInt (width / ratio);

        if (height < getMinimumHeight())
        {
            height = getMinimumHeight();
            width = juce::roundToInt (height * ratio);
        }
    }

    if (width == getMaximumWidth() && height == getMaximumHeight())
        return false;

    setSizeLimits (getMinimumWidth(), getMinimumHeight(), width, height);
    return true;
}

void DisplayFitConstrainer::fitToDisplay()
{
    if (component.getPeer() == nullptr)
        return;

    // The display is the one covering the component's own screen bounds, not those of its window.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (component.getScreenBounds());

    if (display == nullptr || display->userArea.isEmpty())
        return;

    if (fitTo (display->userArea, getSurround (component))
        && (component.getWidth() > getMaximumWidth() || component.getHeight() > getMaximumHeight()))
        component.setSize (getMaximumWidth(), getMaximumHeight());
}

juce::BorderSize<int> DisplayFitConstrainer::getSurround (const juce::Component& component)
{
    const auto* window = component.getTopLevelComponent();
    const auto inner = component.getScreenBounds();
    auto outer = window->getScreenBounds();

    if (const auto* peer = window->getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            outer = frame->addedTo (outer);

    // BorderSize takes top, left, bottom, right. Each side is clamped at zero, so a component
    // reaching past its window's edge adds no negative border.
    return { juce::jmax (0, inner.getY() - outer.getY()), juce::jmax (0, inner.getX() - outer.getX()),
             juce::jmax (0, outer.getBottom() - inner.getBottom()), juce::jmax (0, outer.getRight() - inner.getRight()) };
}

//==============================================================================
void DisplayFitConstrainer::resizeStart()
{
    fitToDisplay();
}

void DisplayFitConstrainer::componentMovedOrResized (bool, bool)
{
    fitToDisplay();
}

void DisplayFitConstrainer::componentPeerChanged()
{
    fitToDisplay();
}

void DisplayFitConstrainer::componentVisibilityChanged()
{
    fitToDisplay();
}

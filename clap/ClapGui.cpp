#include "clap/ClapGui.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    /** The smallest whole numbers with this ratio, as hosts want an aspect ratio (751:720
        rather than 1.043:1): the first convergent of its continued fraction that matches.
    */
    std::pair<uint32_t, uint32_t> wholeNumberRatio (double ratio)
    {
        double previousNumerator = 0.0, previousDenominator = 1.0;
        double numerator = 1.0, denominator = 0.0;
        auto rest = ratio;

        for (int term = 0; term < 16; ++term)
        {
            const auto whole = std::floor (rest);
            const auto nextNumerator = whole * numerator + previousNumerator;
            const auto nextDenominator = whole * denominator + previousDenominator;

            if (nextNumerator > 1.0e6 || nextDenominator > 1.0e6)
                break;

            previousNumerator = std::exchange (numerator, nextNumerator);
            previousDenominator = std::exchange (denominator, nextDenominator);

            if (std::abs (numerator / denominator - ratio) < 1.0e-9 * ratio || rest - whole < 1.0e-12)
                break;

            rest = 1.0 / (rest - whole);
        }

        return { (uint32_t) numerator, (uint32_t) std::max (1.0, denominator) };
    }
}

//==============================================================================
ClapGui::ClapGui (std::unique_ptr<juce::AudioProcessorEditor> editorToShow, const ClapHostProxy& hostToUse)
    : host (hostToUse), eventLoop (host), editor (std::move (editorToShow)), agreedSize (editor->getLocalBounds())
{
    editor->addComponentListener (this);
    editor->addMouseListener (this, true);
}

ClapGui::~ClapGui()
{
    editor->removeMouseListener (this);
    editor->removeComponentListener (this);
}

bool ClapGui::isSupported (const char* api, bool isFloating)
{
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! isFloating;
}

//==============================================================================
double ClapGui::pixelScale() const
{
    if (auto* peer = editor->getPeer())
        return peer->getPlatformScaleFactor();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale;

    return 1.0;
}

uint32_t ClapGui::toPixels (int size) const
{
    return (uint32_t) std::max (1, juce::roundToInt (size * pixelScale()));
}

int ClapGui::fromPixels (uint32_t pixels) const
{
    return std::max (1, juce::roundToInt (std::min (pixels, 1u << 16) / pixelScale()));
}

ClapGui::SizeRules ClapGui::getSizeRules() const
{
    const auto* constrainer = editor->getConstrainer();

    if (! editor->isResizable())
        return { editor->getWidth(), editor->getHeight(), editor->getWidth(), editor->getHeight(), 0.0 };

    if (constrainer == nullptr)
        return { 1, 1, 1 << 16, 1 << 16, 0.0 };

    return { constrainer->getMinimumWidth(), constrainer->getMinimumHeight(), constrainer->getMaximumWidth(),
             constrainer->getMaximumHeight(), std::max (0.0, constrainer->getFixedAspectRatio()) };
}

bool ClapGui::isUsable (int width, int height) const
{
    const auto rules = getSizeRules();

    if (width < rules.minWidth || width > rules.maxWidth || height < rules.minHeight || height > rules.maxHeight)
        return false;

    // Either side may be the one rounded to the ratio, as JUCE's own resize corner does.
    return rules.aspectRatio <= 0.0 || width == juce::roundToInt (height * rules.aspectRatio)
           || height == juce::roundToInt (width / rules.aspectRatio);
}

//==============================================================================
std::pair<uint32_t, uint32_t> ClapGui::getSize() const
{
    return { toPixels (editor->getWidth()), toPixels (editor->getHeight()) };
}

bool ClapGui::canResize() const
{
    return editor->isResizable();
}

clap_gui_resize_hints_t ClapGui::getResizeHints() const
{
    const auto resizable = editor->isResizable();
    const auto ratio = getSizeRules().aspectRatio;
    const auto [ratioWidth, ratioHeight] = ratio > 0.0 ? wholeNumberRatio (ratio) : std::pair<uint32_t, uint32_t> {};

    return { resizable, resizable, ratio > 0.0, ratioWidth, ratioHeight };
}

std::pair<uint32_t, uint32_t> ClapGui::adjustSize (uint32_t width, uint32_t height) const
{
    const auto rules = getSizeRules();
    auto w = juce::jlimit (rules.minWidth, rules.maxWidth, fromPixels (width));
    auto h = juce::jlimit (rules.minHeight, rules.maxHeight, fromPixels (height));

    if (rules.aspectRatio > 0.0)
    {
        // The largest size of the ratio inside the proposal: the side that is too long
        // for the other gives way. Rounding never takes it past the proposal.
        if (w > h * rules.aspectRatio)
            w = juce::roundToInt (h * rules.aspectRatio);
        else
            h = juce::roundToInt (w / rules.aspectRatio);

        // Below a minimum, nothing fits: the smallest size of the ratio is nearest.
        if (w < rules.minWidth)
        {
            w = rules.minWidth;
            h = juce::roundToInt (w / rules.aspectRatio);
        }

        if (h < rules.minHeight)
        {
            h = rules.minHeight;
            w = juce::roundToInt (h * rules.aspectRatio);
        }
    }

    return { toPixels (w), toPixels (h) };
}

bool ClapGui::setSize (uint32_t width, uint32_t height)
{
    const auto w = fromPixels (width), h = fromPixels (height);

    if (toPixels (w) != width || toPixels (h) != height || ! isUsable (w, h))
        return false;

    resizeEditor (w, h);
    agreedSize = editor->getLocalBounds();
    return true;
}

bool ClapGui::setParent (const clap_window_t& window)
{
    // The editor's X11 window is created as a child of the host's, unmapped while the
    // editor is invisible.
    editor->addToDesktop (0, reinterpret_cast<void*> (window.x11));
    eventLoop.syncFds();
    return editor->getPeer() != nullptr;
}

void ClapGui::setVisible (bool shouldBeVisible)
{
    editor->setVisible (shouldBeVisible);
}

//==============================================================================
void ClapGui::resizeEditor (int width, int height)
{
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (width, height);
}

void ClapGui::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (! wasResized || resizingForHost)
        return;

    // The editor's own resize corner: the host follows, or the editor goes back.
    if (host.requestResize (toPixels (component.getWidth()), toPixels (component.getHeight())))
        agreedSize = component.getLocalBounds();
    else
        resizeEditor (agreedSize.getWidth(), agreedSize.getHeight());
}

void ClapGui::mouseDown (const juce::MouseEvent&)
{
    // The click has focused a component and taken the X focus back from the host's window.
    // When that focus arrives, the editor's window restores the component it remembered
    // when the window manager took the focus away, unless it remembers the clicked one.
    auto* peer = editor->getPeer();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (peer == nullptr || focused == nullptr || ! editor->isParentOf (focused))
        return;

    const auto* remembered = peer->getLastFocusedSubcomponent();

    if (remembered != editor.get() && remembered != focused)
    {
        peer->handleFocusLoss();
        peer->handleFocusGain();
    }
}

/*
 * Registers editor snapshots: each factory builds an EditorExample that owns a processor and an
 * editor on it. Before the editor is built, the example sets the key and the typed frequency on
 * the processor. It then stops the editor's timer, fixes the animation phase, can drop the
 * background image, and feeds a fixed spectrum, so each render is repeatable. makeEditor sizes the
 * example to the editor's 751 by 720 proportions at the requested width.
 */
#include "SnapshotRegistry.h"

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <vector>

namespace
{
    /** The editor with a processor of its own, which must outlive it. */
    class EditorExample final : public juce::Component
    {
    public:
        EditorExample (int key, const juce::String& typed, bool withSkin)
        {
            // Key and typed text are set on the processor before the editor is built on it.
            processor.selectedKey = key;
            processor.lastFreqInput.set (typed);
            editor = std::make_unique<TonalithAudioProcessorEditor> (processor);
            // With the timer stopped and the phase fixed, nothing moves between renders of the
            // same entry.
            editor->stopTimer();
            editor->setAnimationPhase (1.2f);

            if (! withSkin)
                editor->dropBackgroundImage();

            // A spectrum with a few peaks, as a voice would give.
            std::vector<float> levels (TonalithAudioProcessor::numSpectrumLevels);

            // Levels start at 0.25, peak where the sine nears ±1, about every 35 bins from bin 17,
            // and the peaks shrink linearly toward the top bin.
            for (size_t i = 0; i < levels.size(); ++i)
                levels[i] = 0.25f + 0.35f * std::pow (std::abs (std::sin ((float) i * 0.09f)), 6.0f)
                            * (1.0f - (float) i / (float) levels.size());

            editor->cardStrip.showSpectrum (levels.data(), (int) levels.size());

            addAndMakeVisible (*editor);
        }

        ~EditorExample() override
        {
            // The editor is released before the processor it was built on, which it must not
            // outlive.
            editor.reset();
        }

        void resized() override    { editor->setBounds (getLocalBounds()); }

    private:
        TonalithAudioProcessor processor;
        std::unique_ptr<TonalithAudioProcessorEditor> editor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorExample)
    };

    SnapshotRegistry::Factory makeEditor (int key, const char* typed, bool withSkin, int width = 751)
    {
        return [=]
        {
            auto example = std::make_unique<EditorExample> (key, typed, withSkin);
            // The height keeps the 751:720 ratio with integer division; a width of 1502 gives
            // 1440.
            example->setSize (width, width * 720 / 751);
            return std::unique_ptr<juce::Component> (std::move (example));
        };
    }
}

static const SnapshotRegistry::Entry noKey ("Editor-NoKey", makeEditor (-1, "", true));
static const SnapshotRegistry::Entry keyC ("Editor-C-315", makeEditor (0, "315", true));
static const SnapshotRegistry::Entry keyFSharp ("Editor-FsGb-349.23", makeEditor (6, "349.23", true));
static const SnapshotRegistry::Entry airBand ("Editor-C-33000", makeEditor (0, "33000", true));
static const SnapshotRegistry::Entry withoutKey ("Editor-NoKey-315", makeEditor (-1, "315", true));
static const SnapshotRegistry::Entry large ("Editor-C-440-1502", makeEditor (0, "440", true, 1502));
static const SnapshotRegistry::Entry fallback ("Editor-Fallback-C-315", makeEditor (0, "315", false));

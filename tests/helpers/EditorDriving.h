#pragma once

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "MessagePump.h"

#include <memory>

namespace testing_helpers
{
    /** Where a component lies in the window, in the window's own coordinates. */
    inline juce::Rectangle<int> areaInWindow (const juce::Component& window, const juce::Component& component)
    {
        return window.getLocalArea (&component, component.getLocalBounds());
    }

    /** A processor and an editor on it, driven like a user would: typing into the real
        text box, clicking the real buttons. The editor's own timer is stopped so that a
        test decides when a tick happens.
    */
    struct EditorHarness
    {
        EditorHarness()    { open(); }
        ~EditorHarness()   { close(); }

        /** Builds a new editor from the processor's current state. */
        void open()
        {
            close();
            editor = std::make_unique<TonalithAudioProcessorEditor> (processor);
            editor->stopTimer();

            // As a host shows it, so that mouse events find the component under them.
            editor->setVisible (true);
        }

        void close()
        {
            editor.reset();
            dispatchPendingMessages();
        }

        /** Replaces the box text as typing would, and delivers the change notification. */
        void type (const juce::String& text)
        {
            editor->frequencyEntry.frequencyInput.setText (text, true);
            dispatchPendingMessages();
        }

        /** A key pressed in the frequency box, as the keyboard delivers it to the box that
            has the focus. The box tells the editor of a change later, with a posted
            message: deliver decides whether that message arrives before this returns.
        */
        void pressKeyInBox (const juce::KeyPress& key, bool deliver = true)
        {
            editor->frequencyEntry.frequencyInput.keyPressed (key);

            if (deliver)
                dispatchPendingMessages();
        }

        void click (juce::Button& button)
        {
            button.triggerClick();
            dispatchPendingMessages();
        }

        void clickKey (int key)    { click (*editor->keySelector.keyButtons[key]); }
        void clickClear()          { click (editor->keySelector.clearButton); }

        void tick (int count = 1)
        {
            for (int i = 0; i < count; ++i)
                editor->timerCallback();
        }

        /** Types the text and lets the debounce run out. */
        void enter (const juce::String& text)
        {
            type (text);
            tick (TonalithAudioProcessorEditor::debounceTicks);
        }

        TonalithAudioProcessor processor;
        std::unique_ptr<TonalithAudioProcessorEditor> editor;
    };
}

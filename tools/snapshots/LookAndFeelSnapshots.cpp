/*
 * Registers look-and-feel snapshots: a panel of buttons and a text box laid out at the editor's
 * base sizes, and single buttons shown up close. Each preview owns its QVRLookAndFeel and sets it
 * before adding children. Its destructor clears that look-and-feel, so no component points at it
 * when the member is destroyed. Buttons are given states through toggle and setState, without
 * notifications, and some carry the component IDs "qmark" or "donate".
 */
#include "SnapshotRegistry.h"

#include "editor/QVRLookAndFeel.h"

namespace
{
    /** Buttons and a text box in the editor's look-and-feel, on the editor's dark
        background, in each state the look-and-feel draws differently.
    */
    class LookAndFeelPreview final : public juce::Component
    {
    public:
        LookAndFeelPreview()
        {
            // Set on the parent before any child is added, so every child inherits it.
            setLookAndFeel (&lookAndFeel);

            const char* const keys[] = { "C", "C#/Db", "D", "D#/Eb" };

            for (const auto* key : keys)
                addButton (key, {});

            // The four key buttons show normal, toggled, hover and pressed, in index order 0 to 3.
            keyButtons[1]->setToggleState (true, juce::dontSendNotification);
            keyButtons[2]->setState (juce::Button::buttonOver);
            keyButtons[3]->setState (juce::Button::buttonDown);

            addButton ("SHOW FULL CHART", {});
            addButton ("DID YOU KNOW?", "qmark");
            addButton ("DONATE", "donate");
            // The remaining buttons take indexes 4 to 8 in the order added; resized addresses them
            // by index, so the two must stay in step.
            addButton ("DID YOU KNOW?", "qmark")->setToggleState (true, juce::dontSendNotification);
            addButton ("DONATE", "donate")->setState (juce::Button::buttonOver);

            // Text takes the text colour in force when it is inserted, so add the box first.
            addAndMakeVisible (frequencyBox);
            frequencyBox.setText ("432");
        }

        ~LookAndFeelPreview() override
        {
            // Cleared in the body, which runs before the lookAndFeel member is destroyed.
            setLookAndFeel (nullptr);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff0d0a20));
        }

        void resized() override
        {
            // Sizes of the editor at its base size.
            for (int i = 0; i < 4; ++i)
                keyButtons[i]->setBounds (20 + 56 * i, 20, 51, 50);

            // Rows sit at y 84, 143 and 203, and the 174-wide buttons step by 194 across.
            keyButtons[4]->setBounds (20, 84, 667, 45);
            keyButtons[5]->setBounds (20, 143, 174, 46);
            keyButtons[6]->setBounds (214, 143, 174, 46);
            keyButtons[7]->setBounds (408, 143, 174, 46);
            keyButtons[8]->setBounds (20, 203, 174, 46);
            frequencyBox.setBounds (250, 20, 320, 50);
        }

    private:
        juce::TextButton* addButton (const juce::String& text, const juce::String& id)
        {
            // The array owns each button; the returned raw pointer stays valid while the preview
            // lives.
            auto* button = keyButtons.add (std::make_unique<juce::TextButton> (text));
            button->setComponentID (id);
            addAndMakeVisible (button);
            return button;
        }

        QVRLookAndFeel lookAndFeel;
        juce::OwnedArray<juce::TextButton> keyButtons;
        juce::TextEditor frequencyBox;
    };

    /** One button of the given size, to see its icon and caption up close. */
    class ButtonPreview final : public juce::Component
    {
    public:
        ButtonPreview (const juce::String& text, const juce::String& id, bool toggled)
        {
            // Here the look-and-feel is set on the button itself rather than on the parent.
            button.setLookAndFeel (&lookAndFeel);
            button.setButtonText (text);
            button.setComponentID (id);
            button.setToggleState (toggled, juce::dontSendNotification);
            addAndMakeVisible (button);
        }

        ~ButtonPreview() override
        {
            // Cleared before the button and the look-and-feel members are destroyed.
            button.setLookAndFeel (nullptr);
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xff0d0a20));
        }

        void resized() override
        {
            button.setBounds (getLocalBounds().reduced (6));
        }

    private:
        QVRLookAndFeel lookAndFeel;
        juce::TextButton button;
    };

    std::unique_ptr<juce::Component> buttonPreview (const juce::String& text, const juce::String& id,
                                                    bool toggled, int width, int height)
    {
        auto c = std::make_unique<ButtonPreview> (text, id, toggled);
        // The 12 extra pixels offset the 6-pixel inset on each side, so the button gets exactly
        // the requested size; 51 × 50 gives a 63 × 62 preview.
        c->setSize (width + 12, height + 12);
        return std::unique_ptr<juce::Component> (std::move (c));
    }
}

static const SnapshotRegistry::Entry panel ("LookAndFeelPanel", []
{
    auto c = std::make_unique<LookAndFeelPreview>();
    // 707 is 20 + 667 + 20, the widest button plus its margins, and 269 is the last row's 203 + 46
    // plus a 20-pixel margin.
    c->setSize (707, 269);
    return std::unique_ptr<juce::Component> (std::move (c));
});

// The key-button size in both toggle states, then the two wider buttons with their component IDs.
static const SnapshotRegistry::Entry normal ("LookAndFeelButtonNormal", [] { return buttonPreview ("G", {}, false, 51, 50); });
static const SnapshotRegistry::Entry toggled ("LookAndFeelButtonToggled", [] { return buttonPreview ("G", {}, true, 51, 50); });
static const SnapshotRegistry::Entry qmark ("LookAndFeelButtonQmark", [] { return buttonPreview ("DID YOU KNOW?", "qmark", false, 174, 46); });
static const SnapshotRegistry::Entry donate ("LookAndFeelButtonDonate", [] { return buttonPreview ("DONATE", "donate", false, 174, 46); });

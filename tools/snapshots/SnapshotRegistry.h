#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

//==============================================================================
/**
    The components the snapshot tool renders for review. Each snapshot source file
    registers its own with a static SnapshotRegistry::Entry, so adding a component
    touches no shared file.
*/
class SnapshotRegistry final
{
public:
    using Factory = std::function<std::unique_ptr<juce::Component>()>;

    struct Snapshot
    {
        juce::String name;
        Factory make;
    };

    /** Registers a snapshot when constructed; define one at namespace scope. */
    struct Entry
    {
        Entry (const juce::String& name, Factory make);
    };

    static std::vector<Snapshot>& all();

private:
    SnapshotRegistry() = delete;
};

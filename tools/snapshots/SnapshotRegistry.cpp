/*
 * Stores every snapshot in a function-local static vector, created on first use whatever the
 * static initialization order.
 */
#include "SnapshotRegistry.h"

SnapshotRegistry::Entry::Entry (const juce::String& name, Factory make)
{
    all().push_back ({ name, std::move (make) });
}

std::vector<SnapshotRegistry::Snapshot>& SnapshotRegistry::all()
{
    static std::vector<Snapshot> snapshots;
    return snapshots;
}

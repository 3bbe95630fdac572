#pragma once

#include "clap/ClapHostProxy.h"

#include <juce_events/juce_events.h>

// JUCE's list of the file descriptors its Linux message loop waits on; not part of juce_events.h.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <vector>

//==============================================================================
/**
    JUCE's message loop, run by the host's main loop while the editor is open.

    A plug-in has no thread of its own for JUCE's messages: the host wakes it through the
    file descriptors JUCE waits on (the X connection among them) and, as a backstop for
    messages posted without a descriptor, through a timer. Both are handed back when the
    loop is destroyed.
*/
class ClapEventLoop final : private juce::LinuxEventLoopInternal::Listener
{
public:
    /** Registers the timer and JUCE's current descriptors with the host. Main thread. */
    explicit ClapEventLoop (const ClapHostProxy& hostToUse);
    ~ClapEventLoop() override;

    /** Whether the host offers what this loop needs to run at all. */
    static bool canRun (const ClapHostProxy& host);

    /** Registers descriptors JUCE opened since the last call, unregisters closed ones. */
    void syncFds();

    void onTimer (clap_id timerId);
    void onFd (int fd);

private:
    //==============================================================================
    void fdCallbacksChanged() override;

    //==============================================================================
    const ClapHostProxy& host;
    clap_id timer = CLAP_INVALID_ID;
    std::vector<int> registeredFds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapEventLoop)
};

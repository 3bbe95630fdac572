#pragma once

#include "clap/ClapInterface.h"

#include <juce_core/juce_core.h>

#include <thread>

//==============================================================================
/**
    The host as one plug-in instance sees it: the services it offers (log, thread check,
    timers, file descriptors, editor requests, state) behind plain calls that do nothing
    when the host lacks the service.

    The host's extensions may only be asked for from init on, so until init() every call
    answers as if the host offered nothing. The thread that calls init() is the main
    thread unless the host's thread check says otherwise.
*/
class ClapHostProxy final
{
public:
    explicit ClapHostProxy (const clap_host_t& hostToUse);

    /** Looks the host's services up and takes this thread as the main thread; only the
        first call counts.
    */
    void init();


    //==============================================================================
    bool isMainThread() const;

    /** True on the main thread; anything else is reported to the host as its mistake. */
    bool checkMainThread (const char* call) const;

    void log (clap_log_severity severity, const juce::String& message) const;

    //==============================================================================
    /** Tells the host that the state it would save has changed. Main thread. */
    void markDirty() const;

    /** Asks the host to give the editor this size; true when the host agrees. */
    bool requestResize (uint32_t width, uint32_t height) const;

    //==============================================================================
    bool canUseTimers() const noexcept;
    bool canUseFds() const noexcept;

    /** A timer of the host's main loop, or CLAP_INVALID_ID when the host has none to give. */
    clap_id registerTimer (uint32_t periodMs) const;
    void unregisterTimer (clap_id timerId) const;

    bool registerFd (int fd, clap_posix_fd_flags_t flags) const;
    void unregisterFd (int fd) const;

private:
    //==============================================================================
    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return host.get_extension != nullptr ? static_cast<const Extension*> (host.get_extension (&host, id)) : nullptr;
    }

    //==============================================================================
    const clap_host_t& host;
    bool initialised = false;
    std::thread::id initThread;

    const clap_host_log_t* hostLog = nullptr;
    const clap_host_thread_check_t* hostThreadCheck = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_posix_fd_support_t* hostFds = nullptr;
    const clap_host_gui_t* hostGui = nullptr;
    const clap_host_state_t* hostState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapHostProxy)
};

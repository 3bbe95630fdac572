/*
 * Wraps one host's function table so the rest of the plug-in can use its services without testing
 * for each one. init looks up the log, thread-check, timer, descriptor, editor and state
 * extensions once and records the calling thread. Every later call tests its cached table and the
 * function in it, and does nothing, or answers false or CLAP_INVALID_ID, when either is missing.
 * Before init all the pointers are null, and isMainThread compares against a default thread id,
 * which equals no running thread.
 */
#include "clap/ClapHostProxy.h"

#include <utility>

ClapHostProxy::ClapHostProxy (const clap_host_t& hostToUse) : host (hostToUse)
{
}

void ClapHostProxy::init()
{
    // std::exchange sets the flag and returns its old value, so a repeated init keeps the first
    // thread and the first lookups.
    if (std::exchange (initialised, true))
        return;

    // create_plugin may run on any thread; init is the first main-thread call.
    initThread = std::this_thread::get_id();

    // Each lookup goes through extension(), which yields null when the host has no get_extension;
    // a null table turns the matching calls below into no-ops.
    hostLog = extension<clap_host_log_t> (CLAP_EXT_LOG);
    hostThreadCheck = extension<clap_host_thread_check_t> (CLAP_EXT_THREAD_CHECK);
    hostTimers = extension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    hostFds = extension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    hostGui = extension<clap_host_gui_t> (CLAP_EXT_GUI);
    hostState = extension<clap_host_state_t> (CLAP_EXT_STATE);
}

//==============================================================================
bool ClapHostProxy::isMainThread() const
{
    // The host's own answer wins; the thread recorded in init is only the fallback when the host
    // offers no thread check.
    if (hostThreadCheck != nullptr && hostThreadCheck->is_main_thread != nullptr)
        return hostThreadCheck->is_main_thread (&host);

    return std::this_thread::get_id() == initThread;
}

bool ClapHostProxy::checkMainThread (const char* call) const
{
    if (isMainThread())
        return true;

    log (CLAP_LOG_HOST_MISBEHAVING, juce::String (call) + " was called off the main thread");
    return false;
}

void ClapHostProxy::log (clap_log_severity severity, const juce::String& message) const
{
    if (hostLog != nullptr && hostLog->log != nullptr)
        hostLog->log (&host, severity, message.toRawUTF8());
}

//==============================================================================
void ClapHostProxy::markDirty() const
{
    if (hostState != nullptr && hostState->mark_dirty != nullptr)
        hostState->mark_dirty (&host);
}

bool ClapHostProxy::requestResize (uint32_t width, uint32_t height) const
{
    return hostGui != nullptr && hostGui->request_resize != nullptr && hostGui->request_resize (&host, width, height);
}

//==============================================================================
bool ClapHostProxy::canUseTimers() const noexcept
{
    return hostTimers != nullptr && hostTimers->register_timer != nullptr && hostTimers->unregister_timer != nullptr;
}

bool ClapHostProxy::canUseFds() const noexcept
{
    return hostFds != nullptr && hostFds->register_fd != nullptr && hostFds->unregister_fd != nullptr;
}

clap_id ClapHostProxy::registerTimer (uint32_t periodMs) const
{
    clap_id timerId = CLAP_INVALID_ID;

    // The host is asked only when it offers both timer functions. When it refuses, whatever it may
    // have written to timerId is replaced by CLAP_INVALID_ID, so callers need to test only the
    // returned id.
    if (canUseTimers() && ! hostTimers->register_timer (&host, periodMs, &timerId))
        timerId = CLAP_INVALID_ID;

    return timerId;
}

void ClapHostProxy::unregisterTimer (clap_id timerId) const
{
    // An invalid id, as a failed registerTimer returns, is never passed to the host, so callers
    // may unregister whatever registerTimer gave them.
    if (canUseTimers() && timerId != CLAP_INVALID_ID)
        hostTimers->unregister_timer (&host, timerId);
}

bool ClapHostProxy::registerFd (int fd, clap_posix_fd_flags_t flags) const
{
    // False both when the host lacks descriptor support and when it refuses this descriptor.
    return canUseFds() && hostFds->register_fd (&host, fd, flags);
}

void ClapHostProxy::unregisterFd (int fd) const
{
    if (canUseFds())
        hostFds->unregister_fd (&host, fd);
}

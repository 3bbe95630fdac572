#include "clap/ClapEventLoop.h"

#include <algorithm>

namespace juce
{
    // JUCE's Linux message pump: handles whatever is ready and returns at once. JUCE's own
    // plug-in wrappers drive it the same way.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // How often the host's timer runs JUCE's messages when no descriptor woke us first.
    constexpr uint32_t messageTimerPeriodMs = 20;

    // At most this many messages a timer tick, so that a busy editor never holds up the host.
    constexpr int messagesPerTick = 4;
}

//==============================================================================
ClapEventLoop::ClapEventLoop (const ClapHostProxy& hostToUse) : host (hostToUse)
{
    timer = host.registerTimer (messageTimerPeriodMs);
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
    syncFds();
}

ClapEventLoop::~ClapEventLoop()
{
    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
    host.unregisterTimer (timer);

    for (const auto fd : registeredFds)
        host.unregisterFd (fd);
}

bool ClapEventLoop::canRun (const ClapHostProxy& host)
{
    return host.canUseTimers() || host.canUseFds();
}

//==============================================================================
void ClapEventLoop::syncFds()
{
    if (! host.canUseFds())
        return;

    const auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    const auto isWanted = [&wanted] (int fd) { return std::find (wanted.begin(), wanted.end(), fd) != wanted.end(); };

    for (const auto fd : registeredFds)
        if (! isWanted (fd))
            host.unregisterFd (fd);

    registeredFds.erase (std::remove_if (registeredFds.begin(), registeredFds.end(), [&] (int fd) { return ! isWanted (fd); }),
                         registeredFds.end());

    // Reading only: JUCE never waits for a descriptor to become writable, and a writable
    // socket would wake the host all the time.
    for (const auto fd : wanted)
        if (std::find (registeredFds.begin(), registeredFds.end(), fd) == registeredFds.end()
            && host.registerFd (fd, CLAP_POSIX_FD_READ))
            registeredFds.push_back (fd);
}

void ClapEventLoop::fdCallbacksChanged()
{
    // JUCE adds its descriptors on the message thread, which is the host's main thread.
    if (host.isMainThread())
        syncFds();
}

void ClapEventLoop::onTimer (clap_id timerId)
{
    if (timerId != timer)
        return;

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    for (int message = 0; message < messagesPerTick && juce::dispatchNextMessageOnSystemQueue (true); ++message)
    {
    }
}

void ClapEventLoop::onFd (int fd)
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

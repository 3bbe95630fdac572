/*
 * A minimal CLAP host for tests. It loads the plug-in library once and answers the plug-in's
 * host-extension calls by recording into the ClapTestHost reached through host_data: timers, file
 * descriptors, logs, resize requests and dirty marks. runOnce then polls the recorded descriptors
 * and fires due timers on the caller's thread. ClapEntryScope pairs the entry's init with deinit,
 * and ClapInstance creates the factory's first plug-in and destroys it at most once. The expected
 * order is: loadClapEntry, a scope, its factory, an instance, then repeated runOnce calls.
 */
#include "ClapTestHost.h"

#include <chrono>
#include <cstring>
#include <fstream>

#include <dlfcn.h>
#include <poll.h>

namespace testing_helpers
{
    std::string clapPluginPath()
    {
       #ifdef TONALITH_CLAP_PATH
        // The path is fixed at build time; an empty path means no plug-in, which loadClapEntry
        // turns into null.
        return TONALITH_CLAP_PATH;
       #else
        return {};
       #endif
    }

    bool clapPluginIsSanitized()
    {
       #if TONALITH_CLAP_SANITIZED
        return true;
       #else
        return false;
       #endif
    }

    const clap_plugin_entry_t* loadClapEntry()
    {
        // A function-local static loads the library at most once per process. Later calls return
        // the same pointer, even when it is null, and the module is never closed, so the entry
        // stays valid.
        static const clap_plugin_entry_t* const entry = []() -> const clap_plugin_entry_t*
        {
            const auto path = clapPluginPath();

            // A missing or unreadable file gives null before dlopen is tried.
            if (path.empty() || ! std::ifstream (path).good())
                return nullptr;

            // RTLD_NOW resolves every symbol at load time, so unresolved symbols fail here rather
            // than later.
            auto* module = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

            if (module == nullptr)
                return nullptr;

            return static_cast<const clap_plugin_entry_t*> (dlsym (module, "clap_entry"));
        }();

        return entry;
    }

    double monotonicMs()
    {
        using namespace std::chrono;
        // The steady clock keeps timer due times from jumping when the wall clock changes.
        return duration<double, std::milli> (steady_clock::now().time_since_epoch()).count();
    }

    //==============================================================================
    namespace
    {
        ClapTestHost& hostOf (const clap_host_t* host)
        {
            // The constructor stores this in host_data.
            return *static_cast<ClapTestHost*> (host->host_data);
        }

        // The first callback answers for the main thread and the second for the audio thread; any
        // thread other than the main one counts as audio.
        const clap_host_thread_check_t threadCheck {
            [] (const clap_host_t* h) { return std::this_thread::get_id() == hostOf (h).mainThread; },
            [] (const clap_host_t* h) { return std::this_thread::get_id() != hostOf (h).mainThread; }
        };

        const clap_host_timer_support_t timerSupport {
            [] (const clap_host_t* h, uint32_t periodMs, clap_id* timerId)
            {
                auto& self = hostOf (h);
                *timerId = self.timers.empty() ? 1 : self.timers.rbegin()->first + 1;
                self.timers[*timerId] = periodMs;
                return true;
            },
            [] (const clap_host_t* h, clap_id timerId) { return hostOf (h).timers.erase (timerId) == 1; }
        };

        const clap_host_posix_fd_support_t fdSupport {
            [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
            {
                // Registering an fd that is already registered fails, because emplace inserts
                // nothing.
                return hostOf (h).fds.emplace (fd, flags).second;
            },
            [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags)
            {
                auto& fds = hostOf (h).fds;
                const auto found = fds.find (fd);

                if (found == fds.end())
                    return false;

                found->second = flags;
                return true;
            },
            [] (const clap_host_t* h, int fd) { return hostOf (h).fds.erase (fd) == 1; }
        };

        const clap_host_log_t logSupport {
            [] (const clap_host_t* h, clap_log_severity severity, const char* message)
            {
                // A null message is logged as an empty string.
                hostOf (h).addLog (severity, message != nullptr ? message : "");
            }
        };

        const clap_host_gui_t guiSupport {
            [] (const clap_host_t*) {},
            [] (const clap_host_t* h, uint32_t width, uint32_t height)
            {
                hostOf (h).resizeRequests.emplace_back (width, height);
                // Every request is recorded; the answer is whatever the test has set.
                return hostOf (h).acceptsResizeRequests;
            },
            [] (const clap_host_t*) { return false; },
            [] (const clap_host_t*) { return false; },
            [] (const clap_host_t*, bool) {}
        };

        const clap_host_state_t stateSupport {
            [] (const clap_host_t* h)
            {
                auto& self = hostOf (h);
                // Marks made off the main thread are counted separately so that tests can check
                // where they came from.
                ++self.dirtyMarks;

                if (std::this_thread::get_id() != self.mainThread)
                    ++self.dirtyMarksOffMainThread;
            }
        };
    }

    ClapTestHost::ClapTestHost (bool withThreadCheck) : offersThreadCheck (withThreadCheck)
    {
        host.clap_version = CLAP_VERSION;
        host.host_data = this;
        host.name = "Tonalith test host";
        host.vendor = "Corvane";
        host.url = "";
        host.version = "1.0.0";

        host.get_extension = [] (const clap_host_t* h, const char* id) -> const void*
        {
            // The thread-check extension is offered only when the host was built with it;
            // otherwise the plug-in gets null.
            const std::pair<const char*, const void*> extensions[] {
                { CLAP_EXT_THREAD_CHECK, hostOf (h).offersThreadCheck ? &threadCheck : nullptr },
                { CLAP_EXT_LOG, &logSupport },
                { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
                { CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport },
                { CLAP_EXT_GUI, &guiSupport },
                { CLAP_EXT_STATE, &stateSupport }
            };

            for (const auto& [name, extension] : extensions)
                if (id != nullptr && std::strcmp (name, id) == 0)
                    return extension;

            return nullptr;
        };

        host.request_restart = [] (const clap_host_t*) {};
        host.request_process = [] (const clap_host_t*) {};
        host.request_callback = [] (const clap_host_t*) {};
    }

    void ClapTestHost::addLog (clap_log_severity severity, std::string message)
    {
        // Logs may arrive from any thread, hence the lock.
        const std::lock_guard<std::mutex> lock (logLock);
        logs.emplace_back (severity, std::move (message));
    }

    std::vector<std::pair<clap_log_severity, std::string>> ClapTestHost::getLogs() const
    {
        const std::lock_guard<std::mutex> lock (logLock);
        // A copy is returned under the lock, so callers never see logs mid-append.
        return logs;
    }

    void ClapTestHost::runOnce (const clap_plugin_t* plugin, int waitMs)
    {
        std::vector<pollfd> waiting;

        for (const auto& [fd, flags] : fds)
            waiting.push_back ({ fd, (short) ((flags & CLAP_POSIX_FD_READ) != 0 ? POLLIN : 0), 0 });

        // With fds, poll waits up to waitMs and no further sleep follows; without fds, the host
        // sleeps waitMs so each call still takes about that long.
        if (waiting.empty() || poll (waiting.data(), waiting.size(), waitMs) <= 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (waiting.empty() ? waitMs : 0));

        const auto* fdCallbacks = static_cast<const clap_plugin_posix_fd_support_t*> (
            plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT));

        for (const auto& ready : waiting)
            if ((ready.revents & POLLIN) != 0 && fds.count (ready.fd) == 1)
                fdCallbacks->on_fd (plugin, ready.fd, CLAP_POSIX_FD_READ);

        // Every timer at the shortest period that was asked for; hosts are no more precise.
        if (! timers.empty() && monotonicMs() >= nextTimerDue)
        {
            const auto* timerCallbacks = static_cast<const clap_plugin_timer_support_t*> (
                plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT));
            // The map is copied because on_timer may register or unregister timers while this loop
            // runs.
            const auto ids = timers;
            // The period is capped at 1000 ms. For example, timers of 16 and 50 ms all fire
            // together every 16 ms.
            uint32_t period = 1000;

            for (const auto& [id, periodMs] : ids)
            {
                timerCallbacks->on_timer (plugin, id);
                period = std::min (period, periodMs);
            }

            // The next run is measured from after the callbacks, so slow callbacks push it back.
            nextTimerDue = monotonicMs() + period;
        }
    }

    //==============================================================================
    ClapEntryScope::ClapEntryScope (const clap_plugin_entry_t& entryToUse)
        : entry (entryToUse), initialised (entry.init (clapPluginPath().c_str()))
    {
    }

    ClapEntryScope::~ClapEntryScope()
    {
        // deinit is called only when init succeeded.
        if (initialised)
            entry.deinit();
    }

    const clap_plugin_factory_t* ClapEntryScope::getFactory() const
    {
        return static_cast<const clap_plugin_factory_t*> (entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
    }

    //==============================================================================
    ClapInstance::ClapInstance (const clap_plugin_factory_t& factory, const ClapTestHost& host)
    {
        // Only the factory's first descriptor is created; without one, plugin stays null.
        const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);

        if (descriptor != nullptr)
            plugin = factory.create_plugin (&factory, host.get(), descriptor->id);
    }

    ClapInstance::~ClapInstance()
    {
        destroy();
    }

    void ClapInstance::destroy()
    {
        if (plugin != nullptr)
        {
            // plugin is cleared before destroy, so a second call or the destructor after destroy()
            // does nothing.
            const auto* destroyed = std::exchange (plugin, nullptr);
            destroyed->destroy (destroyed);
        }
    }
}

#pragma once

#include "clap/ClapInterface.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_helpers
{
    /** The path of the built Tonalith.clap, or empty when this build has none. */
    std::string clapPluginPath();

    /** True when the plug-in was built with sanitizers: only an instrumented program can load it. */
    bool clapPluginIsSanitized();

    /** The entry of the built plug-in, loaded once for the whole run; nullptr when there
        is no plug-in to load. The module stays loaded until the program ends.
    */
    const clap_plugin_entry_t* loadClapEntry();

    //==============================================================================
    /**
        The host side of one plug-in instance: a clap_host_t with the services Tonalith
        asks for (thread check, log, timers, file descriptors, GUI requests, state),
        recording what the plug-in does with them so that tests can look and drive its
        main loop. The thread that constructs it is the main thread.
    */
    class ClapTestHost final
    {
    public:
        /** A host without a thread check leaves the plug-in to find its main thread itself. */
        explicit ClapTestHost (bool offersThreadCheck = true);

        const clap_host_t* get() const noexcept { return &host; }

        /** Runs the plug-in's timers and readable descriptors for this long, as a host's
            main loop would, stopping early when done() answers true.
        */
        template <typename Done>
        bool pumpUntil (const clap_plugin_t* plugin, int milliseconds, Done&& done);

        void pump (const clap_plugin_t* plugin, int milliseconds);

        /** What the plug-in logged, from any thread. */
        std::vector<std::pair<clap_log_severity, std::string>> getLogs() const;
        void addLog (clap_log_severity severity, std::string message);

        const std::thread::id mainThread = std::this_thread::get_id();
        const bool offersThreadCheck;
        std::map<clap_id, uint32_t> timers;            // id -> period in ms
        std::map<int, clap_posix_fd_flags_t> fds;       // descriptor -> flags
        std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
        bool acceptsResizeRequests = true;

        /** mark_dirty calls, and those of them that came off the main thread. */
        std::atomic<int> dirtyMarks { 0 }, dirtyMarksOffMainThread { 0 };

    private:
        /** One round: calls on_fd for every readable descriptor and on_timer for every timer
            that is due, waiting at most waitMs for a descriptor.
        */
        void runOnce (const clap_plugin_t* plugin, int waitMs);

        clap_host_t host {};
        double nextTimerDue = 0.0;
        mutable std::mutex logLock;
        std::vector<std::pair<clap_log_severity, std::string>> logs;
    };

    /** Milliseconds on a monotonic clock. */
    double monotonicMs();

    template <typename Done>
    bool ClapTestHost::pumpUntil (const clap_plugin_t* plugin, int milliseconds, Done&& done)
    {
        const auto end = monotonicMs() + milliseconds;

        while (! done())
        {
            if (monotonicMs() > end)
                return false;

            runOnce (plugin, 5);
        }

        return true;
    }

    inline void ClapTestHost::pump (const clap_plugin_t* plugin, int milliseconds)
    {
        pumpUntil (plugin, milliseconds, [] { return false; });
    }

    //==============================================================================
    /** The entry initialised for the lifetime of the object. */
    class ClapEntryScope final
    {
    public:
        explicit ClapEntryScope (const clap_plugin_entry_t& entryToUse);
        ~ClapEntryScope();

        const clap_plugin_factory_t* getFactory() const;

        const clap_plugin_entry_t& entry;
        const bool initialised;

        ClapEntryScope (const ClapEntryScope&) = delete;
        ClapEntryScope& operator= (const ClapEntryScope&) = delete;
    };

    /** One plug-in instance created through the factory; destroyed with the object unless
        release() was called.
    */
    class ClapInstance final
    {
    public:
        ClapInstance (const clap_plugin_factory_t& factory, const ClapTestHost& host);
        ~ClapInstance();

        const clap_plugin_t* get() const noexcept { return plugin; }
        const clap_plugin_t* operator->() const noexcept { return plugin; }

        /** The plug-in's extension with this id, or nullptr. */
        template <typename Extension>
        const Extension* extension (const char* id) const
        {
            return static_cast<const Extension*> (plugin->get_extension (plugin, id));
        }

        /** Destroys the plug-in now. */
        void destroy();

        ClapInstance (const ClapInstance&) = delete;
        ClapInstance& operator= (const ClapInstance&) = delete;

    private:
        const clap_plugin_t* plugin = nullptr;
    };
}

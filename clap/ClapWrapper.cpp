/*
 * Exposes the audio processor to CLAP hosts on Linux. The exported entry counts initialisations
 * and hands out a factory, which creates ClapPlugin instances that the host owns until it calls
 * destroy. The host reaches each instance through static tables of lambdas that forward to one
 * member; the members themselves check the thread and state. Processing runs the processor on the
 * host's first output port, or on a scratch copy of the input when there is no output, then marks
 * each output channel constant. While an editor is open, JUCE's message loop is driven by the
 * host's timer and file-descriptor callbacks, and state passes through host streams, capped in
 * size and checked before loading.
 */
#include "clap/ClapInterface.h"

#include "TonalithConfig.h"
#include "processor/StateBlock.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's list of the file descriptors its Linux message loop waits on; not part of juce_events.h.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace juce
{
    // JUCE's Linux message pump: handles whatever is ready and returns at once. JUCE's own
    // plug-in wrappers drive it the same way.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
//==============================================================================
const std::string pluginId = std::string (tonalith::reverseDomain) + ".tonalith";

// The list ends with nullptr because hosts read the features array up to a null entry.
const char* const pluginFeatures[] { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT,
                                     CLAP_PLUGIN_FEATURE_ANALYZER,
                                     CLAP_PLUGIN_FEATURE_UTILITY,
                                     nullptr };

// The fields are, in order, CLAP version, id, name, vendor, URL, manual URL, support URL, version,
// description and features. The factory and every instance's table point at this one object.
const clap_plugin_descriptor_t descriptor { CLAP_VERSION,
                                            pluginId.c_str(),
                                            "Tonalith",
                                            "Corvane",
                                            tonalith::websiteUrl,
                                            "",
                                            "",
                                            "1.0.0",
                                            "",
                                            pluginFeatures };

// How often the host's timer runs JUCE's messages when no file descriptor woke us first.
constexpr uint32_t messageTimerPeriodMs = 20;

// Far beyond any real state block, so that a stream that never ends cannot exhaust memory.
constexpr size_t maxStateBytes = 64 * 1024 * 1024;

// The processor's buses are stereo; more channels than this are silenced without analysis.
constexpr int maxChannels = 2;

// The buffer that carries the input when the host gives no output to work in.
constexpr int scratchFrames = 1024;

// A null api counts as not X11, so callers need no null check of their own.
bool isX11 (const char* api)
{
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
}

/** Channels of a host buffer that can be used: up to the first missing channel. */
uint32_t usableChannels (const clap_audio_buffer_t* buffer)
{
    // A missing buffer or a missing channel array both mean no usable channels.
    if (buffer == nullptr || buffer->data32 == nullptr)
        return 0;

    uint32_t count = 0;

    // Counting stops at the first null channel pointer, so a buffer whose channel 1 is null yields
    // 1 even if channel 2 is present.
    while (count < buffer->channel_count && buffer->data32[count] != nullptr)
        ++count;

    return count;
}

/** The smallest whole numbers with this ratio, as hosts want an aspect ratio (751:720
    rather than 1.043:1): the first convergent of its continued fraction that matches.
*/
std::pair<uint32_t, uint32_t> wholeNumberRatio (double ratio)
{
    // The two pairs are seeded as 0/1 and 1/0 so that the first step yields the whole part of the
    // ratio as a fraction over 1.
    double previousNumerator = 0.0, previousDenominator = 1.0;
    double numerator = 1.0, denominator = 0.0;
    auto rest = ratio;

    // For ratio 1.5, the first term gives 1/1, which does not match, and rest becomes 2; the
    // second gives 2*1+1 over 2*1+0, that is 3/2, which matches, so the result is (3, 2).
    for (int term = 0; term < 16; ++term)
    {
        const auto whole = std::floor (rest);
        const auto nextNumerator = whole * numerator + previousNumerator;
        const auto nextDenominator = whole * denominator + previousDenominator;

        // Convergents past a million are dropped, which keeps both values within uint32_t and
        // stops an irrational ratio from running on until the term limit.
        if (nextNumerator > 1.0e6 || nextDenominator > 1.0e6)
            break;

        previousNumerator = std::exchange (numerator, nextNumerator);
        previousDenominator = std::exchange (denominator, nextDenominator);

        // The relative tolerance lets large and small ratios match alike; a zero fractional part
        // means the fraction is exact and also avoids dividing by zero below.
        if (std::abs (numerator / denominator - ratio) < 1.0e-9 * ratio || rest - whole < 1.0e-12)
            break;

        // The reciprocal of the fractional part supplies the next term of the continued fraction.
        rest = 1.0 / (rest - whole);
    }

    // If the very first convergent is refused, the seed 1/0 remains, and the denominator is raised
    // to 1 so the host never gets a zero.
    return { (uint32_t) numerator, (uint32_t) std::max (1.0, denominator) };
}

//==============================================================================
/**
    One plug-in instance as the host sees it: the processor, its editor while one is open,
    and the host's services that the instance uses.

    JUCE's message loop has no thread of its own here: while the editor is open, the host's
    main loop runs it, woken by JUCE's file descriptors and by a timer as a backstop.
*/
class ClapPlugin final : private juce::ComponentListener,
                         private juce::LinuxEventLoopInternal::Listener
{
public:
    // Besides keeping the host and copying the call table, construction starts JUCE through
    // juceInitialiser on the calling thread.
    explicit ClapPlugin (const clap_host_t& hostToUse);
    ~ClapPlugin() override;

    // plugin_data is set to the instance in the constructor, so this cast holds for every call the
    // host makes through the table.
    static ClapPlugin& from (const clap_plugin_t* plugin) { return *static_cast<ClapPlugin*> (plugin->plugin_data); }
    const clap_plugin_t* getPlugin() const noexcept { return &plugin; }

    // Asks the host when it offers thread-check, otherwise compares with the thread that created
    // the instance.
    bool isMainThread() const;

    /** True on the host's main thread; anything else is reported to the host as its mistake. */
    bool onMainThread (const char* call) const;

    //==============================================================================
    bool init();
    // Prepares the processor and sets active; it returns false on a wrong thread, with no
    // processor, or for a sample rate or frame count that is not positive.
    bool activate (double sampleRate, uint32_t maxFramesCount);
    // Does nothing when not active, so it is harmless to call twice.
    void deactivate();
    // Processing may start only after a successful activation.
    bool startProcessing() const noexcept { return active.load(); }
    void reset();
    // Called on the audio thread: it reads only the active flag and touches no host extension.
    clap_process_status process (const clap_process_t* processData) noexcept;
    // Returns one of the static tables below, or null for an unknown id.
    const void* getExtension (const char* id) const;

    //==============================================================================
    uint32_t countPorts (bool isInput) const;
    // The port count is checked through countPorts, so the index test also carries the main-thread
    // check.
    bool getPort (uint32_t index, bool isInput, clap_audio_port_info_t* info) const;
    uint32_t getLatency() const;
    uint32_t getTail() const;

    // Writes the processor's state to the host stream; the load below reads it back, up to
    // maxStateBytes.
    bool saveState (const clap_ostream_t* stream) const;
    bool loadState (const clap_istream_t* stream);

    //==============================================================================
    bool createGui (const char* api, bool isFloating);
    void destroyGui();
    bool getGuiSize (uint32_t* width, uint32_t* height) const;
    bool canResizeGui() const;
    bool getResizeHints (clap_gui_resize_hints_t* hints) const;
    bool adjustGuiSize (uint32_t* width, uint32_t* height) const;
    bool setGuiSize (uint32_t width, uint32_t height);
    bool setGuiParent (const clap_window_t* window);
    bool setGuiVisible (bool shouldBeVisible);

    // Only the timer registered in startMessageLoop is handled; any other id is ignored.
    void onTimer (clap_id timerId);
    // Hands a ready descriptor to JUCE's callback for it while an editor is open.
    void onFd (int fd);

private:
    //==============================================================================
    template <typename Extension>
    const Extension* hostExtension (const char* id) const
    {
        // Every host extension is null when the host offers no get_extension.
        return host.get_extension != nullptr ? static_cast<const Extension*> (host.get_extension (&host, id)) : nullptr;
    }

    // Silent when the host has no log extension.
    void log (clap_log_severity severity, const juce::String& message) const;

    // The four size helpers below need an open editor; the callers check editor first.
    double pixelScale() const;
    uint32_t toPixels (int size) const;
    int fromPixels (uint32_t pixels) const;
    juce::Rectangle<int> allowedSize (uint32_t width, uint32_t height) const;

    // Removes the listener, deletes the editor and stops the host-driven loop; it is safe to call
    // with no editor.
    void closeEditor();
    void startMessageLoop();
    void stopMessageLoop();
    void syncHostFds();

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    // JUCE calls this when its list of descriptors changes, so the host's registrations can
    // follow.
    void fdCallbacksChanged() override;

    //==============================================================================
    // JUCE is initialised first and shut down last, on the thread that creates the instance.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The host struct from the factory call; it has to outlive the instance, since every host call
    // passes &host.
    const clap_host_t& host;
    // A copy of pluginTable, differing only in plugin_data.
    clap_plugin_t plugin;
    // Stands in for the main thread when the host offers no thread-check extension.
    const std::thread::id creatingThread = std::this_thread::get_id();

    // These five stay null until init and remain null for any extension the host lacks.
    const clap_host_log_t* hostLog = nullptr;
    const clap_host_thread_check_t* hostThreadCheck = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_posix_fd_support_t* hostFdSupport = nullptr;
    const clap_host_gui_t* hostGui = nullptr;

    // Created once, in init; every member that uses it checks for null first, except reset and
    // process, which rely on active.
    std::unique_ptr<juce::AudioProcessor> processor;
    // Atomic because the audio thread reads it while the main thread activates and deactivates.
    std::atomic<bool> active { false };
    juce::AudioBuffer<float> scratch { maxChannels, scratchFrames };
    juce::MidiBuffer noMidi;
    // Rebuilt on each process call to point at the host's output channels; it is never owned here.
    std::array<float*, maxChannels> channels {};

    // Null whenever no GUI exists; most GUI members return false at once in that case.
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // True only inside setGuiSize, so the resulting resize is not sent back to the host as a
    // request.
    bool resizingForHost = false;
    // CLAP_INVALID_ID whenever no timer is registered with the host.
    clap_id messageTimer = CLAP_INVALID_ID;
    // The descriptors currently registered with the host, so they can be compared with JUCE's list
    // and unregistered later.
    std::vector<int> registeredFds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapPlugin)
};

//==============================================================================
// The tables the host calls through. Main-thread calls are refused elsewhere.

const clap_plugin_audio_ports_t audioPortsExtension {
    [] (const clap_plugin_t* p, bool isInput) { return ClapPlugin::from (p).countPorts (isInput); },
    [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        // Both port lambdas forward unchanged; getPort reaches the main-thread check through
        // countPorts.
        return ClapPlugin::from (p).getPort (index, isInput, info);
    }
};

// Save and load check the thread and their stream pointers themselves.
const clap_plugin_state_t stateExtension {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream) { return ClapPlugin::from (p).saveState (stream); },
    [] (const clap_plugin_t* p, const clap_istream_t* stream) { return ClapPlugin::from (p).loadState (stream); }
};

// Latency is checked for the main thread in getLatency.
const clap_plugin_latency_t latencyExtension { [] (const clap_plugin_t* p) { return ClapPlugin::from (p).getLatency(); } };

// getTail makes no thread check.
const clap_plugin_tail_t tailExtension { [] (const clap_plugin_t* p) { return ClapPlugin::from (p).getTail(); } };

const clap_plugin_gui_t guiExtension {
    [] (const clap_plugin_t* p, const char* api, bool isFloating)
    {
        // Only an embedded X11 window is offered, matching what createGui accepts.
        return ClapPlugin::from (p).onMainThread ("gui.is_api_supported") && isX11 (api) && ! isFloating;
    },
    [] (const clap_plugin_t* p, const char** api, bool* isFloating)
    {
        // Null out-pointers are refused rather than written through.
        if (! ClapPlugin::from (p).onMainThread ("gui.get_preferred_api") || api == nullptr || isFloating == nullptr)
            return false;

        *api = CLAP_WINDOW_API_X11;
        *isFloating = false;
        // Reports X11, embedded, which is the only combination that createGui accepts.
        return true;
    },
    [] (const clap_plugin_t* p, const char* api, bool isFloating) { return ClapPlugin::from (p).createGui (api, isFloating); },
    [] (const clap_plugin_t* p) { ClapPlugin::from (p).destroyGui(); },
    // JUCE takes the scale from the desktop's settings itself, as the interface allows.
    [] (const clap_plugin_t*, double) { return false; },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return ClapPlugin::from (p).getGuiSize (width, height); },
    [] (const clap_plugin_t* p) { return ClapPlugin::from (p).canResizeGui(); },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints) { return ClapPlugin::from (p).getResizeHints (hints); },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return ClapPlugin::from (p).adjustGuiSize (width, height); },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height) { return ClapPlugin::from (p).setGuiSize (width, height); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { return ClapPlugin::from (p).setGuiParent (window); },
    // The editor is only ever embedded, never a floating window of its own.
    [] (const clap_plugin_t*, const clap_window_t*) { return false; },
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p) { return ClapPlugin::from (p).setGuiVisible (true); },
    [] (const clap_plugin_t* p) { return ClapPlugin::from (p).setGuiVisible (false); }
};

// The timer id is forwarded so that onTimer can ignore timers that are not its own.
const clap_plugin_timer_support_t timerExtension {
    [] (const clap_plugin_t* p, clap_id timerId) { ClapPlugin::from (p).onTimer (timerId); }
};

// The readiness flags are dropped because only read readiness is ever registered.
const clap_plugin_posix_fd_support_t fdExtension {
    [] (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t) { ClapPlugin::from (p).onFd (fd); }
};

// The fields are, in order: descriptor, plugin_data (set for each instance), init, destroy,
// activate, deactivate, start_processing, stop_processing, reset, process, get_extension and
// on_main_thread.
const clap_plugin_t pluginTable {
    &descriptor,
    nullptr,
    [] (const clap_plugin_t* p) { return ClapPlugin::from (p).init(); },
    [] (const clap_plugin_t* p)
    {
        // The host hands ownership back. A wrong thread is reported, but refusing would leak.
        std::unique_ptr<ClapPlugin> instance (&ClapPlugin::from (p));
        // The unique_ptr deletes the instance when the lambda returns, after the check has logged
        // any wrong thread.
        instance->onMainThread ("destroy");
    },
    [] (const clap_plugin_t* p, double sampleRate, uint32_t, uint32_t maxFramesCount)
    {
        // The minimum frame count is ignored; only the maximum sizes the processor.
        return ClapPlugin::from (p).activate (sampleRate, maxFramesCount);
    },
    [] (const clap_plugin_t* p) { ClapPlugin::from (p).deactivate(); },
    [] (const clap_plugin_t* p) { return ClapPlugin::from (p).startProcessing(); },
    [] (const clap_plugin_t*) {},
    [] (const clap_plugin_t* p) { ClapPlugin::from (p).reset(); },
    [] (const clap_plugin_t* p, const clap_process_t* processData) { return ClapPlugin::from (p).process (processData); },
    [] (const clap_plugin_t* p, const char* id) { return ClapPlugin::from (p).getExtension (id); },
    // Tonalith never asks the host for a main-thread callback.
    [] (const clap_plugin_t*) {}
};

//==============================================================================
ClapPlugin::ClapPlugin (const clap_host_t& hostToUse) : host (hostToUse), plugin (pluginTable)
{
    // Lets from() recover this instance from the pointer the host passes back.
    plugin.plugin_data = this;
}

// The members are destroyed afterwards in reverse order, so the processor goes before
// juceInitialiser shuts JUCE down.
ClapPlugin::~ClapPlugin()
{
    // Whatever the host left open goes with the instance.
    closeEditor();

    // exchange clears active and reports its old value in one step, so resources are released only
    // if the instance was still active.
    if (active.exchange (false))
        processor->releaseResources();
}

// The host's answer takes precedence, because a host may create instances on a thread other than
// its main one.
bool ClapPlugin::isMainThread() const
{
    if (hostThreadCheck != nullptr && hostThreadCheck->is_main_thread != nullptr)
        return hostThreadCheck->is_main_thread (&host);

    // Without thread-check, the creating thread is taken to be the main thread.
    return std::this_thread::get_id() == creatingThread;
}

// Every main-thread member goes through here, so a refused call is logged as host misbehaviour
// before it returns false.
bool ClapPlugin::onMainThread (const char* call) const
{
    if (isMainThread())
        return true;

    // The call name lets the log show which entry point was misused.
    log (CLAP_LOG_HOST_MISBEHAVING, juce::String (call) + " was called off the main thread");
    return false;
}

void ClapPlugin::log (clap_log_severity severity, const juce::String& message) const
{
    // The message is passed as UTF-8, as the CLAP log call expects.
    if (hostLog != nullptr && hostLog->log != nullptr)
        hostLog->log (&host, severity, message.toRawUTF8());
}

//==============================================================================
bool ClapPlugin::init()
{
    // The host's extensions may be asked for from here on, not before.
    hostLog = hostExtension<clap_host_log_t> (CLAP_EXT_LOG);
    // These are fetched before the thread check so that the check itself can use thread-check and
    // report through the log.
    hostThreadCheck = hostExtension<clap_host_thread_check_t> (CLAP_EXT_THREAD_CHECK);
    hostTimers = hostExtension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    hostFdSupport = hostExtension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
    hostGui = hostExtension<clap_host_gui_t> (CLAP_EXT_GUI);

    // Nothing below runs off the main thread.
    if (! onMainThread ("init"))
        return false;

    // A repeated init keeps the existing processor.
    if (processor == nullptr)
    {
        // Makes this thread JUCE's message thread before the processor and any of its components
        // are created.
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        processor.reset (createPluginFilter());
    }

    // Fails when the processor factory returns null, and then every later call finds no processor.
    return processor != nullptr;
}

bool ClapPlugin::activate (double sampleRate, uint32_t maxFramesCount)
{
    // Writing the rate test as !(sampleRate > 0.0) also rejects NaN.
    if (! onMainThread ("activate") || processor == nullptr || ! (sampleRate > 0.0) || maxFramesCount == 0)
        return false;

    // A second activation without a deactivation starts over with the new settings.
    deactivate();

    // Frame counts above INT_MAX are clamped, since JUCE takes block sizes as int.
    const auto blockSize = (int) std::min (maxFramesCount, (uint32_t) std::numeric_limits<int>::max());
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    active = true;
    return true;
}

// The thread check comes last, so a call with nothing to do is not logged.
void ClapPlugin::deactivate()
{
    if (processor == nullptr || ! active.load() || ! onMainThread ("deactivate"))
        return;

    // active is cleared before the release, so a process call that runs meanwhile returns an error
    // instead of using a released processor.
    active = false;
    processor->releaseResources();
}

// No thread check: the host may call reset from the audio thread.
void ClapPlugin::reset()
{
    if (active.load())
        processor->reset();
}

// Returns CLAP_PROCESS_ERROR when inactive or given no data, and otherwise always continues.
clap_process_status ClapPlugin::process (const clap_process_t* processData) noexcept
{
    if (! active.load() || processData == nullptr)
        return CLAP_PROCESS_ERROR;

    // The clamp keeps the cast to int from wrapping for very large frame counts.
    const auto frames = (int) std::min (processData->frames_count, (uint32_t) std::numeric_limits<int>::max());
    // Only the first input port is read; a nonzero count with its usable channels taken as zero
    // yields numInputs 0.
    const auto* input = processData->audio_inputs_count > 0 ? processData->audio_inputs : nullptr;
    const auto numInputs = (int) usableChannels (input);

    // An empty block returns at once, before any buffer is touched or any constant flag is set.
    if (frames == 0)
        return CLAP_PROCESS_CONTINUE;

    if (processData->audio_outputs_count > 0 && usableChannels (processData->audio_outputs) > 0)
    {
        // The host's output channels are the processor's buffer; the input is copied across
        // only where the host did not already place it there.
        auto& output = processData->audio_outputs[0];
        // At most two output channels go to the processor; port 0 channels from 2 upward are
        // cleared by the loop at the end.
        const auto numChannels = std::min ((int) usableChannels (&output), maxChannels);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* destination = output.data32[channel];
            // An output channel with no input partner gets silence, so the processor never reads
            // stale memory.
            const auto* source = channel < numInputs ? input->data32[channel] : nullptr;

            if (source == nullptr)
                juce::FloatVectorOperations::clear (destination, frames);
            else if (source != destination)
                juce::FloatVectorOperations::copy (destination, source, frames);

            // The processor's buffer wraps the host's output memory directly, so no copy is made.
            channels[(size_t) channel] = destination;
        }

        // JUCE's buffer only refers to the pointers in channels and owns none of the memory.
        juce::AudioBuffer<float> buffer (channels.data(), numChannels, frames);
        processor->processBlock (buffer, noMidi);
    }
    else
    {
        // Nothing to write into: the input still reaches the analysis, a piece at a time.
        const auto numChannels = std::min (numInputs, maxChannels);

        // The input goes through in pieces of scratchFrames; 2500 frames run as 1024, 1024 and
        // 452. With no usable input the loop does not run.
        for (int start = 0; numChannels > 0 && start < frames; start += scratchFrames)
        {
            const auto count = std::min (scratchFrames, frames - start);

            for (int channel = 0; channel < numChannels; ++channel)
                scratch.copyFrom (channel, 0, input->data32[channel] + start, count);

            // Wraps scratch's first count samples of each channel, so the processor sees exactly
            // one piece at a time.
            juce::AudioBuffer<float> buffer (scratch.getArrayOfWritePointers(), numChannels, count);
            processor->processBlock (buffer, noMidi);
        }
    }

    // Every output is silence, including channels and ports beyond the processor's.
    for (uint32_t port = 0; processData->audio_outputs != nullptr && port < processData->audio_outputs_count; ++port)
    {
        // Each output port is handled up to its first null channel.
        auto& output = processData->audio_outputs[port];
        const auto numChannels = usableChannels (&output);
        // On port 0 the first two channels were already filled above, so clearing starts at
        // channel 2; other ports are cleared from channel 0.
        const auto firstUncleared = port == 0 ? (uint32_t) maxChannels : 0;

        for (auto channel = firstUncleared; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clear (output.data32[channel], frames);

        // Sets one bit per usable channel, so 2 channels give 0b11; 64 or more set all bits,
        // because shifting a 64-bit value by 64 is undefined.
        output.constant_mask = numChannels >= 64 ? ~uint64_t {} : (uint64_t { 1 } << numChannels) - 1;
    }

    return CLAP_PROCESS_CONTINUE;
}

// A null id yields null instead of reaching strcmp.
const void* ClapPlugin::getExtension (const char* id) const
{
    if (id == nullptr)
        return nullptr;

    // The addresses are of static tables shared by all instances; the instance is found again
    // through the plugin pointer each function receives.
    const std::pair<const char*, const void*> extensions[] { { CLAP_EXT_AUDIO_PORTS, &audioPortsExtension },
                                                             { CLAP_EXT_STATE, &stateExtension },
                                                             { CLAP_EXT_LATENCY, &latencyExtension },
                                                             { CLAP_EXT_TAIL, &tailExtension },
                                                             { CLAP_EXT_GUI, &guiExtension },
                                                             { CLAP_EXT_TIMER_SUPPORT, &timerExtension },
                                                             { CLAP_EXT_POSIX_FD_SUPPORT, &fdExtension } };

    // A linear search by string, so an id that matches no entry returns null.
    for (const auto& [name, extension] : extensions)
        if (std::strcmp (name, id) == 0)
            return extension;

    return nullptr;
}

//==============================================================================
uint32_t ClapPlugin::countPorts (bool isInput) const
{
    // Off the main thread the count is 0, which also makes getPort fail.
    if (processor == nullptr || ! onMainThread ("audio_ports.count"))
        return 0;

    return (uint32_t) processor->getBusCount (isInput);
}

bool ClapPlugin::getPort (uint32_t index, bool isInput, clap_audio_port_info_t* info) const
{
    // countPorts also performs the main-thread check, so a wrong thread yields a count of 0 and
    // false here.
    if (processor == nullptr || info == nullptr || index >= countPorts (isInput))
        return false;

    const auto* bus = processor->getBus (isInput, (int) index);
    // The bus at the same index in the other direction, used to decide whether the port can be
    // processed in place.
    const auto* partner = processor->getBus (! isInput, (int) index);
    // bus is non-null here because the index was checked against the bus count above.
    const auto numChannels = bus->getNumberOfChannels();

    *info = {};
    info->id = index;
    bus->getName().copyToUTF8 (info->name, CLAP_NAME_SIZE);
    // Only the first port in each direction is flagged as main.
    info->flags = index == 0 ? (uint32_t) CLAP_AUDIO_PORT_IS_MAIN : 0u;
    info->channel_count = (uint32_t) numChannels;
    // Any count other than 1 or 2 leaves the port type null.
    info->port_type = numChannels == 2 ? CLAP_PORT_STEREO : (numChannels == 1 ? CLAP_PORT_MONO : nullptr);
    // A port pairs in place only with the same-index port of the opposite direction that has as
    // many channels.
    info->in_place_pair = partner != nullptr && partner->getNumberOfChannels() == numChannels ? index : CLAP_INVALID_ID;
    return true;
}

uint32_t ClapPlugin::getLatency() const
{
    if (processor == nullptr || ! onMainThread ("latency.get"))
        return 0;

    // A negative latency from the processor is reported as 0.
    return (uint32_t) std::max (0, processor->getLatencySamples());
}

uint32_t ClapPlugin::getTail() const
{
    if (processor == nullptr)
        return 0;

    // Tail in frames is the seconds rounded up: 0.5 s at 48000 Hz gives 24000.
    const auto frames = std::ceil (processor->getTailLengthSeconds() * processor->getSampleRate());
    // Values at or above the uint32_t maximum, including infinity, give the maximum; negative
    // values give 0, and so does NaN, because every comparison with it is false.
    return frames >= (double) std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                     : (uint32_t) std::max (0.0, frames);
}

bool ClapPlugin::saveState (const clap_ostream_t* stream) const
{
    if (processor == nullptr || stream == nullptr || stream->write == nullptr || ! onMainThread ("state.save"))
        return false;

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    // The whole state is built in memory first, then streamed out.
    const auto* bytes = static_cast<const char*> (block.getData());

    // Streams may take fewer bytes than offered; one that takes none, or fails, ends the save.
    for (size_t written = 0; written < block.getSize();)
    {
        const auto remaining = block.getSize() - written;
        // The host stream reports how many bytes it took, or a value of 0 or less on failure.
        const auto result = stream->write (stream, bytes + written, remaining);

        if (result <= 0)
            return false;

        // The min keeps a stream that claims more than it was offered from pushing written past
        // the end of the block.
        written += std::min ((size_t) result, remaining);
    }

    return true;
}

bool ClapPlugin::loadState (const clap_istream_t* stream)
{
    if (processor == nullptr || stream == nullptr || stream->read == nullptr || ! onMainThread ("state.load"))
        return false;

    juce::MemoryBlock block;
    // The stream is read in 4 KiB pieces until it reports its end.
    char chunk[4096];

    for (;;)
    {
        // A negative result means a failed read, and zero means the end of the stream.
        const auto result = stream->read (stream, chunk, sizeof (chunk));

        if (result < 0)
            return false;

        if (result == 0)
            break;

        // The min stops a stream that reports more bytes than the chunk holds from reading past
        // it.
        const auto count = std::min ((size_t) result, sizeof (chunk));

        // The cap is checked before appending, so the block never grows past maxStateBytes.
        if (block.getSize() + count > maxStateBytes)
            return false;

        block.append (chunk, count);
    }

    // Only a block the processor accepts counts as restored; anything else changes nothing.
    if (! StateBlock::read (block.getData(), (int) block.getSize()).has_value())
        return false;

    // Reached only after the whole stream has been read and validated, so a failed load leaves the
    // processor's state as it was.
    processor->setStateInformation (block.getData(), (int) block.getSize());
    return true;
}

//==============================================================================
bool ClapPlugin::createGui (const char* api, bool isFloating)
{
    // A second create while an editor exists is refused, as is any api other than embedded X11.
    if (! onMainThread ("gui.create") || processor == nullptr || editor != nullptr || ! isX11 (api) || isFloating)
        return false;

    // Without the host's timer or file descriptor support nothing would ever run the editor.
    if (hostTimers == nullptr && hostFdSupport == nullptr)
        return false;

    // The editor is created with this thread as JUCE's message thread.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    editor.reset (processor->createEditorIfNeeded());

    if (editor == nullptr)
        return false;

    // Lets the editor's own resizes reach the host through componentMovedOrResized.
    editor->addComponentListener (this);
    // Started only once an editor exists; closeEditor stops it again.
    startMessageLoop();
    return true;
}

void ClapPlugin::destroyGui()
{
    // On a wrong thread the editor stays open and the call is only logged.
    if (onMainThread ("gui.destroy"))
        closeEditor();
}

void ClapPlugin::closeEditor()
{
    if (editor == nullptr)
        return;

    // The listener goes first, so deleting the editor sends no resize request to the host.
    editor->removeComponentListener (this);
    editor.reset();
    // Since the editor is already null here, syncHostFds returns early during teardown and only
    // stopMessageLoop changes the registrations.
    stopMessageLoop();
}

// Uses the scale of the editor's window when it has one, else the primary display's, else 1.
double ClapPlugin::pixelScale() const
{
    if (auto* peer = editor->getPeer())
        return peer->getPlatformScaleFactor();

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->scale;

    return 1.0;
}

// Logical to physical: 400 at scale 1.5 gives 600; the result is never below 1.
uint32_t ClapPlugin::toPixels (int size) const
{
    return (uint32_t) std::max (1, juce::roundToInt (size * pixelScale()));
}

int ClapPlugin::fromPixels (uint32_t pixels) const
{
    // Physical to logical: 600 at scale 1.5 gives 400; the input is capped at 65536 and the result
    // is never below 1.
    return std::max (1, juce::roundToInt (std::min (pixels, 1u << 16) / pixelScale()));
}

// A fixed-size editor keeps its current bounds whatever the host asks.
juce::Rectangle<int> ClapPlugin::allowedSize (uint32_t width, uint32_t height) const
{
    if (! editor->isResizable())
        return editor->getLocalBounds();

    juce::Rectangle<int> bounds (fromPixels (width), fromPixels (height));

    if (auto* constrainer = editor->getConstrainer())
        constrainer->checkBounds (bounds, editor->getLocalBounds(), {}, false, false, true, true);

    return bounds;
}

// The size is reported in physical pixels, scaled by pixelScale.
bool ClapPlugin::getGuiSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr || ! onMainThread ("gui.get_size"))
        return false;

    *width = toPixels (editor->getWidth());
    *height = toPixels (editor->getHeight());
    return true;
}

bool ClapPlugin::canResizeGui() const
{
    // The thread is checked only once an editor exists; a fixed-size editor answers false.
    return editor != nullptr && onMainThread ("gui.can_resize") && editor->isResizable();
}

bool ClapPlugin::getResizeHints (clap_gui_resize_hints_t* hints) const
{
    if (editor == nullptr || hints == nullptr || ! onMainThread ("gui.get_resize_hints"))
        return false;

    const auto resizable = editor->isResizable();
    const auto* constrainer = editor->getConstrainer();
    const auto ratio = resizable && constrainer != nullptr ? constrainer->getFixedAspectRatio() : 0.0;
    // A ratio of 0 means no fixed aspect, and the hint's ratio fields stay 0.
    const auto [ratioWidth, ratioHeight] = ratio > 0.0 ? wholeNumberRatio (ratio) : std::pair<uint32_t, uint32_t> {};

    *hints = { resizable, resizable, ratio > 0.0, ratioWidth, ratioHeight };
    return true;
}

bool ClapPlugin::adjustGuiSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr || ! onMainThread ("gui.adjust_size"))
        return false;

    // Nothing is resized here: the host's size is converted to logical units, constrained, and
    // converted back.
    const auto size = allowedSize (*width, *height);
    *width = toPixels (size.getWidth());
    *height = toPixels (size.getHeight());
    return true;
}

bool ClapPlugin::setGuiSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr || ! onMainThread ("gui.set_size"))
        return false;

    const auto size = allowedSize (width, height);
    // The setter restores resizingForHost when this function returns, even on an early exit.
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (size.getWidth(), size.getHeight());
    // Returns false when the size applied differs from the request: a fixed 400x300 editor at
    // scale 1 asked for 500x400 stays 400x300 and reports false.
    return toPixels (size.getWidth()) == width && toPixels (size.getHeight()) == height;
}

bool ClapPlugin::setGuiParent (const clap_window_t* window)
{
    // The api is checked before the thread, so a wrong api is refused without a log entry.
    if (editor == nullptr || window == nullptr || ! isX11 (window->api) || ! onMainThread ("gui.set_parent"))
        return false;

    // The editor's X11 window is created as a child of the host's.
    editor->setVisible (true);
    // The host's X11 window id is passed as the native parent, so the editor's window becomes its
    // child.
    editor->addToDesktop (0, reinterpret_cast<void*> (window->x11));
    // Creating the window can change JUCE's descriptors, so the host's registrations are brought
    // up to date.
    syncHostFds();
    // Success means JUCE created a native window for the editor.
    return editor->getPeer() != nullptr;
}

bool ClapPlugin::setGuiVisible (bool shouldBeVisible)
{
    if (editor == nullptr || ! onMainThread (shouldBeVisible ? "gui.show" : "gui.hide"))
        return false;

    // Only the component's visibility changes; the parent window stays as it is.
    editor->setVisible (shouldBeVisible);
    return true;
}

void ClapPlugin::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // The editor's own resize corner: ask the host to follow.
    if (wasResized && ! resizingForHost && hostGui != nullptr && hostGui->request_resize != nullptr)
        hostGui->request_resize (&host, toPixels (component.getWidth()), toPixels (component.getHeight()));
}

//==============================================================================
void ClapPlugin::startMessageLoop()
{
    // If registration fails, messageTimer stays invalid, so onTimer ignores every id.
    if (hostTimers != nullptr && hostTimers->register_timer != nullptr)
        if (! hostTimers->register_timer (&host, messageTimerPeriodMs, &messageTimer))
            messageTimer = CLAP_INVALID_ID;

    // From here on, JUCE's descriptor changes call fdCallbacksChanged.
    juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
    syncHostFds();
}

void ClapPlugin::stopMessageLoop()
{
    // The listener is removed first, so nothing re-registers descriptors while they are being
    // removed.
    juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);

    // messageTimer is valid only when hostTimers was non-null at registration, so dereferencing it
    // here is covered.
    if (messageTimer != CLAP_INVALID_ID && hostTimers->unregister_timer != nullptr)
        hostTimers->unregister_timer (&host, messageTimer);

    messageTimer = CLAP_INVALID_ID;

    if (hostFdSupport != nullptr && hostFdSupport->unregister_fd != nullptr)
        for (const auto fd : registeredFds)
            hostFdSupport->unregister_fd (&host, fd);

    // The list is cleared even when the host has no unregister call, so a later editor starts with
    // an empty list.
    registeredFds.clear();
}

void ClapPlugin::syncHostFds()
{
    // All three pointers are needed: keeping the lists in step requires registering as well as
    // unregistering.
    if (editor == nullptr || hostFdSupport == nullptr || hostFdSupport->register_fd == nullptr
        || hostFdSupport->unregister_fd == nullptr)
        return;

    // JUCE's list is what the host should watch; the two loops below make registeredFds match it.
    const auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    const auto isWanted = [&wanted] (int fd) { return std::find (wanted.begin(), wanted.end(), fd) != wanted.end(); };

    // Descriptors JUCE no longer uses are released at the host first.
    for (const auto fd : registeredFds)
        if (! isWanted (fd))
            hostFdSupport->unregister_fd (&host, fd);

    // Then they are dropped from the local list with the same test.
    registeredFds.erase (std::remove_if (registeredFds.begin(), registeredFds.end(), [&] (int fd) { return ! isWanted (fd); }),
                         registeredFds.end());

    // Reading only: JUCE never waits for a descriptor to become writable, and a writable
    // socket would wake the host all the time.
    for (const auto fd : wanted)
        if (std::find (registeredFds.begin(), registeredFds.end(), fd) == registeredFds.end()
            && hostFdSupport->register_fd (&host, fd, CLAP_POSIX_FD_READ))
            registeredFds.push_back (fd);
}

// Changes made on another thread are not passed on here; the next call on the main thread brings
// the host's list up to date.
void ClapPlugin::fdCallbacksChanged()
{
    // JUCE adds its descriptors on the message thread, which is the host's main thread.
    if (isMainThread())
        syncHostFds();
}

// Off the main thread the tick is only logged and no messages run.
void ClapPlugin::onTimer (clap_id timerId)
{
    if (timerId != messageTimer || ! onMainThread ("timer_support.on_timer"))
        return;

    // Marks the host's thread as JUCE's message thread before dispatching, since JUCE delivers
    // messages on that thread.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    // A few rounds at most, so that a busy editor never holds up the host's loop.
    for (int round = 0; round < 4 && juce::dispatchNextMessageOnSystemQueue (true); ++round)
    {
    }
}

// Descriptor callbacks that arrive with no editor open are ignored.
void ClapPlugin::onFd (int fd)
{
    if (editor == nullptr || ! onMainThread ("posix_fd_support.on_fd"))
        return;

    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    // Runs JUCE's handler for this descriptor, which reads what is ready on it.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

//==============================================================================
// The entry and the factory. The entry may be initialised more than once; the factory
// answers while at least one initialisation is in force.

std::atomic<int> entryInitCount { 0 };

// The factory lists one plug-in, and its descriptor is at index 0.
const clap_plugin_factory_t pluginFactory {
    [] (const clap_plugin_factory_t*) { return uint32_t { 1 }; },
    [] (const clap_plugin_factory_t*, uint32_t index) { return index == 0 ? &descriptor : nullptr; },
    [] (const clap_plugin_factory_t*, const clap_host_t* host, const char* id) -> const clap_plugin_t*
    {
        // Creation is refused before the entry is initialised, for an incompatible host version,
        // or for any id other than this plug-in's.
        if (entryInitCount.load() <= 0 || host == nullptr || ! clap_version_is_compatible (host->clap_version)
            || id == nullptr || pluginId != id)
            return nullptr;

        // Owned by the host until it calls destroy.
        return std::make_unique<ClapPlugin> (*host).release()->getPlugin();
    }
};

// The path argument is ignored, and initialisation always succeeds.
bool initEntry (const char*)
{
    ++entryInitCount;
    return true;
}

// The compare-exchange loop keeps the count from going below zero, so an extra deinit has no
// effect.
void deinitEntry()
{
    for (auto count = entryInitCount.load(); count > 0;)
        if (entryInitCount.compare_exchange_weak (count, count - 1))
            break;
}

// Only the plug-in factory is offered, and only while the entry is initialised.
const void* getFactory (const char* factoryId)
{
    if (entryInitCount.load() > 0 && factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
        return &pluginFactory;

    return nullptr;
}
} // namespace

// The exported symbol that hosts look up, with C linkage so that its name is not mangled.
extern "C" const clap_plugin_entry_t clap_entry { CLAP_VERSION, initEntry, deinitEntry, getFactory };


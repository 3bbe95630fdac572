#pragma once

#include "clap/ClapHostProxy.h"
#include "clap/JuceRuntime.h"

#include "processor/PluginProcessor.h"

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class ClapGui;

//==============================================================================
/**
    One plug-in instance as the host sees it: the processor, its editor while one is open,
    and the host's services that the instance uses.

    The host enters only through the static functions in the tables of ClapPlugin.cpp.
    Each one checks, once, that it runs on the thread the interface gives it and that the
    instance is in a state where the call means something, then calls one member; the
    members rely on that and check nothing again. A main-thread call on another thread is
    refused and reported to the host; a call in the wrong state is answered as having
    nothing to do.

    Creating an instance does nothing but remember the host, since hosts may create
    instances on any thread; JUCE and the processor start in init, on the main thread.
*/
class ClapPlugin final : private juce::AudioProcessorListener
{
public:
    explicit ClapPlugin (const clap_plugin_descriptor_t& descriptor, const clap_host_t& host);
    ~ClapPlugin() override;

    /** What the host holds; the instance is destroyed through it. */
    const clap_plugin_t* getPlugin() const noexcept { return &plugin; }

private:
    //==============================================================================
    static ClapPlugin& from (const clap_plugin_t* plugin) { return *static_cast<ClapPlugin*> (plugin->plugin_data); }

    /** What a call needs beyond its thread. */
    enum class Needs { nothing, init, active, editor };

    /** Whether a main-thread call may go on: reports a wrong thread, then checks the state. */
    bool enterOnMainThread (const char* call, Needs needs) const;

    /** Whether an audio-thread call may go on. Hosts may run these on any one thread at a
        time, and nothing may be logged or allocated here, so only the state is checked.
    */
    bool enterOnAudioThread() const noexcept { return active.load(); }

    //==============================================================================
    bool init();
    bool activate (double sampleRate, uint32_t maxFramesCount);
    void deactivate();
    void reset() noexcept;
    clap_process_status process (const clap_process_t& processData) noexcept;

    uint32_t countPorts (bool isInput) const;
    bool getPort (uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    uint32_t getLatency() const;
    uint32_t getTail() const;

    bool saveState (const clap_ostream_t& stream) const;
    bool loadState (const clap_istream_t& stream);

    bool createGui();

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    //==============================================================================
    // The host's entry points: check, then call one member.

    static bool clapInit (const clap_plugin_t*);
    static void clapDestroy (const clap_plugin_t*);
    static bool clapActivate (const clap_plugin_t*, double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    static void clapDeactivate (const clap_plugin_t*);
    static bool clapStartProcessing (const clap_plugin_t*);
    static void clapStopProcessing (const clap_plugin_t*);
    static void clapReset (const clap_plugin_t*);
    static clap_process_status clapProcess (const clap_plugin_t*, const clap_process_t*);
    static const void* clapGetExtension (const clap_plugin_t*, const char* id);
    static void clapOnMainThread (const clap_plugin_t*);

    static uint32_t clapPortsCount (const clap_plugin_t*, bool isInput);
    static bool clapPortsGet (const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t*);
    static uint32_t clapLatencyGet (const clap_plugin_t*);
    static uint32_t clapTailGet (const clap_plugin_t*);
    static bool clapStateSave (const clap_plugin_t*, const clap_ostream_t*);
    static bool clapStateLoad (const clap_plugin_t*, const clap_istream_t*);

    static bool clapGuiIsApiSupported (const clap_plugin_t*, const char* api, bool isFloating);
    static bool clapGuiGetPreferredApi (const clap_plugin_t*, const char** api, bool* isFloating);
    static bool clapGuiCreate (const clap_plugin_t*, const char* api, bool isFloating);
    static void clapGuiDestroy (const clap_plugin_t*);
    static bool clapGuiSetScale (const clap_plugin_t*, double scale);
    static bool clapGuiGetSize (const clap_plugin_t*, uint32_t* width, uint32_t* height);
    static bool clapGuiCanResize (const clap_plugin_t*);
    static bool clapGuiGetResizeHints (const clap_plugin_t*, clap_gui_resize_hints_t*);
    static bool clapGuiAdjustSize (const clap_plugin_t*, uint32_t* width, uint32_t* height);
    static bool clapGuiSetSize (const clap_plugin_t*, uint32_t width, uint32_t height);
    static bool clapGuiSetParent (const clap_plugin_t*, const clap_window_t*);
    static bool clapGuiSetTransient (const clap_plugin_t*, const clap_window_t*);
    static void clapGuiSuggestTitle (const clap_plugin_t*, const char* title);
    static bool clapGuiShow (const clap_plugin_t*);
    static bool clapGuiHide (const clap_plugin_t*);

    static void clapOnTimer (const clap_plugin_t*, clap_id timerId);
    static void clapOnFd (const clap_plugin_t*, int fd, clap_posix_fd_flags_t flags);

    static const clap_plugin_audio_ports_t audioPortsExtension;
    static const clap_plugin_state_t stateExtension;
    static const clap_plugin_latency_t latencyExtension;
    static const clap_plugin_tail_t tailExtension;
    static const clap_plugin_gui_t guiExtension;
    static const clap_plugin_timer_support_t timerExtension;
    static const clap_plugin_posix_fd_support_t fdExtension;

    //==============================================================================
    // The processor's buses are stereo; more channels than this are silenced without analysis.
    static constexpr int maxChannels = 2;

    // The buffer that carries the input when the host gives no output to work in.
    static constexpr int scratchFrames = 1024;

    clap_plugin_t plugin;
    ClapHostProxy host;

    // Started first and ended last, so that the editor and the processor go while JUCE runs.
    std::optional<JuceRuntime> juceRuntime;
    std::unique_ptr<TonalithAudioProcessor> processor;
    std::atomic<bool> active { false };

    juce::AudioBuffer<float> scratch { maxChannels, scratchFrames };
    juce::MidiBuffer noMidi;
    std::array<float*, maxChannels> channels {};

    std::unique_ptr<ClapGui> gui;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapPlugin)
};

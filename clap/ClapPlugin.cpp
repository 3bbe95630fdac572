/*
 * Adapts a JUCE audio processor to the CLAP function tables. Each static clap* callback finds its
 * ClapPlugin from the plug-in pointer and checks the thread and the instance's stage through
 * enterOnMainThread or enterOnAudioThread before it calls the member that does the work. init
 * creates juceRuntime and the processor; activate and deactivate pair prepareToPlay with
 * releaseResources and track this in the atomic active flag; gui holds the editor from gui.create
 * until gui.destroy. The destructor undoes whatever the host left open. Extension tables are
 * static constants shared by all instances and returned by name from clapGetExtension.
 */
#include "clap/ClapPlugin.h"

#include "clap/ClapGui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
    // Far beyond any real state block, so that a stream that never ends cannot exhaust memory.
    constexpr size_t maxStateBytes = 64 * 1024 * 1024;

    /** Channels of a host buffer that can be used: up to the first missing channel. */
    uint32_t usableChannels (const clap_audio_buffer_t* buffer)
    {
        // A null buffer or a null pointer array counts as no channels, so callers can pass an
        // absent port straight in.
        if (buffer == nullptr || buffer->data32 == nullptr)
            return 0;

        uint32_t count = 0;

        // Counting stops at the first null pointer: with channel_count 4 and data32 {a, b, null,
        // d} the result is 2, and d is never touched.
        while (count < buffer->channel_count && buffer->data32[count] != nullptr)
            ++count;

        return count;
    }

    /** The whole stream, or nothing when it fails or never ends. */
    std::optional<juce::MemoryBlock> readAll (const clap_istream_t& stream)
    {
        juce::MemoryBlock block;
        size_t size = 0;
        // Reads land in a fixed 4096-byte chunk and are appended to block, whose size runs ahead
        // of the data; size tracks the bytes actually read.
        char chunk[4096];

        for (;;)
        {
            const auto result = stream.read (&stream, chunk, sizeof (chunk));

            if (result < 0)
                return std::nullopt;

            // A zero read ends the stream, and the block is trimmed to the bytes read so that its
            // spare doubled space is not handed on as state.
            if (result == 0)
            {
                block.setSize (size);
                return block;
            }

            // A stream that reports more than it was offered counts as having filled the chunk, so
            // copyFrom never reads past chunk.
            const auto count = std::min ((size_t) result, sizeof (chunk));

            // Checked before growing: once 64 MiB are held, any further byte fails the whole read
            // instead of returning a truncated state.
            if (size + count > maxStateBytes)
                return std::nullopt;

            // The block doubles when full, so that a stream in many small reads costs a few
            // copies of it rather than one for each read.
            if (size + count > block.getSize())
                block.setSize (std::min (std::max (block.getSize() * 2, size + count), maxStateBytes));

            // After the growth above there is always room for count bytes at offset size; reads of
            // 4096 bytes take the block from 0 to 4096, 8192, then 16384 bytes. The int offset
            // stays in range because maxStateBytes is far below INT_MAX.
            block.copyFrom (chunk, (int) size, count);
            size += count;
        }
    }

    /** Streams may take fewer bytes than offered; one that takes none, or fails, ends the write. */
    bool writeAll (const clap_ostream_t& stream, const juce::MemoryBlock& block)
    {
        // Each pass offers everything still unwritten, starting at the current position.
        const auto* bytes = static_cast<const char*> (block.getData());

        for (size_t written = 0; written < block.getSize();)
        {
            const auto remaining = block.getSize() - written;
            const auto result = stream.write (&stream, bytes + written, remaining);

            // Zero counts as failure as well, since retrying a stream that takes nothing would
            // never finish.
            if (result <= 0)
                return false;

            // A stream that reports more than it was offered counts as having taken exactly the
            // remainder, so written never passes the block's size.
            written += std::min ((size_t) result, remaining);
        }

        return true;
    }
}

//==============================================================================
ClapPlugin::ClapPlugin (const clap_plugin_descriptor_t& descriptor, const clap_host_t& hostToUse)
    : plugin { &descriptor, this,
               clapInit, clapDestroy, clapActivate, clapDeactivate, clapStartProcessing, clapStopProcessing,
               clapReset, clapProcess, clapGetExtension, clapOnMainThread },
      host (hostToUse)
{
}

// gui goes first, while the processor that made its editor still exists; the listener added in
// init is removed before the processor is destroyed.
ClapPlugin::~ClapPlugin()
{
    // Whatever the host left open goes with the instance.
    gui.reset();

    if (processor != nullptr)
    {
        processor->removeListener (this);

        // exchange clears active and returns whether the host left the instance active, so
        // releaseResources runs only to balance an earlier prepareToPlay.
        if (active.exchange (false))
            processor->releaseResources();
    }

    processor.reset();
}

// A wrong thread fails every call, whatever it needs. Otherwise init requires the processor,
// active also requires a successful activate, and editor requires a live ClapGui.
bool ClapPlugin::enterOnMainThread (const char* call, Needs needs) const
{
    if (! host.checkMainThread (call))
        return false;

    switch (needs)
    {
        case Needs::nothing: return true;
        case Needs::init:    return processor != nullptr;
        case Needs::active:  return processor != nullptr && active.load();
        case Needs::editor:  return gui != nullptr;
    }

    // Reached only for a value outside the enum.
    return false;
}

//==============================================================================
bool ClapPlugin::init()
{
    // A repeated init succeeds without creating a second processor.
    if (processor != nullptr)
        return true;

    // The JUCE runtime exists before createPluginFilter runs and is torn down again when no usable
    // processor comes back.
    juceRuntime.emplace();

    // Every form of Tonalith makes its processor through the one factory.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    // The factory returns the base type, and the cast accepts only a TonalithAudioProcessor.
    // created keeps ownership until then, so an object of any other type is deleted when created
    // goes out of scope.
    processor.reset (dynamic_cast<TonalithAudioProcessor*> (created.get()));

    if (processor == nullptr)
    {
        juceRuntime.reset();
        return false;
    }

    // processor now owns the object, so created gives it up without deleting it.
    created.release();
    processor->addListener (this);
    return true;
}

bool ClapPlugin::activate (double sampleRate, uint32_t maxFramesCount)
{
    // A second activation without a deactivation starts over with the new settings.
    if (active.load())
        deactivate();

    // JUCE takes the block size as an int, so the host's uint32_t maximum is clamped: 4294967295
    // becomes 2147483647.
    const auto blockSize = (int) std::min (maxFramesCount, (uint32_t) std::numeric_limits<int>::max());
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->reset();
    // Set last, so Needs::active passes only after preparation and reset have finished.
    active = true;
    return true;
}

void ClapPlugin::deactivate()
{
    active = false;
    processor->releaseResources();
}

void ClapPlugin::reset() noexcept
{
    processor->reset();
}

clap_process_status ClapPlugin::process (const clap_process_t& processData) noexcept
{
    // Clamped to int in the same way as the block size in activate.
    const auto frames = (int) std::min (processData.frames_count, (uint32_t) std::numeric_limits<int>::max());
    // Only the first input port is read; with no input ports, input is null and numInputs is 0.
    const auto* input = processData.audio_inputs_count > 0 ? processData.audio_inputs : nullptr;
    const auto numInputs = (int) usableChannels (input);

    // Zero frames skip the processor and the silence pass below, and the outputs are left
    // untouched.
    if (frames == 0)
        return CLAP_PROCESS_CONTINUE;

    if (processData.audio_outputs_count > 0 && usableChannels (processData.audio_outputs) > 0)
    {
        // The host's output channels are the processor's buffer; the input is copied across
        // only where the host did not already place it there.
        auto& output = processData.audio_outputs[0];
        // At most maxChannels channels of port 0 go to the processor; the silence pass below
        // clears any beyond that.
        const auto numChannels = std::min ((int) usableChannels (&output), maxChannels);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* destination = output.data32[channel];
            const auto* source = channel < numInputs ? input->data32[channel] : nullptr;

            // A missing input channel becomes silence; when the host processes in place, source
            // equals destination and no copy is needed.
            if (source == nullptr)
                juce::FloatVectorOperations::clear (destination, frames);
            else if (source != destination)
                juce::FloatVectorOperations::copy (destination, source, frames);

            // channels collects the host's output pointers, so the AudioBuffer below works on the
            // host's memory directly.
            channels[(size_t) channel] = destination;
        }

        juce::AudioBuffer<float> buffer (channels.data(), numChannels, frames);
        processor->processBlock (buffer, noMidi);
    }
    else
    {
        // Nothing to write into: the input still reaches the analysis, a piece at a time.
        const auto numChannels = std::min (numInputs, maxChannels);

        // Without input channels the loop does not run. Otherwise the input is fed in pieces of at
        // most scratchFrames: if that were 512, 1000 frames would take two calls of 512 and 488
        // frames.
        for (int start = 0; numChannels > 0 && start < frames; start += scratchFrames)
        {
            const auto count = std::min (scratchFrames, frames - start);

            // Copied into scratch so that the processor writes into its own buffer, never into the
            // host's input.
            for (int channel = 0; channel < numChannels; ++channel)
                scratch.copyFrom (channel, 0, input->data32[channel] + start, count);

            juce::AudioBuffer<float> buffer (scratch.getArrayOfWritePointers(), numChannels, count);
            processor->processBlock (buffer, noMidi);
        }
    }

    // Every output is silence, including channels and ports beyond the processor's.
    for (uint32_t port = 0; processData.audio_outputs != nullptr && port < processData.audio_outputs_count; ++port)
    {
        auto& output = processData.audio_outputs[port];
        const auto numChannels = usableChannels (&output);
        // On port 0 the channels below maxChannels went to the processor and are left as it wrote
        // them, so clearing starts after them; every other port is cleared from channel 0.
        const auto firstUncleared = port == 0 ? (uint32_t) maxChannels : 0;

        for (auto channel = firstUncleared; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clear (output.data32[channel], frames);

        // One bit is set per usable channel; 64 or more channels get a full mask because shifting
        // a 64-bit 1 by 64 is undefined. Two channels give (1 << 2) - 1 = 3.
        output.constant_mask = numChannels >= 64 ? ~uint64_t {} : (uint64_t { 1 } << numChannels) - 1;
    }

    return CLAP_PROCESS_CONTINUE;
}

//==============================================================================
uint32_t ClapPlugin::countPorts (bool isInput) const
{
    return (uint32_t) processor->getBusCount (isInput);
}

bool ClapPlugin::getPort (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    // An out-of-range index fails here, before getBus, whose result is dereferenced below.
    if (index >= countPorts (isInput))
        return false;

    const auto* bus = processor->getBus (isInput, (int) index);
    // The bus with the same index in the other direction; it makes this port an in-place pair only
    // when its channel count matches.
    const auto* partner = processor->getBus (! isInput, (int) index);
    const auto numChannels = bus->getNumberOfChannels();

    // Zeroing first leaves no stale bytes in name or in any field not set below.
    info = {};
    info.id = index;
    // The name is cut to fit CLAP_NAME_SIZE bytes, terminator included.
    bus->getName().copyToUTF8 (info.name, CLAP_NAME_SIZE);
    // Only port 0 is main.
    info.flags = index == 0 ? (uint32_t) CLAP_AUDIO_PORT_IS_MAIN : 0u;
    info.channel_count = (uint32_t) numChannels;
    info.port_type = numChannels == 2 ? CLAP_PORT_STEREO : (numChannels == 1 ? CLAP_PORT_MONO : nullptr);
    info.in_place_pair = partner != nullptr && partner->getNumberOfChannels() == numChannels ? index : CLAP_INVALID_ID;
    return true;
}

uint32_t ClapPlugin::getLatency() const
{
    // A negative latency from the processor is reported as 0.
    return (uint32_t) std::max (0, processor->getLatencySamples());
}

uint32_t ClapPlugin::getTail() const
{
    // Seconds are turned into frames and rounded up: 0.5 s at 48000 Hz gives 24000, and 0.00001 s
    // gives ceil(0.48) = 1.
    const auto frames = std::ceil (processor->getTailLengthSeconds() * processor->getSampleRate());
    // Values too large for uint32_t, infinity among them, become UINT32_MAX, the endless tail;
    // zero or negative values give 0.
    return frames >= (double) std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                     : (uint32_t) std::max (0.0, frames);
}

bool ClapPlugin::saveState (const clap_ostream_t& stream) const
{
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    return writeAll (stream, block);
}

bool ClapPlugin::loadState (const clap_istream_t& stream)
{
    // Only a block the processor accepts counts as loaded; anything else changes nothing.
    const auto block = readAll (stream);
    // A failed read never reaches restoreState. The size cast to int stays in range because
    // readAll caps it at maxStateBytes.
    return block.has_value() && processor->restoreState (block->getData(), (int) block->getSize());
}

//==============================================================================
bool ClapPlugin::createGui()
{
    // Without the host's timer or file descriptors nothing would ever run the editor.
    if (! ClapEventLoop::canRun (host))
        return false;

    // A null editor fails creation and leaves gui empty; otherwise ClapGui takes ownership of the
    // editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());

    if (editor == nullptr)
        return false;

    gui = std::make_unique<ClapGui> (std::move (editor), host);
    return true;
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // The user changed what a project would save. The processor says so on the message
    // thread, which is the host's main thread, the only one mark_dirty may be called on.
    if (details.nonParameterStateChanged && host.isMainThread())
        host.markDirty();
}

//==============================================================================
bool ClapPlugin::clapInit (const clap_plugin_t* p)
{
    // host.init runs before the thread check, because until then the proxy has no thread to
    // compare against and no host thread check to ask.
    auto& self = from (p);

    // The host's services, the thread check among them, may be asked for from here on.
    self.host.init();
    return self.enterOnMainThread ("init", Needs::nothing) && self.init();
}

void ClapPlugin::clapDestroy (const clap_plugin_t* p)
{
    // The host hands ownership back. A wrong thread is reported, but refusing would leak.
    std::unique_ptr<ClapPlugin> instance (&from (p));
    // The check only logs; instance deletes the plug-in at the end of this scope either way, which
    // runs the destructor above.
    instance->host.checkMainThread ("destroy");
}

bool ClapPlugin::clapActivate (const clap_plugin_t* p, double sampleRate, uint32_t, uint32_t maxFrames)
{
    auto& self = from (p);
    // Only a finite, positive rate: 0, negatives, NaN and infinities are refused.
    return self.enterOnMainThread ("activate", Needs::init) && std::isfinite (sampleRate) && sampleRate > 0.0
           && maxFrames > 0 && self.activate (sampleRate, maxFrames);
}

void ClapPlugin::clapDeactivate (const clap_plugin_t* p)
{
    auto& self = from (p);

    // Ignored unless active, so a deactivate without a successful activate never calls
    // releaseResources.
    if (self.enterOnMainThread ("deactivate", Needs::active))
        self.deactivate();
}

bool ClapPlugin::clapStartProcessing (const clap_plugin_t* p)
{
    // Starting has nothing to prepare beyond passing the audio-thread check, and
    // clapStopProcessing has nothing to undo.
    return from (p).enterOnAudioThread();
}

void ClapPlugin::clapStopProcessing (const clap_plugin_t*)
{
}

void ClapPlugin::clapReset (const clap_plugin_t* p)
{
    auto& self = from (p);

    if (self.enterOnAudioThread())
        self.reset();
}

clap_process_status ClapPlugin::clapProcess (const clap_plugin_t* p, const clap_process_t* processData)
{
    auto& self = from (p);
    // A failed check or null data reports CLAP_PROCESS_ERROR without touching any buffer.
    return self.enterOnAudioThread() && processData != nullptr ? self.process (*processData) : CLAP_PROCESS_ERROR;
}

const void* ClapPlugin::clapGetExtension (const clap_plugin_t*, const char* id)
{
    if (id == nullptr)
        return nullptr;

    // Ids are compared by content with strcmp, because the host's string need not be the same
    // pointer as these constants; an unknown id falls through to null.
    const std::pair<const char*, const void*> extensions[] { { CLAP_EXT_AUDIO_PORTS, &audioPortsExtension },
                                                             { CLAP_EXT_STATE, &stateExtension },
                                                             { CLAP_EXT_LATENCY, &latencyExtension },
                                                             { CLAP_EXT_TAIL, &tailExtension },
                                                             { CLAP_EXT_GUI, &guiExtension },
                                                             { CLAP_EXT_TIMER_SUPPORT, &timerExtension },
                                                             { CLAP_EXT_POSIX_FD_SUPPORT, &fdExtension } };

    for (const auto& [name, extension] : extensions)
        if (std::strcmp (name, id) == 0)
            return extension;

    return nullptr;
}

void ClapPlugin::clapOnMainThread (const clap_plugin_t* p)
{
    // Tonalith never asks the host for a main-thread callback.
    from (p).enterOnMainThread ("on_main_thread", Needs::nothing);
}

//==============================================================================
uint32_t ClapPlugin::clapPortsCount (const clap_plugin_t* p, bool isInput)
{
    auto& self = from (p);
    // Before init the plug-in reports no ports at all.
    return self.enterOnMainThread ("audio_ports.count", Needs::init) ? self.countPorts (isInput) : 0;
}

bool ClapPlugin::clapPortsGet (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
{
    auto& self = from (p);
    return self.enterOnMainThread ("audio_ports.get", Needs::init) && info != nullptr
           && self.getPort (index, isInput, *info);
}

uint32_t ClapPlugin::clapLatencyGet (const clap_plugin_t* p)
{
    auto& self = from (p);
    return self.enterOnMainThread ("latency.get", Needs::init) ? self.getLatency() : 0;
}

uint32_t ClapPlugin::clapTailGet (const clap_plugin_t* p)
{
    // Asked on the main thread or the audio thread, so only the state is checked.
    auto& self = from (p);
    return self.processor != nullptr ? self.getTail() : 0;
}

bool ClapPlugin::clapStateSave (const clap_plugin_t* p, const clap_ostream_t* stream)
{
    auto& self = from (p);
    // A stream without a write function is refused before the processor is asked for its state.
    return self.enterOnMainThread ("state.save", Needs::init) && stream != nullptr && stream->write != nullptr
           && self.saveState (*stream);
}

bool ClapPlugin::clapStateLoad (const clap_plugin_t* p, const clap_istream_t* stream)
{
    auto& self = from (p);
    return self.enterOnMainThread ("state.load", Needs::init) && stream != nullptr && stream->read != nullptr
           && self.loadState (*stream);
}

//==============================================================================
bool ClapPlugin::clapGuiIsApiSupported (const clap_plugin_t* p, const char* api, bool isFloating)
{
    return from (p).enterOnMainThread ("gui.is_api_supported", Needs::nothing) && ClapGui::isSupported (api, isFloating);
}

bool ClapPlugin::clapGuiGetPreferredApi (const clap_plugin_t* p, const char** api, bool* isFloating)
{
    // The answer always matches the only combination that ClapGui::isSupported accepts: embedded
    // X11.
    if (! from (p).enterOnMainThread ("gui.get_preferred_api", Needs::nothing) || api == nullptr || isFloating == nullptr)
        return false;

    *api = CLAP_WINDOW_API_X11;
    *isFloating = false;
    return true;
}

bool ClapPlugin::clapGuiCreate (const clap_plugin_t* p, const char* api, bool isFloating)
{
    auto& self = from (p);
    // A second create while an editor exists fails, so the host must destroy the first editor
    // before it creates another.
    return self.enterOnMainThread ("gui.create", Needs::init) && self.gui == nullptr
           && ClapGui::isSupported (api, isFloating) && self.createGui();
}

void ClapPlugin::clapGuiDestroy (const clap_plugin_t* p)
{
    auto& self = from (p);

    if (self.enterOnMainThread ("gui.destroy", Needs::editor))
        self.gui.reset();
}

bool ClapPlugin::clapGuiSetScale (const clap_plugin_t*, double)
{
    // JUCE takes the scale from the desktop's settings itself, as the interface allows.
    return false;
}

bool ClapPlugin::clapGuiGetSize (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    auto& self = from (p);

    if (! self.enterOnMainThread ("gui.get_size", Needs::editor) || width == nullptr || height == nullptr)
        return false;

    // ClapGui gives the size in the window system's pixels, as the host counts them.
    std::tie (*width, *height) = self.gui->getSize();
    return true;
}

bool ClapPlugin::clapGuiCanResize (const clap_plugin_t* p)
{
    auto& self = from (p);
    return self.enterOnMainThread ("gui.can_resize", Needs::editor) && self.gui->canResize();
}

bool ClapPlugin::clapGuiGetResizeHints (const clap_plugin_t* p, clap_gui_resize_hints_t* hints)
{
    auto& self = from (p);

    if (! self.enterOnMainThread ("gui.get_resize_hints", Needs::editor) || hints == nullptr)
        return false;

    *hints = self.gui->getResizeHints();
    return true;
}

bool ClapPlugin::clapGuiAdjustSize (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
{
    auto& self = from (p);

    if (! self.enterOnMainThread ("gui.adjust_size", Needs::editor) || width == nullptr || height == nullptr)
        return false;

    // The host's width and height are read and then overwritten in place with the adjusted size.
    std::tie (*width, *height) = self.gui->adjustSize (*width, *height);
    return true;
}

bool ClapPlugin::clapGuiSetSize (const clap_plugin_t* p, uint32_t width, uint32_t height)
{
    auto& self = from (p);
    return self.enterOnMainThread ("gui.set_size", Needs::editor) && self.gui->setSize (width, height);
}

bool ClapPlugin::clapGuiSetParent (const clap_plugin_t* p, const clap_window_t* window)
{
    auto& self = from (p);
    // The window's own api is checked again, as a non-floating window, before ClapGui uses its x11
    // handle.
    return self.enterOnMainThread ("gui.set_parent", Needs::editor) && window != nullptr
           && ClapGui::isSupported (window->api, false) && self.gui->setParent (*window);
}

bool ClapPlugin::clapGuiSetTransient (const clap_plugin_t*, const clap_window_t*)
{
    // The editor is only ever embedded, never a floating window of its own.
    return false;
}

// The suggested title is ignored.
void ClapPlugin::clapGuiSuggestTitle (const clap_plugin_t*, const char*)
{
}

bool ClapPlugin::clapGuiShow (const clap_plugin_t* p)
{
    auto& self = from (p);

    if (! self.enterOnMainThread ("gui.show", Needs::editor))
        return false;

    self.gui->setVisible (true);
    return true;
}

bool ClapPlugin::clapGuiHide (const clap_plugin_t* p)
{
    auto& self = from (p);

    if (! self.enterOnMainThread ("gui.hide", Needs::editor))
        return false;

    self.gui->setVisible (false);
    return true;
}

//==============================================================================
void ClapPlugin::clapOnTimer (const clap_plugin_t* p, clap_id timerId)
{
    auto& self = from (p);

    // Timer and descriptor events only drive the editor's event loop, so they are dropped when no
    // editor exists.
    if (self.enterOnMainThread ("timer_support.on_timer", Needs::editor))
        self.gui->onTimer (timerId);
}

void ClapPlugin::clapOnFd (const clap_plugin_t* p, int fd, clap_posix_fd_flags_t)
{
    auto& self = from (p);

    if (self.enterOnMainThread ("posix_fd_support.on_fd", Needs::editor))
        self.gui->onFd (fd);
}

//==============================================================================
const clap_plugin_audio_ports_t ClapPlugin::audioPortsExtension { clapPortsCount, clapPortsGet };
const clap_plugin_state_t ClapPlugin::stateExtension { clapStateSave, clapStateLoad };
const clap_plugin_latency_t ClapPlugin::latencyExtension { clapLatencyGet };
const clap_plugin_tail_t ClapPlugin::tailExtension { clapTailGet };

// Aggregate initialisation fills fields by position, so this list must follow clap_plugin_gui_t
// field by field.
const clap_plugin_gui_t ClapPlugin::guiExtension { clapGuiIsApiSupported, clapGuiGetPreferredApi, clapGuiCreate,
                                                   clapGuiDestroy, clapGuiSetScale, clapGuiGetSize,
                                                   clapGuiCanResize, clapGuiGetResizeHints, clapGuiAdjustSize,
                                                   clapGuiSetSize, clapGuiSetParent, clapGuiSetTransient,
                                                   clapGuiSuggestTitle, clapGuiShow, clapGuiHide };

const clap_plugin_timer_support_t ClapPlugin::timerExtension { clapOnTimer };
const clap_plugin_posix_fd_support_t ClapPlugin::fdExtension { clapOnFd };

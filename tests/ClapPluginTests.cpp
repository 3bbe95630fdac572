/*
 * Exercises the built CLAP plug-in through its C interface: the entry and factory, the descriptor,
 * extension lookup, audio ports, latency and tail, lifecycle orders, processing, state save and
 * load, and thread rules. A fixture loads the entry, holds one initialisation of it for each test
 * and makes initialised instances against a test host that records logs and dirty marks. HostAudio
 * owns host-side buffers and a prepared process call, which the tests refill before each block.
 * Processing must leave every output silent, keep out-of-place inputs untouched, set the constant
 * mask and allocate nothing. Saved state must match the processor's state block byte for byte.
 */
#include "helpers/AllocationCounter.h"
#include "helpers/ClapStateStreams.h"
#include "helpers/ClapTestHost.h"

#include "TonalithConfig.h"
#include "processor/PluginProcessor.h"
#include "processor/StateBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

using testing_helpers::ClapEntryScope;
using testing_helpers::ClapInstance;
using testing_helpers::ClapTestHost;
using testing_helpers::ReadStream;
using testing_helpers::stateOf;
using testing_helpers::unlimited;
using testing_helpers::WriteStream;

namespace
{
    /** Stereo host buffers for process calls; in place means the input and output channels
        are the same memory.
    */
    struct HostAudio
    {
        // Output buffers are set up first so that, in place, input channel pointers can alias
        // them; input channels beyond the output count keep their own storage. Example: 1 input
        // and 2 outputs in place gives input 0 pointing at output channel 0.
        HostAudio (uint32_t framesToUse, uint32_t numInputChannels, uint32_t numOutputChannels, bool inPlace)
            : frames (framesToUse),
              inputs (numInputChannels, std::vector<float> (frames)),
              outputs (numOutputChannels, std::vector<float> (frames))
        {
            for (uint32_t channel = 0; channel < numOutputChannels; ++channel)
                outputPointers.push_back (outputs[channel].data());

            for (uint32_t channel = 0; channel < numInputChannels; ++channel)
                inputPointers.push_back (inPlace && channel < numOutputChannels ? outputPointers[channel]
                                                                                : inputs[channel].data());

            // Each port has 32-bit channel data only, no 64-bit data, zero latency and a cleared
            // constant mask.
            input = { inputPointers.data(), nullptr, numInputChannels, 0, 0 };
            output = { outputPointers.data(), nullptr, numOutputChannels, 0, 0 };

            call.frames_count = frames;
            // A side with zero channels is left out entirely, with a null pointer and a count of
            // 0, which gives the layouts with no input or no output port.
            call.audio_inputs = numInputChannels > 0 ? &input : nullptr;
            call.audio_inputs_count = numInputChannels > 0 ? 1 : 0;
            call.audio_outputs = numOutputChannels > 0 ? &output : nullptr;
            call.audio_outputs_count = numOutputChannels > 0 ? 1 : 0;
        }

        /** A sine on every input channel, and a non-zero value in every output sample. */
        void fill (uint32_t firstFrame)
        {
            // Outputs are set to 0.75 first, so a plug-in that never writes them fails
            // outputsAreSilent.
            for (auto& channel : outputs)
                std::fill (channel.begin(), channel.end(), 0.75f);

            // Inputs are written after outputs, so in place the sine replaces the 0.75 in the
            // shared memory. The phase runs on from firstFrame, so consecutive blocks form one
            // unbroken sine.
            for (auto* channel : inputPointers)
                for (uint32_t i = 0; i < frames; ++i)
                    channel[i] = 0.5f * std::sin (0.05f * (float) (firstFrame + i));

            // Cleared before each call, so a mask the plug-in set on an earlier block cannot pass
            // the check for this one.
            output.constant_mask = 0;
        }

        bool inputsHoldTheSine (uint32_t firstFrame) const
        {
            // Compares exactly against the expression fill uses, so any write the plug-in makes
            // into an input buffer turns this false; it means something only out of place.
            for (const auto* channel : inputPointers)
                for (uint32_t i = 0; i < frames; ++i)
                    if (channel[i] != 0.5f * std::sin (0.05f * (float) (firstFrame + i)))
                        return false;

            return true;
        }

        bool outputsAreSilent() const
        {
            return std::all_of (outputs.begin(), outputs.end(), [] (const auto& channel)
            {
                return std::all_of (channel.begin(), channel.end(), [] (float sample) { return sample == 0.0f; });
            });
        }

        // Sends the call prepared in the constructor, with whatever edits a test has made to it
        // since.
        clap_process_status process (const clap_plugin_t* plugin) { return plugin->process (plugin, &call); }

        uint32_t frames;
        std::vector<std::vector<float>> inputs, outputs;
        std::vector<float*> inputPointers, outputPointers;
        clap_audio_buffer_t input {}, output {};
        // Built once in the constructor and reused for every block; tests edit it directly to null
        // the ports or to send zero frames.
        clap_process_t call {};
    };

    //==============================================================================
    /** The built plug-in's entry, initialised for each test; skips when there is no plug-in. */
    class ClapPluginTest : public testing::Test
    {
    protected:
        // A missing plug-in skips the test rather than failing it; GTEST_SKIP returns from SetUp,
        // so the test body never runs with a null factory.
        void SetUp() override
        {
            entry = testing_helpers::loadClapEntry();

            if (entry == nullptr)
                GTEST_SKIP() << "no built Tonalith.clap in this build (" << testing_helpers::clapPluginPath() << ")";

            // The scope holds one initialisation of the entry for the whole test. Instances made
            // in a test body are locals, so they end before the fixture ends this initialisation.
            scope.emplace (*entry);
            ASSERT_TRUE (scope->initialised);
            factory = scope->getFactory();
            ASSERT_NE (factory, nullptr);
        }

        /** A new instance, initialised. */
        std::unique_ptr<ClapInstance> makeInstance()
        {
            // Null is returned both when the factory refuses to create and when init fails, so a
            // test checks a single pointer.
            auto instance = std::make_unique<ClapInstance> (*factory, host);

            if (instance->get() == nullptr || ! (*instance)->init (instance->get()))
                return nullptr;

            return instance;
        }

        static std::vector<char> save (const ClapInstance& instance)
        {
            // A failed save is reported as a test failure but still returns an empty vector, so
            // the caller's comparison fails instead of dereferencing nothing.
            const auto bytes = testing_helpers::savedState (instance.get());
            EXPECT_TRUE (bytes.has_value());
            return bytes.value_or (std::vector<char> {});
        }

        static bool load (const ClapInstance& instance, ReadStream& stream)
        {
            return testing_helpers::loadState (instance.get(), stream);
        }

        const clap_plugin_entry_t* entry = nullptr;
        std::optional<ClapEntryScope> scope;
        const clap_plugin_factory_t* factory = nullptr;
        ClapTestHost host;
    };
}

//==============================================================================
TEST_F (ClapPluginTest, TheEntryAndFactoryAnswerAsTheInterfaceSays)
{
    EXPECT_TRUE (clap_version_is_compatible (entry->clap_version));
    // get_factory must answer null both for a null id and for a factory kind this plug-in does not
    // provide.
    EXPECT_EQ (entry->get_factory (nullptr), nullptr);
    EXPECT_EQ (entry->get_factory ("clap.preset-discovery-factory"), nullptr);

    EXPECT_EQ (factory->get_plugin_count (factory), 1u);
    // Index 1 lies past the single descriptor the count reports.
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);

    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (descriptor, nullptr);

    // Creation must be refused for an unknown id, a null id and a null host.
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "example.other.plugin"), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), nullptr), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, nullptr, descriptor->id), nullptr);

    auto oldHost = *host.get();
    // clap_version_is_compatible treats every version with major 0 as incompatible, so a host that
    // claims 0.19 must be refused.
    oldHost.clap_version = { 0, 19, 0 };
    EXPECT_EQ (factory->create_plugin (factory, &oldHost, descriptor->id), nullptr);

    const auto* plugin = factory->create_plugin (factory, host.get(), descriptor->id);
    ASSERT_NE (plugin, nullptr);
    // desc must be the very descriptor pointer the factory hands out, not a copy of it.
    EXPECT_EQ (plugin->desc, descriptor);
    plugin->destroy (plugin);
}

TEST_F (ClapPluginTest, TheEntryCountsItsInitialisations)
{
    // One initialisation from the fixture, one more here: the factory stays until both end.
    ASSERT_TRUE (entry->init (testing_helpers::clapPluginPath().c_str()));
    // This deinit balances the init just above; the fixture's initialisation remains, so the
    // factory is still there.
    entry->deinit();
    EXPECT_NE (entry->get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);

    // This deinit balances the fixture's initialisation, so the count reaches zero and the factory
    // goes away.
    entry->deinit();
    EXPECT_EQ (entry->get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);

    // A stray deinit is ignored; the fixture's own deinit then balances this init.
    entry->deinit();
    ASSERT_TRUE (entry->init (testing_helpers::clapPluginPath().c_str()));
    EXPECT_NE (entry->get_factory (CLAP_PLUGIN_FACTORY_ID), nullptr);
}

TEST_F (ClapPluginTest, TheDescriptorHoldsTheIdentity)
{
    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (descriptor, nullptr);

    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
    // The id is the configured reverse-domain prefix followed by ".tonalith".
    EXPECT_EQ (std::string (descriptor->id), std::string (tonalith::reverseDomain) + ".tonalith");
    EXPECT_STREQ (descriptor->name, "Tonalith");
    EXPECT_STREQ (descriptor->vendor, "Corvane");
    EXPECT_STREQ (descriptor->url, tonalith::websiteUrl);
    EXPECT_STREQ (descriptor->version, "1.0.0");

    std::vector<std::string> features;

    // features is a null-terminated array of strings; the loop stops at the null entry.
    for (auto* feature = descriptor->features; *feature != nullptr; ++feature)
        features.emplace_back (*feature);

    // The comparison is on the whole vector, so both the order and the count of the features must
    // match.
    EXPECT_EQ (features, (std::vector<std::string> { "audio-effect", "analyzer", "utility" }));
}

TEST_F (ClapPluginTest, ExtensionsAnswerOnlyForTheirIds)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);

    // Every extension the plug-in supports must answer with a non-null pointer.
    for (const auto* id : { CLAP_EXT_AUDIO_PORTS, CLAP_EXT_STATE, CLAP_EXT_LATENCY, CLAP_EXT_TAIL, CLAP_EXT_GUI,
                            CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT })
        EXPECT_NE (instance->extension<void> (id), nullptr) << id;

    // The empty string and an id that only begins with a supported id must both answer null, so
    // lookup matches whole strings.
    for (const auto* id : { "clap.note-ports", "clap.params", "clap.audio-ports-config", "", "clap.state.extra" })
        EXPECT_EQ (instance->extension<void> (id), nullptr) << id;

    EXPECT_EQ (instance->extension<void> (nullptr), nullptr);
}

TEST_F (ClapPluginTest, TheAudioPortsAreTheProcessorsStereoBuses)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto* ports = instance->extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);

    // One stereo main port is expected on each side, in this order and with these names.
    const struct { bool isInput; const char* name; } expected[] { { true, "Input" }, { false, "Output" } };

    for (const auto& port : expected)
    {
        ASSERT_EQ (ports->count (instance->get(), port.isInput), 1u);

        clap_audio_port_info_t info {};
        ASSERT_TRUE (ports->get (instance->get(), 0, port.isInput, &info));
        EXPECT_EQ (info.id, 0u);
        EXPECT_STREQ (info.name, port.name);
        EXPECT_EQ (info.flags, (uint32_t) CLAP_AUDIO_PORT_IS_MAIN);
        EXPECT_EQ (info.channel_count, 2u);
        ASSERT_NE (info.port_type, nullptr);
        EXPECT_STREQ (info.port_type, CLAP_PORT_STEREO);
        // in_place_pair 0 names port id 0 on the other side as the partner for in-place
        // processing.
        EXPECT_EQ (info.in_place_pair, 0u);

        // An index past the single port and a null info pointer must both be refused.
        EXPECT_FALSE (ports->get (instance->get(), 1, port.isInput, &info));
        EXPECT_FALSE (ports->get (instance->get(), 0, port.isInput, nullptr));
    }
}

TEST_F (ClapPluginTest, LatencyAndTailAreZero)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    // Activated first, so latency and tail are queried in the state where a host would use them.
    ASSERT_TRUE ((*instance)->activate (instance->get(), 48000.0, 1, 512));

    EXPECT_EQ (instance->extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY)->get (instance->get()), 0u);
    EXPECT_EQ (instance->extension<clap_plugin_tail_t> (CLAP_EXT_TAIL)->get (instance->get()), 0u);
}

TEST_F (ClapPluginTest, ActivateRefusesSettingsThatAreNoSampleRateOrBlockSize)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto* plugin = instance->get();
    HostAudio audio (64, 2, 2, false);

    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // None of these is a usable setting: a zero, negative, NaN or infinite sample rate, or a
    // largest block of zero frames.
    const struct { double sampleRate; uint32_t maxFrames; } refused[] {
        { 0.0, 512 }, { -48000.0, 512 }, { std::numeric_limits<double>::quiet_NaN(), 512 },
        { infinity, 512 }, { -infinity, 512 }, { 48000.0, 0 },
    };

    for (const auto& settings : refused)
    {
        SCOPED_TRACE (std::to_string (settings.sampleRate) + " Hz, " + std::to_string (settings.maxFrames) + " frames");
        EXPECT_FALSE (plugin->activate (plugin, settings.sampleRate, 1, settings.maxFrames));

        // Still inactive: nothing to process.
        EXPECT_FALSE (plugin->start_processing (plugin));
        audio.fill (0);
        // A process call on an inactive instance must answer CLAP_PROCESS_ERROR.
        EXPECT_EQ (audio.process (plugin), CLAP_PROCESS_ERROR);
    }

    // After every refusal, valid settings still activate, so none of the refused calls left the
    // instance half set up.
    EXPECT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
}

//==============================================================================
namespace
{
    // activate44k and activate48k differ in sample rate and in the smallest block size (1 or 64);
    // both allow at most 64 frames, which matches the 64-frame HostAudio below.
    enum class Step { init, activate44k, activate48k, start, process, stop, reset, deactivate, destroy };

    /** A call and what it must answer: 1 true, 0 false, a process status, or anything for
        calls without an answer.
    */
    struct StepAndAnswer
    {
        Step step;
        // The default of -1 marks a step with no answer (stop, reset, deactivate, destroy); those
        // steps never compare it.
        int answer = -1;
    };

    struct LifecycleCase
    {
        const char* name;
        std::vector<StepAndAnswer> steps;
    };

    // The cases call the lifecycle functions out of order and more than once. Two of them expect a
    // second init and a second activate to succeed. One checks that an instance can be activated
    // again after a double deactivate.
    const LifecycleCase lifecycleCases[] {
        { "normal", { { Step::init, 1 }, { Step::activate44k, 1 }, { Step::start, 1 }, { Step::process, CLAP_PROCESS_CONTINUE },
                      { Step::stop }, { Step::deactivate }, { Step::destroy } } },
        { "activate twice", { { Step::init, 1 }, { Step::activate44k, 1 }, { Step::activate48k, 1 }, { Step::start, 1 },
                              { Step::process, CLAP_PROCESS_CONTINUE }, { Step::stop }, { Step::deactivate }, { Step::destroy } } },
        { "process before start_processing", { { Step::init, 1 }, { Step::activate48k, 1 }, { Step::process, CLAP_PROCESS_CONTINUE },
                                               { Step::deactivate }, { Step::destroy } } },
        { "destroy while active", { { Step::init, 1 }, { Step::activate48k, 1 }, { Step::start, 1 },
                                    { Step::process, CLAP_PROCESS_CONTINUE }, { Step::destroy } } },
        { "process before activate", { { Step::init, 1 }, { Step::process, CLAP_PROCESS_ERROR }, { Step::start, 0 },
                                       { Step::reset }, { Step::deactivate }, { Step::destroy } } },
        { "process after deactivate", { { Step::init, 1 }, { Step::activate44k, 1 }, { Step::deactivate }, { Step::deactivate },
                                        { Step::process, CLAP_PROCESS_ERROR }, { Step::activate48k, 1 },
                                        { Step::process, CLAP_PROCESS_CONTINUE }, { Step::destroy } } },
        { "reset while processing", { { Step::init, 1 }, { Step::activate44k, 1 }, { Step::start, 1 }, { Step::reset },
                                      { Step::process, CLAP_PROCESS_CONTINUE }, { Step::stop }, { Step::stop }, { Step::destroy } } },
        { "init twice", { { Step::init, 1 }, { Step::init, 1 }, { Step::activate44k, 1 }, { Step::destroy } } },
        { "destroy without init", { { Step::destroy } } },
    };
}

TEST_F (ClapPluginTest, LifecycleSequencesEndWithoutACrash)
{
    for (const auto& sequence : lifecycleCases)
    {
        SCOPED_TRACE (sequence.name);
        // A fresh, uninitialised instance for each sequence, rather than one from makeInstance, so
        // that "destroy without init" and the init steps can run.
        ClapInstance instance (*factory, host);
        const auto* plugin = instance.get();
        ASSERT_NE (plugin, nullptr);
        HostAudio audio (64, 2, 2, false);

        for (const auto& [step, answer] : sequence.steps)
        {
            switch (step)
            {
                case Step::init:        EXPECT_EQ ((int) plugin->init (plugin), answer); break;
                case Step::activate44k: EXPECT_EQ ((int) plugin->activate (plugin, 44100.0, 1, 64), answer); break;
                case Step::activate48k: EXPECT_EQ ((int) plugin->activate (plugin, 48000.0, 64, 64), answer); break;
                case Step::start:       EXPECT_EQ ((int) plugin->start_processing (plugin), answer); break;
                case Step::stop:        plugin->stop_processing (plugin); break;
                case Step::reset:       plugin->reset (plugin); break;
                case Step::deactivate:  plugin->deactivate (plugin); break;
                // Every sequence ends with destroy, so no later step touches the destroyed
                // plug-in.
                case Step::destroy:     instance.destroy(); break;

                case Step::process:
                    audio.fill (0);
                    EXPECT_EQ (audio.process (plugin), answer);

                    // Silence is checked only after a successful call; after an error the outputs
                    // still hold fill's 0.75.
                    if (answer == CLAP_PROCESS_CONTINUE)
                    {
                        EXPECT_TRUE (audio.outputsAreSilent());
                    }

                    break;
            }
        }
    }
}

//==============================================================================
namespace
{
    struct ProcessingCase
    {
        double sampleRate;
        uint32_t blockSize;
        bool inPlace;
    };

    // 2 sample rates × 3 block sizes × 2 buffer layouts give 12 cases.
    std::vector<ProcessingCase> processingCases()
    {
        std::vector<ProcessingCase> cases;

        for (const auto rate : { 44100.0, 48000.0 })
            for (const auto block : { 1u, 64u, 4096u })
                for (const auto inPlace : { true, false })
                    cases.push_back ({ rate, block, inPlace });

        return cases;
    }

    // Lets gtest print a parameter readably in failure messages instead of dumping its raw bytes.
    void PrintTo (const ProcessingCase& processingCase, std::ostream* stream)
    {
        *stream << processingCase.sampleRate << " Hz, " << processingCase.blockSize << " frames, "
                << (processingCase.inPlace ? "in place" : "out of place");
    }

    class ClapProcessingTest : public ClapPluginTest,
                               public testing::WithParamInterface<ProcessingCase>
    {
    };
}

TEST_P (ClapProcessingTest, OutputsAreSilentAndProcessingNeverAllocates)
{
    const auto sampleRate = GetParam().sampleRate;
    const auto blockSize = GetParam().blockSize;
    const auto inPlace = GetParam().inPlace;
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto* plugin = instance->get();
    // The largest block equals this case's block size, and the smallest is 1.
    ASSERT_TRUE (plugin->activate (plugin, sampleRate, 1, blockSize));

    // Enough audio for several spectrum frames, on a thread of its own as a host would.
    constexpr uint32_t totalFrames = 3 * 4096;
    // The buffers hold one block and are refilled for every call.
    HostAudio audio (blockSize, 2, 2, inPlace);
    bool started = false, allContinued = true, allSilent = true, inputsKept = true, masksSet = true;
    size_t allocations = 0;

    // The results are written only on the audio thread and read only after join, which orders the
    // accesses, so plain variables are enough.
    std::thread audioThread ([&]
    {
        started = plugin->start_processing (plugin);

        // totalFrames is a multiple of each block size, so every call is full. Example: 4096
        // frames per block gives 3 calls, 64 gives 192 and 1 gives 12288.
        for (uint32_t frame = 0; frame < totalFrames; frame += blockSize)
        {
            audio.fill (frame);
            // Made just before process and read just after it, so the count taken belongs to that
            // one call and not to fill.
            const AllocationCounter counter;
            const auto status = audio.process (plugin);
            allocations += counter.getCount();

            allContinued = allContinued && status == CLAP_PROCESS_CONTINUE;
            allSilent = allSilent && audio.outputsAreSilent();
            // Mask 3 sets bits 0 and 1, marking both output channels as constant, which fits
            // outputs that are all zero.
            masksSet = masksSet && audio.output.constant_mask == 3;
            // In place the inputs share memory with the outputs, which processing zeroes, so the
            // sine is checked only out of place.
            inputsKept = inputsKept && (inPlace || audio.inputsHoldTheSine (frame));
        }

        plugin->stop_processing (plugin);
    });

    audioThread.join();
    // Deactivated on the test's own thread after the audio thread has ended.
    plugin->deactivate (plugin);

    EXPECT_TRUE (started);
    EXPECT_TRUE (allContinued);
    EXPECT_TRUE (allSilent);
    EXPECT_TRUE (masksSet);
    EXPECT_TRUE (inputsKept);
    EXPECT_EQ (allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P (Clap, ClapProcessingTest, testing::ValuesIn (processingCases()),
                          [] (const testing::TestParamInfo<ProcessingCase>& testCase)
                          {
                              return std::to_string ((int) testCase.param.sampleRate) + "Hz_"
                                     + std::to_string (testCase.param.blockSize) + "frames_"
                                     + (testCase.param.inPlace ? "inPlace" : "outOfPlace");
                          });

TEST_F (ClapPluginTest, TheAllocationCounterSeesThePluginsOwnAllocations)
{
    // Saving builds the state block on the heap inside the plug-in; if the counter saw
    // nothing here, its zero during processing would prove nothing.
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);

    WriteStream stream;
    const auto output = stream.get();
    const AllocationCounter counter;
    // The result of save is not checked; only the count matters here.
    instance->extension<clap_plugin_state_t> (CLAP_EXT_STATE)->save (instance->get(), &output);

    EXPECT_GT (counter.getCount(), 0u);
}

TEST_F (ClapPluginTest, UnusualBufferLayoutsStillGiveSilence)
{
    const struct
    {
        const char* name;
        uint32_t numInputs, numOutputs;
        // nullOutputPorts defaults to false, so only the last case sets it.
        bool nullOutputChannels, nullOutputPorts = false;
    } cases[] {
        { "no input port", 0, 2, false },
        { "mono input", 1, 2, false },
        { "input without an output port", 2, 0, false },
        { "more output channels than the buses", 2, 6, false },
        { "output port without channel data", 2, 2, true },
        { "an output port count without ports", 2, 2, true, true },
    };

    for (const auto& layout : cases)
    {
        SCOPED_TRACE (layout.name);
        auto instance = makeInstance();
        ASSERT_NE (instance, nullptr);
        const auto* plugin = instance->get();
        ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 4096));

        // A side with zero channels already leaves its port out, which covers the first and third
        // cases.
        HostAudio audio (4096, layout.numInputs, layout.numOutputs, false);

        // The port keeps its channel count but has no channel pointers for the plug-in to write
        // through.
        if (layout.nullOutputChannels)
            audio.output.data32 = nullptr;

        // audio_outputs_count stays at 1 while the port array is null.
        if (layout.nullOutputPorts)
            audio.call.audio_outputs = nullptr;

        // Three full blocks of 4096 frames, the largest size activate allowed.
        for (uint32_t frame = 0; frame < 3 * 4096; frame += 4096)
        {
            audio.fill (frame);
            EXPECT_EQ (audio.process (plugin), CLAP_PROCESS_CONTINUE);
            // Without channel data the plug-in cannot write the outputs, which still hold 0.75, so
            // silence is not checked then. With no output port the output list is empty and the
            // check passes at once.
            EXPECT_TRUE (layout.nullOutputChannels || audio.outputsAreSilent());
        }

        // A call with zero frames must still continue, while a null process structure must be an
        // error.
        audio.call.frames_count = 0;
        EXPECT_EQ (audio.process (plugin), CLAP_PROCESS_CONTINUE);
        EXPECT_EQ (plugin->process (plugin, nullptr), CLAP_PROCESS_ERROR);
    }
}

//==============================================================================
TEST_F (ClapPluginTest, SavedStateIsTheProcessorsStateBlock)
{
    auto first = makeInstance();
    auto second = makeInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // A new instance saves the block that stateOf builds from -1 and an empty string.
    EXPECT_EQ (save (*first), stateOf (-1, ""));

    // The text holds quotes, angle brackets, an ampersand and a non-ASCII UTF-8 sequence, so
    // escaping and encoding must survive the round trip.
    const auto text = juce::String::fromUTF8 ("2.5k \"<&>\" caf\xc3\xa9");
    ReadStream stream { stateOf (9, text) };
    ASSERT_TRUE (load (*first, stream));
    const auto saved = save (*first);
    EXPECT_EQ (saved, stateOf (9, text));

    // Loading the saved bytes into a second instance and saving again must give the same bytes.
    ReadStream copy { saved };
    ASSERT_TRUE (load (*second, copy));
    EXPECT_EQ (save (*second), saved);
}

TEST_F (ClapPluginTest, LoadingReadsWholeStreamsAndChangesNothingOnFailure)
{
    const auto before = stateOf (4, "315");
    const auto wanted = stateOf (9, "2.5k");

    const struct
    {
        const char* name;
        std::vector<char> bytes;
        size_t maxPerCall, failAt;
        bool loads;
    } cases[] {
        { "in one read", wanted, unlimited, unlimited, true },
        { "one byte per read", wanted, 1, unlimited, true },
        { "seven bytes per read", wanted, 7, unlimited, true },
        { "an error at once", wanted, unlimited, 0, false },
        { "an error part way", wanted, 5, 40, false },
        { "an end part way", { wanted.begin(), wanted.begin() + 40 }, 3, unlimited, false },
        // Cut short inside its element, as a host's storage might: the start tag never closes.
        { "a block without its last three bytes", { wanted.begin(), wanted.end() - 3 }, unlimited, unlimited, false },
        { "a block cut inside its text", { wanted.begin(), wanted.end() - 6 }, unlimited, unlimited, false },
        { "an empty stream", {}, unlimited, unlimited, false },
        { "bytes that are no state block", { 'h', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e', 'r', 'e' }, unlimited, unlimited, false },
    };

    for (const auto& stream : cases)
    {
        SCOPED_TRACE (stream.name);
        auto instance = makeInstance();
        ASSERT_NE (instance, nullptr);

        // Each instance first loads a known state, so a failed load can be seen to leave it
        // unchanged.
        ReadStream setUp { before };
        ASSERT_TRUE (load (*instance, setUp));

        // maxPerCall caps the size of each read, and failAt sets the position at which the stream
        // reports an error; unlimited disables either limit.
        ReadStream input { stream.bytes, stream.maxPerCall, stream.failAt };
        EXPECT_EQ (load (*instance, input), stream.loads);
        // A success must replace the state whole, and a failure must keep the earlier state whole.
        EXPECT_EQ (save (*instance), stream.loads ? wanted : before);
    }

    // The host made these changes itself: nothing is left unsaved.
    EXPECT_EQ (host.dirtyMarks.load(), 0);
}

TEST_F (ClapPluginTest, AStreamUpToTheLargestSizeLoadsInSmallReadsAndOneByteMoreIsRefused)
{
    // 64 MB, the most the plug-in takes from a host: a block of exactly that size, its text
    // of digits, first with one byte more after it.
    constexpr size_t largest = 64 << 20;
    // The opening of a state block whose key is 5 and whose frequency text is about to be padded
    // out.
    const auto start = testing_helpers::xmlDeclaration + R"(<QVRState selectedKey="5" lastFreqInput=")";
    const std::string end = "\"/>";
    // The digit run is largest − 9 − start.size() − end.size() bytes long; with the 9 bytes
    // blockAround adds, the block comes to exactly 64 MB, as the next line asserts.
    const auto block = testing_helpers::blockAround (start + std::string (largest - 9 - start.size() - end.size(), '4') + end);
    ASSERT_EQ (block.getSize(), largest);

    ReadStream stream;
    // Reads of at most 4096 bytes make the plug-in loop 16384 times to take in the 64 MB.
    stream.maxPerCall = 4096;
    // Reserving one byte more keeps the push_back below from reallocating 64 MB.
    stream.bytes.reserve (largest + 1);
    stream.bytes.assign (static_cast<const char*> (block.getData()), static_cast<const char*> (block.getData()) + largest);
    // One byte more puts the stream one byte over the limit.
    stream.bytes.push_back (0);

    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto before = stateOf (4, "315");
    ReadStream setUp { before };
    ASSERT_TRUE (load (*instance, setUp));

    // The oversized stream is refused and leaves the earlier state in place.
    EXPECT_FALSE (load (*instance, stream));
    EXPECT_EQ (save (*instance), before);

    // Drops the extra byte and rewinds the same stream, so the exact-size block is read from the
    // start.
    stream.bytes.pop_back();
    stream.position = 0;
    EXPECT_TRUE (load (*instance, stream));

    const auto saved = save (*instance);
    // Parsed back through StateBlock::read so the key can be checked without comparing 64 MB of
    // bytes.
    const auto contents = StateBlock::read (saved.data(), (int) saved.size());
    ASSERT_TRUE (contents.has_value());
    EXPECT_EQ (contents->selectedKey, 5);
}

TEST_F (ClapPluginTest, SavingLoopsOverPartialWritesAndReportsErrors)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto* state = instance->extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    const auto expected = stateOf (-1, "");

    const struct
    {
        const char* name;
        size_t maxPerCall, failAt;
        bool saves;
    } cases[] {
        { "one byte per write", 1, unlimited, true },
        { "ten bytes per write", 10, unlimited, true },
        { "an error part way", 10, 30, false },
        { "a stream that takes nothing", 0, unlimited, false },
    };

    for (const auto& stream : cases)
    {
        SCOPED_TRACE (stream.name);
        // maxPerCall caps each write and failAt sets where writes fail; a cap of 0 takes nothing,
        // so saving can never make progress.
        WriteStream output { stream.maxPerCall, stream.failAt, {} };
        const auto handle = output.get();
        EXPECT_EQ (state->save (instance->get(), &handle), stream.saves);

        if (stream.saves)
        {
            // Output is compared only when saving succeeds; after a failure the stream may hold a
            // partial block.
            EXPECT_EQ (output.bytes, expected);
        }
    }

    // A null stream must be refused both for saving and for loading.
    EXPECT_FALSE (state->save (instance->get(), nullptr));
    EXPECT_FALSE (state->load (instance->get(), nullptr));
}

//==============================================================================
namespace
{
    // Counts only the log entries whose severity is CLAP_LOG_HOST_MISBEHAVING.
    int misbehavingReports (const ClapTestHost& host)
    {
        const auto logs = host.getLogs();
        return (int) std::count_if (logs.begin(), logs.end(), [] (const auto& logged) { return logged.first == CLAP_LOG_HOST_MISBEHAVING; });
    }
}

TEST_F (ClapPluginTest, MainThreadCallsAreRefusedOnOtherThreads)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const auto* plugin = instance->get();
    const auto* state = instance->extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    const auto* ports = instance->extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
    const auto* gui = instance->extension<clap_plugin_gui_t> (CLAP_EXT_GUI);

    // Each of these five main-thread calls comes from another thread and must be refused.
    std::thread other ([&]
    {
        WriteStream output;
        const auto outputHandle = output.get();
        ReadStream input { stateOf (3, "440") };
        const auto inputHandle = input.get();

        EXPECT_FALSE (plugin->activate (plugin, 48000.0, 1, 512));
        EXPECT_FALSE (state->save (plugin, &outputHandle));
        EXPECT_FALSE (state->load (plugin, &inputHandle));
        EXPECT_EQ (ports->count (plugin, true), 0u);
        EXPECT_FALSE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    });

    other.join();

    // One misbehaving report for each refused call, 5 in all.
    EXPECT_EQ (misbehavingReports (host), 5);

    // The refused load kept the default state and the refused activate kept the instance inactive,
    // so activating here still succeeds.
    EXPECT_EQ (save (*instance), stateOf (-1, ""));
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));

    // Refused while active too: the instance stays active.
    std::thread ([&]
    {
        // Both calls are refused; the latency query still answers 0 while it reports the
        // misbehaviour.
        plugin->deactivate (plugin);
        EXPECT_EQ (instance->extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY)->get (plugin), 0u);
    }).join();

    // The two refusals above raise the count from 5 to 7.
    EXPECT_EQ (misbehavingReports (host), 7);
    HostAudio audio (64, 2, 2, false);
    audio.fill (0);
    // Processing still continues, which shows the refused deactivate left the instance active.
    EXPECT_EQ (audio.process (plugin), CLAP_PROCESS_CONTINUE);
}

TEST_F (ClapPluginTest, TheThreadThatCallsInitIsTheMainThread)
{
    // Hosts may create instances on any thread; init and every later main-thread call come
    // from the main thread, which a host without a thread check does not name.
    for (const auto withThreadCheck : { true, false })
    {
        SCOPED_TRACE (withThreadCheck ? "host with a thread check" : "host without a thread check");
        // This test's own host, built with or without a thread check, so that only the reports
        // made here are counted.
        ClapTestHost mainLoop (withThreadCheck);
        std::unique_ptr<ClapInstance> instance;
        // The instance is created on a thread that then ends; init below runs on the test's
        // thread.
        std::thread ([&] { instance = std::make_unique<ClapInstance> (*factory, mainLoop); }).join();
        ASSERT_NE (instance->get(), nullptr);

        const auto* plugin = instance->get();
        const auto* ports = instance->extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
        ASSERT_TRUE (plugin->init (plugin));
        EXPECT_EQ (ports->count (plugin, true), 1u);
        EXPECT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));
        EXPECT_EQ (save (*instance), stateOf (-1, ""));
        // Calls on the thread that ran init are accepted without a single report, with or without
        // the host's thread check.
        EXPECT_EQ (misbehavingReports (mainLoop), 0);

        // Any other thread is not the main one, the creating thread included.
        std::thread ([&] { EXPECT_EQ (ports->count (plugin, true), 0u); }).join();
        // The refused call from the other thread adds exactly one report.
        EXPECT_EQ (misbehavingReports (mainLoop), 1);

        plugin->deactivate (plugin);
    }
}

TEST_F (ClapPluginTest, TwoThreadsCanCreateInstancesAtOnce)
{
    // Each thread creates a run of instances, so that creations overlap many times.
    constexpr size_t perThread = 10;
    std::array<std::vector<std::unique_ptr<ClapInstance>>, 2> created;
    // Starts at 2; each thread counts down and spins until both have started, so the two runs of
    // creations begin together.
    std::atomic<int> notStarted { (int) created.size() };

    const auto create = [&] (size_t thread)
    {
        --notStarted;

        while (notStarted.load() > 0)
            std::this_thread::yield();

        for (size_t i = 0; i < perThread; ++i)
            created[thread].push_back (std::make_unique<ClapInstance> (*factory, host));
    };

    std::thread first (create, 0), second (create, 1);
    first.join();
    second.join();

    // Gathered into one list on the test's thread, which then initialises every instance.
    std::vector<std::unique_ptr<ClapInstance>> instances;

    for (auto& run : created)
        for (auto& instance : run)
            instances.push_back (std::move (instance));

    for (const auto& instance : instances)
    {
        ASSERT_NE (instance->get(), nullptr);
        ASSERT_TRUE ((*instance)->init (instance->get()));
    }

    // Each instance holds JUCE for itself: the last one still works after the others go.
    instances.erase (instances.begin(), instances.end() - 1);
    // The one instance left is the last one the second thread created.
    const auto* plugin = instances.back()->get();
    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, 512));

    HostAudio audio (512, 2, 2, false);
    audio.fill (0);
    EXPECT_EQ (audio.process (plugin), CLAP_PROCESS_CONTINUE);
    EXPECT_TRUE (audio.outputsAreSilent());
    EXPECT_EQ (save (*instances.back()), stateOf (-1, ""));
    // No call in this test came from the wrong thread, so the host logged no misbehaviour.
    EXPECT_EQ (misbehavingReports (host), 0);
}

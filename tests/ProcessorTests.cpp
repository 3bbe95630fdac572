/*
 * Exercises TonalithAudioProcessor as a host and its editor see it: fixed answers to host queries,
 * the starting values of its public shared fields, one stereo input and one stereo output bus,
 * which bus layouts it accepts, what prepareToPlay changes, and that editors can be made and
 * destroyed repeatedly. Each test builds its own processor, so no state passes between tests.
 * makeLayout assembles a BusesLayout from lists of channel sets so that each layout case fits on
 * one line.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;

    // Bus counts equal the list lengths, so an empty list gives no bus at all; this lets the
    // layout test tell a missing output bus apart from a disabled one.
    Layout makeLayout (std::initializer_list<juce::AudioChannelSet> inputs,
                       std::initializer_list<juce::AudioChannelSet> outputs)
    {
        Layout layout;
        layout.inputBuses.addArray (inputs);
        layout.outputBuses.addArray (outputs);
        return layout;
    }
}

//==============================================================================
TEST (ProcessorAnswers, AFreshProcessorAnswersTheHost)
{
    TonalithAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Tonalith");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (5), "");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());

    // Program calls are expected to change nothing: asking for program 3 leaves the current
    // program at 0, and renaming program 0 leaves its name empty.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (ProcessorAnswers, AFreshProcessorHoldsItsInitialValues)
{
    TonalithAudioProcessor processor;

    // These are the values readers see before any audio arrives; sampleRate stays at 44100 until
    // prepareToPlay records the host's rate.
    EXPECT_EQ (processor.selectedKey.load(), -1);
    EXPECT_EQ (processor.lastFreqInput.get(), "");
    EXPECT_EQ (processor.sampleRate.load(), 44100.0);
    EXPECT_FALSE (processor.spectrumReady.load());
    EXPECT_FALSE (processor.pitchBlockReady.load());
    EXPECT_FALSE (processor.listening.load());
    EXPECT_EQ (processor.detectedFrequency.load(), 0.0);
    EXPECT_EQ (processor.pitchConfidence.load(), 0.0f);

    for (auto level : processor.spectrumLevels)
        EXPECT_EQ (level, 0.0f);
}

TEST (ProcessorAnswers, TheBusesAreAStereoInputAndOutput)
{
    TonalithAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);

    // Both buses go through the same checks, chosen by direction flag and expected name.
    const struct { bool isInput; const char* name; } buses[] = { { true, "Input" }, { false, "Output" } };

    for (const auto& expected : buses)
    {
        const auto* bus = processor.getBus (expected.isInput, 0);
        ASSERT_NE (bus, nullptr);
        EXPECT_EQ (bus->getName(), expected.name);
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabled());
        EXPECT_TRUE (bus->isEnabledByDefault());
    }
}

TEST (ProcessorAnswers, LayoutsAreJudgedByTheMainOutputAlone)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // The main output alone decides: any input, including none, 5.1 or a disabled one, is accepted
    // with a mono or stereo output, while an LCR, 5.1, disabled or missing output is refused.
    const struct { const char* name; Layout layout; bool supported; } cases[] = {
        { "mono out, stereo in", makeLayout ({ stereo }, { mono }), true },
        { "stereo out, mono in", makeLayout ({ mono }, { stereo }), true },
        { "stereo out, no input bus", makeLayout ({}, { stereo }), true },
        { "stereo out, 5.1 in", makeLayout ({ juce::AudioChannelSet::create5point1() }, { stereo }), true },
        { "stereo out, disabled input", makeLayout ({ juce::AudioChannelSet::disabled() }, { stereo }), true },
        { "LCR out", makeLayout ({ stereo }, { juce::AudioChannelSet::createLCR() }), false },
        { "5.1 out", makeLayout ({ stereo }, { juce::AudioChannelSet::create5point1() }), false },
        { "disabled output", makeLayout ({ stereo }, { juce::AudioChannelSet::disabled() }), false },
        { "no output bus", makeLayout ({ stereo }, {}), false },
    };

    // One processor serves every case, because the cases only query isBusesLayoutSupported and
    // never apply a layout.
    TonalithAudioProcessor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.supported) << c.name;
}

TEST (ProcessorAnswers, PreparingRecordsOnlyTheSampleRate)
{
    TonalithAudioProcessor processor;
    // These values are set before preparing so the test can show that prepareToPlay and
    // releaseResources leave them alone.
    processor.selectedKey = 5;
    processor.lastFreqInput.set ("2.5k");

    processor.prepareToPlay (48000.0, 256);
    processor.releaseResources();

    EXPECT_EQ (processor.sampleRate.load(), 48000.0);
    EXPECT_EQ (processor.selectedKey.load(), 5);
    EXPECT_EQ (processor.lastFreqInput.get(), "2.5k");
    EXPECT_FALSE (processor.spectrumReady.load());
}

TEST (ProcessorAnswers, EditorsComeAndGoWhileTheProcessorKeepsItsState)
{
    TonalithAudioProcessor processor;
    processor.selectedKey = 9;
    processor.lastFreqInput.set ("440");

    // Two rounds show that a second editor can be made after the first is destroyed at the end of
    // its round by the unique_ptr.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        // The editor must refer back to this processor.
        EXPECT_EQ (&editor->processor, &processor);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
    }

    EXPECT_EQ (processor.selectedKey.load(), 9);
    EXPECT_EQ (processor.lastFreqInput.get(), "440");
}

TEST (ProcessorAnswers, TheFactoryMakesATonalithProcessor)
{
    // The caller owns what createPluginFilter returns, hence the unique_ptr; the cast proves its
    // concrete type.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<TonalithAudioProcessor*> (processor.get()), nullptr);
    EXPECT_EQ (processor->getName(), "Tonalith");
}

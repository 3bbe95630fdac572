/*
 * Implements the processor's audio path, its hand-offs to the editor and its saved state. Channel
 * 0 of each block is pushed a run at a time into the spectrum FIFO and, whole, into the pitch
 * capture, and the output is cleared. A full FIFO is transformed only while spectrumReady is
 * clear, so a frame the editor has not yet taken is never overwritten and later blocks are dropped
 * instead. The key and the text are saved and restored together under savedPairLock, and
 * restoreCount rises after each accepted load.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "processor/StateBlock.h"

#include <algorithm>

//==============================================================================
TonalithAudioProcessor::TonalithAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

TonalithAudioProcessor::~TonalithAudioProcessor() = default;

//==============================================================================
const juce::String TonalithAudioProcessor::getName() const { return "Tonalith"; }

void TonalithAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    // Stored atomically because the editor may read it from the message thread while the host
    // prepares.
    sampleRate.store (newSampleRate);
    pitchCapture.prepare (newSampleRate);
}

void TonalithAudioProcessor::releaseResources() {}

double TonalithAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TonalithAudioProcessor::acceptsMidi() const { return false; }
bool TonalithAudioProcessor::producesMidi() const { return false; }
bool TonalithAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TonalithAudioProcessor::createEditor()
{
    return new TonalithAudioProcessorEditor (*this);
}

bool TonalithAudioProcessor::hasEditor() const { return true; }

int TonalithAudioProcessor::getNumPrograms() { return 1; }
int TonalithAudioProcessor::getCurrentProgram() { return 0; }
void TonalithAudioProcessor::setCurrentProgram (int) {}
const juce::String TonalithAudioProcessor::getProgramName (int) { return {}; }
void TonalithAudioProcessor::changeProgramName (int, const juce::String&) {}

// Only the output set is examined: a mono or stereo output is accepted whatever the input set is.
bool TonalithAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

//==============================================================================
void TonalithAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlock::Contents contents;

    {
        // The key and the text are read under the same lock that restoreState takes, so a save
        // always writes a pair from one moment.
        const juce::ScopedLock pair (savedPairLock);
        contents = { selectedKey.load(), lastFreqInput.get() };
    }

    StateBlock::write (contents, destData);
}

void TonalithAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool TonalithAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // The block is parsed before the lock is taken, so a refused block leaves both fields as they
    // were.
    const auto contents = StateBlock::read (data, sizeInBytes);

    if (! contents.has_value())
        return false;

    {
        const juce::ScopedLock pair (savedPairLock);
        lastFreqInput.set (contents->lastFreqInput);
        selectedKey.store (contents->selectedKey);
    }

    // Bumped only after both fields are replaced, so an editor that sees the new count reads the
    // restored pair.
    restoreCount.fetch_add (1);
    return true;
}

void TonalithAudioProcessor::setSelectedKey (int key)
{
    selectedKey.store (key);
    notifyHostOfStateChange();
}

void TonalithAudioProcessor::setLastFreqInput (const juce::String& text)
{
    lastFreqInput.set (text);
    notifyHostOfStateChange();
}

void TonalithAudioProcessor::notifyHostOfStateChange()
{
    // There are no parameters, so this is the only way a host learns that its project
    // has unsaved changes.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

//==============================================================================
void TonalithAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() > 0 && numSamples > 0)
    {
        // The same as calling captureSample for every sample, a run at a time.
        const auto* input = buffer.getReadPointer (0);

        // Each pass hands off a full FIFO before pushing, and push takes at most the room left:
        // with 1900 of 2048 filled and 512 incoming, 148 are taken, the FIFO is handed off and
        // restarted, and the other 364 follow.
        for (int i = 0; i < numSamples;)
        {
            if (analyser.isFull())
                handOffFullFifo();

            i += analyser.push (input + i, numSamples - i);
        }

        // The pitch capture takes the whole block in one call, independently of the FIFO
        // hand-offs.
        pitchCapture.push (input, numSamples);
    }

    // The processor passes nothing through: every output channel is silent.
    buffer.clear();
}

void TonalithAudioProcessor::reset()
{
    analyser.reset();
    pitchCapture.reset();

    // The editor may be copying the last block or frame: what it holds stays whole, and
    // the analysis starts again with the next full FIFO.
    if (pitchBuffer.tryClear())
        pitchBlockReady.exchange (false);
}

void TonalithAudioProcessor::captureSample (float sample) noexcept
{
    if (analyser.isFull())
        handOffFullFifo();

    analyser.push (&sample, 1);
    pitchCapture.push (&sample, 1);
}

// When the previous frame is still waiting, this block is discarded untransformed; restarting in
// either case keeps the FIFO from stalling.
void TonalithAudioProcessor::handOffFullFifo() noexcept
{
    if (! spectrumReady.load())
        computeSpectrum();

    analyser.restart();
}

void TonalithAudioProcessor::computeSpectrum() noexcept
{
    analyser.computeLevels (spectrumLevels);
    // Set only after every level is written, so a reader that sees true copies a complete frame.
    spectrumReady.exchange (true);
}

bool TonalithAudioProcessor::takeSpectrumFrame (std::array<float, numSpectrumLevels>& destination) noexcept
{
    if (! spectrumReady.load())
        return false;

    // The audio thread writes the levels only while the flag is clear, so copy first.
    std::copy (std::begin (spectrumLevels), std::end (spectrumLevels), destination.begin());
    // Clearing the flag hands spectrumLevels back: from here on the audio thread may overwrite
    // them.
    spectrumReady.exchange (false);
    return true;
}

//==============================================================================
void TonalithAudioProcessor::detectPitch() noexcept
{
    // The detector gets the rate that came with the block from the mailbox, so a block captured
    // before a rate change is read at its own rate.
    const auto blockRate = pitchBuffer.read (pitchScratch.data());
    const auto detection = pitchDetector.detect (pitchScratch.data(), blockRate);

    switch (detection.outcome)
    {
        case PitchDetector::Outcome::silence:
            // On silence both values are cleared, and the frequency reads 0 again.
            pitchConfidence.exchange (0.0f);
            detectedFrequency.exchange (0.0);
            return;

        case PitchDetector::Outcome::noPitch:
            // Only the confidence is cleared, so the last detected frequency stays in place for
            // the display.
            pitchConfidence.exchange (0.0f);
            return;

        case PitchDetector::Outcome::pitch:
            break;
    }

    // Published as detected: smoothing belongs to the display, which knows the note.
    // The frequency first: a reader that sees the confidence sees its frequency.
    detectedFrequency.exchange (detection.frequency);
    pitchConfidence.exchange (detection.confidence);
}

//==============================================================================
// The plug-in factory, declared by JUCE: every form of Tonalith creates its processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonalithAudioProcessor();
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/BlockMailbox.h"
#include "processor/PitchCapture.h"
#include "processor/PitchDetector.h"
#include "processor/SharedText.h"
#include "processor/SpectrumAnalyser.h"

#include <array>
#include <atomic>

//==============================================================================
/**
    The audio processor that every form of Tonalith creates.

    It turns channel 0 of the incoming audio into 256 spectrum levels, keeps the
    latest 2048-sample window for the pitch detector, outputs silence, and saves the
    selected key and the last typed frequency text. The editor reads and writes
    the public fields below; the audio thread and the message thread meet only
    through the atomic flags, never through a lock.
*/
class TonalithAudioProcessor final : public juce::AudioProcessor
{
public:
    //==============================================================================
    static constexpr int fftOrder = SpectrumAnalyser::fftOrder;
    static constexpr int fftSize = SpectrumAnalyser::fftSize;
    static constexpr int numSpectrumLevels = SpectrumAnalyser::numLevels;

    //==============================================================================
    TonalithAudioProcessor();
    ~TonalithAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    /** Starts the analysis again from empty buffers; safe on the audio thread. */
    void reset() override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Restores a state block: true when it was accepted and both saved fields were
        replaced, false when it was refused and nothing changed. Hosts are not told:
        they made the change themselves.
    */
    bool restoreState (const void* data, int sizeInBytes);

    /** How many state blocks have been restored, so that an open editor can tell that a
        host loaded one and show it.
    */
    int getRestoreCount() const noexcept        { return restoreCount.load(); }

    /** Stores the key the user picked (-1 for none) and tells the host that the state
        to save has changed. Message thread.
    */
    void setSelectedKey (int key);

    /** Stores the text the user typed and tells the host that the state to save has
        changed. Message thread.
    */
    void setLastFreqInput (const juce::String& text);

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Pushes one sample into the FIFO, handing the full FIFO over first when it is full,
        and into the pitch capture.
    */
    void captureSample (float sample) noexcept;

    /** Windows and transforms the full FIFO into spectrumLevels, then sets spectrumReady. */
    void computeSpectrum() noexcept;

    /** Estimates the pitch of the last handed-over window and publishes it, unsmoothed,
        in detectedFrequency and pitchConfidence; message thread only.
    */
    void detectPitch() noexcept;

    /** Copies the waiting spectrum frame and then releases it to the audio thread.
        Returns false, copying nothing, when no frame is waiting.
    */
    bool takeSpectrumFrame (std::array<float, numSpectrumLevels>& destination) noexcept;

    //==============================================================================
    // Shared with the editor and the host.

    std::atomic<int> selectedKey { -1 };
    SharedText lastFreqInput;
    float spectrumLevels[numSpectrumLevels] {};
    std::atomic<bool> spectrumReady { false };
    std::atomic<bool> listening { false };
    std::atomic<bool> pitchBlockReady { false };
    std::atomic<double> detectedFrequency { 0.0 };
    std::atomic<float> pitchConfidence { 0.0f };
    std::atomic<double> sampleRate { 44100.0 };

private:
    //==============================================================================
    void handOffFullFifo() noexcept;
    void notifyHostOfStateChange();

    // Saving and loading take the key and the text together, so that a save running
    // beside a load on another thread never pairs the key of one with the text of the other.
    juce::CriticalSection savedPairLock;
    std::atomic<int> restoreCount { 0 };

    //==============================================================================
    SpectrumAnalyser analyser;              // audio thread
    BlockMailbox pitchBuffer;               // audio thread to message thread
    PitchCapture pitchCapture { pitchBuffer, pitchBlockReady };    // audio thread
    PitchDetector pitchDetector;            // message thread
    std::array<float, BlockMailbox::blockSize> pitchScratch {};    // message thread: the detector works on this copy

    static_assert (PitchDetector::blockSize == BlockMailbox::blockSize && PitchCapture::windowSize == BlockMailbox::blockSize,
                   "the capture, the mailbox and the detector pass one block size along");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalithAudioProcessor)
};


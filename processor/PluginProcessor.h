#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "processor/SharedText.h"

#include <array>
#include <atomic>

//==============================================================================
/**
    The audio processor that every form of Tonalith creates.

    It turns channel 0 of the incoming audio into 256 spectrum levels, keeps the
    last 2048-sample block for the pitch detector, outputs silence, and saves the
    selected key and the last typed frequency text. The editor reads and writes
    the public fields below; the audio thread and the message thread meet only
    through the atomic flags, never through a lock.
*/
class TonalithAudioProcessor final : public juce::AudioProcessor
{
public:
    //==============================================================================
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr int numSpectrumLevels = 256;

    //==============================================================================
    TonalithAudioProcessor();
    ~TonalithAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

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
    /** Pushes one sample into the FIFO, handing the full FIFO over first when it is full. */
    void captureSample (float sample) noexcept;

    /** Windows and transforms the block in fftData into spectrumLevels, then sets spectrumReady. */
    void computeSpectrum() noexcept;

    /** Estimates the pitch of the last handed-over block; message thread only. */
    void detectPitch() noexcept;

    /** Copies the waiting spectrum frame and then releases it to the audio thread.
        Returns false, copying nothing, when no frame is waiting.
    */
    bool takeSpectrumFrame (std::array<float, numSpectrumLevels>& destination) noexcept;

    /** The FFT bin that display level k reads: (1 - (1 - k/256)^0.2) x 1024, truncated. */
    static int binForLevel (int level) noexcept;

    /** The display level, 0..1, of a bin magnitude: decibels relative to a full-scale
        constant signal, limited to -100..0 dB and mapped linearly.
    */
    static float levelForMagnitude (float magnitude) noexcept;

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

    //==============================================================================
    // The real block goes through a complex FFT of half its length, out of place: FFTW
    // allocates while it runs an in-place real transform, and nothing may allocate on
    // the audio thread. Only the bins on the display axis are unpacked.
    juce::dsp::FFT fft { fftOrder - 1 };
    float windowTable[fftSize] {};

    float fifo[fftSize] {};
    juce::dsp::Complex<float> fftData[fftSize / 2] {};
    juce::dsp::Complex<float> fftBins[fftSize / 2] {};
    float pitchBuffer[fftSize] {};
    int fifoIndex = 0;

    // Which side is using pitchBuffer: the audio thread skips a hand-off rather than
    // overwrite a block the detector is copying, and the detector waits for a write
    // in progress to end.
    enum PitchBufferUse : int { pitchBufferFree, pitchBufferWriting, pitchBufferReading };
    std::atomic<int> pitchBufferUse { pitchBufferFree };

    // Level k always reads the same FFT bin, so the skewed axis and the twiddle factor
    // that unpacks that bin are worked out once.
    std::array<int, numSpectrumLevels> levelBins {};
    std::array<juce::dsp::Complex<float>, numSpectrumLevels> levelTwiddles {};

    // The pitch detector's correlation: forward through an FFT of the block's length, back
    // through one of half that length, since the correlation is real.
    juce::dsp::FFT correlationFft { fftOrder };
    juce::dsp::FFT inverseCorrelationFft { fftOrder - 1 };
    std::array<juce::dsp::Complex<float>, fftSize / 2> inverseTwiddles {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonalithAudioProcessor)
};


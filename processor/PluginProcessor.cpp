#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "processor/StateBlock.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <thread>

namespace
{
    // Pitch detector constants.
    constexpr float silenceGate = 0.01f;
    constexpr double shortestPeriodDivisor = 1500.0;
    constexpr double longestPeriodDivisor = 50.0;
    constexpr int lagFloor = 2;
    constexpr int lagCeiling = TonalithAudioProcessor::fftSize - 1;
    constexpr double acceptanceThreshold = 0.15;
    constexpr double smoothingWindow = 0.15;
    constexpr float confidenceFactor = 4.0f;
    constexpr double roundingFloor = 1.0e-5;

    // Lags never reach past the block (k + t < W + maxLag = 2048), so a circular
    // correlation of the block's own length never wraps.
    constexpr int correlationSize = TonalithAudioProcessor::fftSize;

    /** Working memory of one detection; one copy per thread, so no call allocates. */
    struct PitchScratch
    {
        float block[TonalithAudioProcessor::fftSize];
        juce::dsp::Complex<float> packed[correlationSize];
        juce::dsp::Complex<float> transformed[correlationSize];
        double score[TonalithAudioProcessor::fftSize];
    };

    thread_local PitchScratch pitchScratch;

    // The level of a full-scale constant signal in bin 0, 20 log10 (2048) dB; set when the
    // program loads, so the audio thread never meets a guarded first-use initialisation.
    const float levelReference = juce::Decibels::gainToDecibels ((float) TonalithAudioProcessor::fftSize);

    /** The sum of the squared samples, in double precision, over four running sums. */
    double sumOfSquares (const float* samples, int count) noexcept
    {
        double sums[4] {};
        int i = 0;

        for (; i + 4 <= count; i += 4)
            for (int lane = 0; lane < 4; ++lane)
                sums[lane] += (double) samples[i + lane] * samples[i + lane];

        for (; i < count; ++i)
            sums[0] += (double) samples[i] * samples[i];

        return (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }
}

//==============================================================================
TonalithAudioProcessor::TonalithAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (windowTable, (size_t) fftSize,
                                                              juce::dsp::WindowingFunction<float>::hann, true);

    for (int k = 0; k < numSpectrumLevels; ++k)
    {
        const auto bin = binForLevel (k);
        const auto angle = -juce::MathConstants<double>::twoPi * bin / fftSize;
        levelBins[(size_t) k] = bin;
        levelTwiddles[(size_t) k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }

    for (size_t k = 0; k < inverseTwiddles.size(); ++k)
    {
        const auto angle = juce::MathConstants<double>::twoPi * (double) k / fftSize;
        inverseTwiddles[k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }
}

int TonalithAudioProcessor::binForLevel (int level) noexcept
{
    const float t = 1.0f - (float) level * (1.0f / 256.0f);
    const float p = 1.0f - std::exp (std::log (t) * 0.2f);
    return juce::jlimit (0, 1024, (int) (p * 1024.0f));
}

float TonalithAudioProcessor::levelForMagnitude (float magnitude) noexcept
{
    const auto decibels = juce::jlimit (-100.0f, 0.0f, juce::Decibels::gainToDecibels (magnitude) - levelReference);
    return (decibels + 100.0f) / 100.0f;
}

TonalithAudioProcessor::~TonalithAudioProcessor() = default;

//==============================================================================
const juce::String TonalithAudioProcessor::getName() const { return "Tonalith"; }

void TonalithAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    sampleRate.store (newSampleRate);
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

bool TonalithAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

//==============================================================================
void TonalithAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateBlock::write ({ selectedKey.load(), lastFreqInput.get() }, destData);
}

void TonalithAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool TonalithAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    const auto contents = StateBlock::read (data, sizeInBytes);

    if (! contents.has_value())
        return false;

    lastFreqInput.set (contents->lastFreqInput);
    selectedKey.store (contents->selectedKey);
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

        for (int i = 0; i < numSamples;)
        {
            if (fifoIndex == fftSize)
                handOffFullFifo();

            const auto count = std::min (numSamples - i, fftSize - fifoIndex);
            std::copy (input + i, input + i + count, fifo + fifoIndex);
            fifoIndex += count;
            i += count;
        }
    }

    buffer.clear();
}

void TonalithAudioProcessor::captureSample (float sample) noexcept
{
    if (fifoIndex == fftSize)
        handOffFullFifo();

    fifo[fifoIndex++] = sample;
}

void TonalithAudioProcessor::handOffFullFifo() noexcept
{
    if (! spectrumReady.load())
    {
        auto expected = (int) pitchBufferFree;
        const auto blockWritten = pitchBufferUse.compare_exchange_strong (expected, pitchBufferWriting);

        if (blockWritten)
        {
            std::copy (std::begin (fifo), std::end (fifo), pitchBuffer);
            pitchBufferUse.store (pitchBufferFree);
        }

        for (int i = 0; i < fftSize / 2; ++i)
            fftData[i] = { fifo[2 * i], fifo[2 * i + 1] };

        computeSpectrum();

        if (blockWritten)
            pitchBlockReady.exchange (true);
    }

    fifoIndex = 0;
}

void TonalithAudioProcessor::computeSpectrum() noexcept
{
    constexpr int half = fftSize / 2;

    // Even samples ride in the real parts, odd samples in the imaginary parts.
    for (int i = 0; i < half; ++i)
        fftData[i] = { fftData[i].real() * windowTable[2 * i], fftData[i].imag() * windowTable[2 * i + 1] };

    fft.perform (fftData, fftBins, false);

    for (int k = 0; k < numSpectrumLevels; ++k)
    {
        // Bin b of the real transform from bins b and half - b of the packed one:
        // X = E + W^b O, with E and O the transforms of the even and odd samples.
        const auto bin = levelBins[(size_t) k];
        const auto z = fftBins[bin];
        const auto mirror = fftBins[(half - bin) % half];
        const auto evenRe = 0.5f * (z.real() + mirror.real());
        const auto evenIm = 0.5f * (z.imag() - mirror.imag());
        const auto oddRe = 0.5f * (z.imag() + mirror.imag());
        const auto oddIm = -0.5f * (z.real() - mirror.real());
        const auto twiddle = levelTwiddles[(size_t) k];
        const auto re = evenRe + twiddle.real() * oddRe - twiddle.imag() * oddIm;
        const auto im = evenIm + twiddle.real() * oddIm + twiddle.imag() * oddRe;

        spectrumLevels[k] = levelForMagnitude (std::sqrt (re * re + im * im));
    }

    spectrumReady.exchange (true);
}

bool TonalithAudioProcessor::takeSpectrumFrame (std::array<float, numSpectrumLevels>& destination) noexcept
{
    if (! spectrumReady.load())
        return false;

    // The audio thread writes the levels only while the flag is clear, so copy first.
    std::copy (std::begin (spectrumLevels), std::end (spectrumLevels), destination.begin());
    spectrumReady.exchange (false);
    return true;
}

//==============================================================================
void TonalithAudioProcessor::detectPitch() noexcept
{
    auto& scratch = pitchScratch;
    const auto rate = sampleRate.load();

    for (;;)
    {
        auto expected = (int) pitchBufferFree;

        if (pitchBufferUse.compare_exchange_weak (expected, pitchBufferReading))
            break;

        std::this_thread::yield();
    }

    std::copy (std::begin (pitchBuffer), std::end (pitchBuffer), scratch.block);
    pitchBufferUse.store (pitchBufferFree);

    const auto* x = scratch.block;

    const auto rateUsed = rate >= 1.0 ? rate : 1.0;
    const auto minLag = std::max (lagFloor, (int) std::min (rateUsed / shortestPeriodDivisor, (double) correlationSize));
    const auto maxLag = std::min (lagCeiling, (int) std::min (rateUsed / longestPeriodDivisor, (double) correlationSize));
    const auto windowLength = fftSize - maxLag;

    // The level, from the energy of the window that every lag compares and of the rest.
    const auto leadingEnergy = sumOfSquares (x, windowLength);
    const auto rms = (float) std::sqrt ((leadingEnergy + sumOfSquares (x + windowLength, fftSize - windowLength)) * (1.0 / fftSize));

    if (rms < silenceGate)
    {
        pitchConfidence.exchange (0.0f);
        detectedFrequency.exchange (0.0);
        return;
    }

    if (minLag > maxLag)
    {
        pitchConfidence.exchange (0.0f);
        return;
    }

    // Cross term sum x[k] x[k + t] for every lag at once, as a correlation through one
    // complex FFT that carries the window (real part) and the whole block (imaginary part).
    for (int k = 0; k < windowLength; ++k)
        scratch.packed[k] = { x[k], x[k] };

    for (int k = windowLength; k < correlationSize; ++k)
        scratch.packed[k] = { 0.0f, x[k] };

    correlationFft.perform (scratch.packed, scratch.transformed, false);

    // Unpack the two spectra, A (window) and B (whole block), into P = conj (A) B. P is the
    // spectrum of a real sequence, so one inverse FFT of half the length yields its even
    // samples in the real parts and its odd samples in the imaginary parts; that FFT's
    // input needs P at k and at k + half, which is the conjugate of P at half - k.
    // The arithmetic is written out: std::complex guards every product against NaN, slowly.
    constexpr int half = correlationSize / 2;
    const auto* z = scratch.transformed;

    const auto product = [z] (int bin) noexcept
    {
        const auto a = z[bin];
        const auto b = z[(correlationSize - bin) & (correlationSize - 1)];
        const auto aRe = 0.5f * (a.real() + b.real());
        const auto aIm = 0.5f * (a.imag() - b.imag());
        const auto bRe = 0.5f * (a.imag() + b.imag());
        const auto bIm = -0.5f * (a.real() - b.real());
        return juce::dsp::Complex<float> (aRe * bRe + aIm * bIm, aRe * bIm - aIm * bRe);
    };

    for (int bin = 0; bin < half; ++bin)
    {
        const auto low = product (bin);
        const auto high = std::conj (product (half - bin));
        const auto evenRe = 0.5f * (low.real() + high.real());
        const auto evenIm = 0.5f * (low.imag() + high.imag());
        const auto differenceRe = 0.5f * (low.real() - high.real());
        const auto differenceIm = 0.5f * (low.imag() - high.imag());
        const auto twiddle = inverseTwiddles[(size_t) bin];
        const auto oddRe = differenceRe * twiddle.real() - differenceIm * twiddle.imag();
        const auto oddIm = differenceRe * twiddle.imag() + differenceIm * twiddle.real();
        scratch.packed[bin] = { evenRe - oddIm, evenIm + oddRe };
    }

    inverseCorrelationFft.perform (scratch.packed, scratch.transformed, true);
    const auto crossTerm = [&scratch] (int lag)
    {
        const auto pair = scratch.transformed[lag / 2];
        return (double) (lag % 2 == 0 ? pair.real() : pair.imag());
    };

    // Cumulative-mean-normalised difference from lag 1; the first dip under the threshold
    // is followed down to its bottom, and the scan stops one lag past it.
    double runningSum = 0.0;
    double laggedEnergy = leadingEnergy;
    int bestLag = -1;

    for (int lag = 1; lag <= maxLag; ++lag)
    {
        // The energy of the window shifted by one more sample.
        laggedEnergy += (double) x[lag - 1 + windowLength] * x[lag - 1 + windowLength] - (double) x[lag - 1] * x[lag - 1];
        auto difference = leadingEnergy + laggedEnergy - 2.0 * crossTerm (lag);

        // Differences within the FFT's rounding of the energies are exact matches.
        if (difference < roundingFloor * (leadingEnergy + laggedEnergy))
            difference = 0.0;

        runningSum += difference;

        if (lag < minLag - 1)
            continue;

        const auto score = runningSum > 0.0 ? (double) lag * difference / runningSum : 1.0;
        scratch.score[lag] = score;

        if (bestLag < 0)
        {
            if (lag >= minLag && score < acceptanceThreshold)
                bestLag = lag;
        }
        else if (score < scratch.score[bestLag])
        {
            bestLag = lag;
        }
        else
        {
            break;
        }
    }

    if (bestLag < 0)
    {
        pitchConfidence.exchange (0.0f);
        return;
    }

    auto refinedLag = (double) bestLag;

    if (bestLag > 1 && bestLag < maxLag)
    {
        const auto before = scratch.score[bestLag - 1];
        const auto at = scratch.score[bestLag];
        const auto after = scratch.score[bestLag + 1];
        const auto curvature = before - 2.0 * at + after;

        if (curvature > 0.0)
            refinedLag += 0.5 * (before - after) / curvature;
    }

    auto frequency = rateUsed / refinedLag;
    const auto previous = detectedFrequency.load();

    if (previous > 0.0 && smoothingWindow * previous > std::abs (frequency - previous))
        frequency = previous * 0.7 + frequency * 0.3;

    detectedFrequency.exchange (frequency);

    auto confidence = rms * confidenceFactor;
    confidence = confidence < 0.0f ? 0.0f : std::min (1.0f, confidence);
    pitchConfidence.exchange (confidence);
}

//==============================================================================
// The plug-in factory, declared by JUCE: every form of Tonalith creates its processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TonalithAudioProcessor();
}

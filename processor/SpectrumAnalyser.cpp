#include "processor/SpectrumAnalyser.h"

#include "processor/RealFft.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The level of a full-scale constant signal in bin 0, 20 log10 (2048) dB; set when the
    // program loads, so the audio thread never meets a guarded first-use initialisation.
    const float levelReference = juce::Decibels::gainToDecibels ((float) SpectrumAnalyser::fftSize);
}

//==============================================================================
SpectrumAnalyser::SpectrumAnalyser()
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) fftSize,
                                                              juce::dsp::WindowingFunction<float>::hann, true);

    for (int k = 0; k < numLevels; ++k)
    {
        const auto bin = binForLevel (k);
        const auto angle = -juce::MathConstants<double>::twoPi * bin / fftSize;
        levelBins[(size_t) k] = bin;
        levelTwiddles[(size_t) k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }
}

int SpectrumAnalyser::binForLevel (int level) noexcept
{
    const float t = 1.0f - (float) level * (1.0f / 256.0f);
    const float p = 1.0f - std::exp (std::log (t) * 0.2f);
    return juce::jlimit (0, 1024, (int) (p * 1024.0f));
}

float SpectrumAnalyser::levelForMagnitude (float magnitude) noexcept
{
    const auto decibels = juce::jlimit (-100.0f, 0.0f, juce::Decibels::gainToDecibels (magnitude) - levelReference);
    return (decibels + 100.0f) / 100.0f;
}

//==============================================================================
int SpectrumAnalyser::push (const float* samples, int count) noexcept
{
    const auto taken = std::min (count, fftSize - fifoIndex);
    std::copy (samples, samples + taken, fifo.begin() + fifoIndex);
    fifoIndex += taken;
    return taken;
}

void SpectrumAnalyser::reset() noexcept
{
    fifo.fill (0.0f);
    fifoIndex = 0;
}

void SpectrumAnalyser::computeLevels (float* levels) noexcept
{
    constexpr int half = fftSize / 2;

    // Even samples ride in the real parts, odd samples in the imaginary parts.
    for (size_t i = 0; i < (size_t) half; ++i)
        fftData[i] = { fifo[2 * i] * window[2 * i], fifo[2 * i + 1] * window[2 * i + 1] };

    fft.perform (fftData.data(), transformed.data(), false);

    for (size_t k = 0; k < (size_t) numLevels; ++k)
    {
        // Bin b of the real transform is E + W^b O, with E and O the transforms of the
        // even and odd samples.
        const auto [even, odd] = RealFft::separate (transformed.data(), levelBins[k], half);
        const auto twiddle = levelTwiddles[k];
        const auto re = even.real() + twiddle.real() * odd.real() - twiddle.imag() * odd.imag();
        const auto im = even.imag() + twiddle.real() * odd.imag() + twiddle.imag() * odd.real();

        levels[k] = levelForMagnitude (std::sqrt (re * re + im * im));
    }
}

#pragma once

#include <juce_dsp/juce_dsp.h>

//==============================================================================
/*
    Real signals through complex FFTs: two real sequences ride in one complex
    transform, the first in the real parts and the second in the imaginary parts,
    and the spectra of both come apart again from each bin and its mirror. The
    spectrum analyser uses it for the even and odd samples of one block, the pitch
    detector for two different blocks.
*/
namespace RealFft
{
    using Complex = juce::dsp::Complex<float>;

    /** Bin k of each of the two real sequences packed into one complex transform. */
    struct SpectrumPair
    {
        Complex first;
        Complex second;
    };

    /** Separates bin k of a complex transform of size n (a power of two) into the bins of
        the two real sequences it carries: first = (Z[k] + conj Z[n-k]) / 2 and
        second = (Z[k] - conj Z[n-k]) / 2i. The arithmetic is written out, because
        std::complex guards every product against NaN, slowly.
    */
    inline SpectrumPair separate (const Complex* transform, int k, int n) noexcept
    {
        const auto z = transform[k];
        const auto mirror = transform[(n - k) & (n - 1)];

        return { { 0.5f * (z.real() + mirror.real()), 0.5f * (z.imag() - mirror.imag()) },
                 { 0.5f * (z.imag() + mirror.imag()), -0.5f * (z.real() - mirror.real()) } };
    }
}

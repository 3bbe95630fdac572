#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

//==============================================================================
/**
    One second-order low-pass section in direct form II transposed, designed through the
    bilinear transform: the building block of the Butterworth low-passes on the pitch road,
    the capture's before it decimates and the detector's before it compares periods.
*/
struct LowPassSection
{
    /** A section with its -3 dB corner (for the Butterworth quality 1 / sqrt 2) at the
        given frequency; the quality shapes the corner.
    */
    static LowPassSection design (double corner, double sampleRate, double quality) noexcept
    {
        const auto k = std::tan (juce::MathConstants<double>::pi * corner / sampleRate);
        const auto norm = 1.0 / (1.0 + k / quality + k * k);

        LowPassSection section;
        section.b0 = k * k * norm;
        section.b1 = 2.0 * section.b0;
        section.b2 = section.b0;
        section.a1 = 2.0 * (k * k - 1.0) * norm;
        section.a2 = (1.0 - k / quality + k * k) * norm;
        return section;
    }

    double process (double input) noexcept
    {
        const auto output = b0 * input + z1;
        z1 = b1 * input - a1 * output + z2;
        z2 = b2 * input - a2 * output;
        return output;
    }

    void clear() noexcept                   { z1 = z2 = 0.0; }
    bool hasFiniteState() const noexcept    { return std::isfinite (z1) && std::isfinite (z2); }

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
};

#pragma once

#include <aubio/aubio.h>
#include <juce_core/juce_core.h>

#include <optional>
#include <string>

//==============================================================================
/**
    One of aubio's pitch detectors, the peer the evaluation compares against, on blocks
    of a fixed size at one sample rate.

    A block counts as a reading when aubio reports a frequency with a confidence at
    least minConfidence: yin always reports its deepest lag, so its readings need the
    confidence that its own threshold implies (1 - 0.15); yinfft reports 0 itself when
    nothing is under its threshold.
*/
class AubioPitch final
{
public:
    explicit AubioPitch (const std::string& method, int blockSize, int hopSize, double sampleRate);
    ~AubioPitch();

    /** Feeds hopSize samples; the analysis covers the last blockSize samples fed. */
    std::optional<double> detect (const float* samples);

    const std::string& getName() const noexcept    { return name; }

private:
    std::string name;
    int hopSize;
    float minConfidence;
    aubio_pitch_t* pitch = nullptr;
    fvec_t* input = nullptr;
    fvec_t* output = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AubioPitch)
};

#pragma once

#include "AubioPitch.h"

#include "processor/PitchDetector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/**
    Judges Tonalith's detector and aubio's yin and yinfft on the same 2048-sample frames,
    one frame at a time, for the faults a new user met: false notes at onsets after
    digital silence, quiet voices, the top of the range, and tones in noise; and for
    what must not get worse: tones without their fundamental, plucked and struck notes.
*/
class FrameEvaluation final
{
public:
    explicit FrameEvaluation() = default;

    void onsetsAfterSilence();
    void quietVoicesAndNoise();
    void topOfTheRange();
    void tonesInNoise();
    void missingFundamental();
    void pluckedAndStruck();

private:
    using Frame = std::vector<float>;

    /** The readings of every detector on one frame. */
    struct Reader
    {
        std::string name;
        std::function<std::optional<double> (const Frame&)> read;
    };

    /** What a detector made of a set of frames with a known pitch. */
    struct Tally
    {
        int right = 0, octaveLow = 0, wrong = 0, none = 0;

        void add (std::optional<double> reading, double truth);
        int total() const noexcept     { return right + octaveLow + wrong + none; }
    };

    std::vector<Reader> makeReaders (double sampleRate);

    PitchDetector detector;
    std::vector<std::unique_ptr<AubioPitch>> aubioDetectors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrameEvaluation)
};

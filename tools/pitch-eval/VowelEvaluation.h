#pragma once

#include "helpers/SungVowels.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

//==============================================================================
/**
    Judges the detector on sung vowels as a singer makes them, clean and in white noise:
    the real processor fed in 512-sample host blocks at 44.1 kHz and read after every
    hand-off as the editor reads it, beside aubio's yin and yinfft on the same windows.
*/
class VowelEvaluation final
{
public:
    explicit VowelEvaluation() = default;

    void sungVowels();
    void heldNotes();

private:
    /** What a detector read in each window, by the window's end in samples. */
    using Readings = std::vector<std::pair<size_t, std::optional<double>>>;

    /** A detector run over a whole recording. */
    struct Reader
    {
        std::string name;
        std::function<Readings (const std::vector<float>&)> read;
    };

    /** What a detector made of the windows of a recording. */
    struct Tally
    {
        int right = 0, octaveHigh = 0, octaveLow = 0, wrong = 0, none = 0;
        int unvoiced = 0, falseAlarms = 0;

        void add (const testing_helpers::sung_vowels::Recording& recording, const Readings& readings,
                  double lowestPitch = 0.0, double highestPitch = 1.0e9);
        int voiced() const noexcept    { return right + octaveHigh + octaveLow + wrong + none; }
    };

    static std::vector<Reader> makeReaders();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VowelEvaluation)
};

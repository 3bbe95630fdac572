#include "processor/DifferenceScores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
    /** The scores of a window of a sine with its first overtone, the cross terms summed directly. */
    struct SineScores
    {
        static constexpr int windowLength = 400;
        static constexpr int lastLag = 300;

        std::vector<float> samples;
        std::vector<juce::dsp::Complex<float>> crossTerms;
        std::vector<double> storage;
        std::optional<DifferenceScores> scores;

        explicit SineScores (double period)
        {
            for (int k = 0; k < windowLength + lastLag; ++k)
            {
                const auto phase = juce::MathConstants<double>::twoPi * k / period;
                samples.push_back ((float) (0.5 * std::sin (phase) + 0.3 * std::sin (2.0 * phase + 0.4)));
            }

            crossTerms.resize ((size_t) lastLag / 2 + 1);

            for (int lag = 0; lag <= lastLag; ++lag)
            {
                double sum = 0.0;

                for (int k = 0; k < windowLength; ++k)
                    sum += (double) samples[(size_t) k] * samples[(size_t) (k + lag)];

                auto& pair = crossTerms[(size_t) lag / 2];
                pair = lag % 2 == 0 ? juce::dsp::Complex<float> ((float) sum, pair.imag())
                                    : juce::dsp::Complex<float> (pair.real(), (float) sum);
            }

            double leadingEnergy = 0.0;

            for (int k = 0; k < windowLength; ++k)
                leadingEnergy += (double) samples[(size_t) k] * samples[(size_t) k];

            storage.resize ((size_t) lastLag + 1);
            scores.emplace (DifferenceScores::Sources { storage.data(), samples.data(), crossTerms.data(),
                                                        windowLength, lastLag, leadingEnergy, 1.0e-9 });
        }
    };
}

TEST (DifferenceScores, TheFirstDipUnderTheThresholdIsThePeriod)
{
    for (const auto period : { 37.3, 80.0, 141.6 })
    {
        SineScores sine (period);
        const auto lag = sine.scores->firstDipUnder (0.15, SineScores::lastLag);
        EXPECT_NEAR (sine.scores->vertexAt (lag).lag, period, 0.1) << period;
        EXPECT_LT (sine.scores->vertexAt (lag).depth, 0.01) << period;
    }
}

// A search may ask for the bottom at a lag on a slope, where the parabola through the lag and
// its neighbours has its vertex far away, past the last lag or below zero.
TEST (DifferenceScores, EveryBottomLiesWithinHalfALagAndNoDeeperThanItsLag)
{
    SineScores sine (37.3);
    auto& scores = *sine.scores;

    for (int lag = 2; lag < SineScores::lastLag; ++lag)
    {
        const auto vertex = scores.vertexAt (lag);
        EXPECT_LE (std::abs (vertex.lag - lag), 0.5) << lag;
        EXPECT_LE (vertex.depth, scores[lag]) << lag;
    }
}

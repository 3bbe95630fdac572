#include "helpers/ComponentRendering.h"
#include "helpers/EditorDriving.h"
#include "helpers/EditorListening.h"
#include "helpers/ImageComparison.h"
#include "helpers/PitchDisplaySimulation.h"
#include "helpers/ProcessorFeeding.h"
#include "helpers/RecordingWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::RecordingWindow;

    std::vector<float> frameOf (float base)
    {
        std::vector<float> levels ((size_t) TonalithAudioProcessor::numSpectrumLevels);

        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = base + 0.3f * std::sin ((float) i * 0.05f + base * 10.0f);

        return levels;
    }

    /** Hands a frame to the editor the way the audio path does, then lets a tick take it. */
    void deliverFrame (EditorHarness& h, const std::vector<float>& levels)
    {
        std::copy (levels.begin(), levels.end(), h.processor.spectrumLevels);
        h.processor.spectrumReady = true;
        h.tick();
    }

    juce::Point<int> centreOfRow (EditorHarness& h, int row)
    {
        return h.editor->getLayout().referenceRowBounds[(size_t) row].getCentre();
    }

    /** The three spectrum strips, in the window's coordinates. */
    juce::RectangleList<int> spectrumStripAreas (EditorHarness& h)
    {
        auto& strips = h.editor->cardStrip;
        juce::RectangleList<int> areas;

        for (auto* strip : { &strips.snapSpectrum, &strips.cutSpectrum, &strips.vocalSpectrum })
            areas.add (testing_helpers::areaInWindow (*h.editor, *strip));

        return areas;
    }

    void leaveFooter (EditorHarness& h)
    {
        auto& footer = h.editor->footer;
        footer.mouseExit (testing_helpers::mouseEventAt (footer, { -1, -1 }));
    }
}

//==============================================================================
// The window repaints only the areas its parts invalidate. After each change the
// screen, updated in just those areas, must show what a whole new paint shows: a
// part that forgets to repaint leaves a stale patch.
TEST (EditorRepaints, AfterEveryChangeTheScreenShowsWhatAWholePaintShows)
{
    // The last place is the editor under a standalone window's title bar, at a scale that
    // puts it between two device pixels.
    const struct { float scale; juce::Point<int> offset; } places[] = {
        { 1.0f, {} }, { 1.5f, {} }, { 2.0f, {} }, { 1.25f, { 4, 30 } },
    };

    for (const auto& [scale, offset] : places)
    {
        SCOPED_TRACE ("display scale " + juce::String (scale) + ", editor at " + offset.toString());
        EditorHarness h;
        RecordingWindow window (*h.editor, scale, offset);

        // At a fractional scale, buttons kept as images are drawn resampled, and JUCE's
        // resampler steps along each run of pixels from where the run starts: a patch
        // repainted on its own can come out a step apart at its edges. Anything stale
        // shows as far more.
        const auto tolerance = scale == std::floor (scale) ? 0 : 2;

        // Keys and LISTEN go through their actions rather than clicks: a clicked button
        // stays drawn pressed until a timer lets it go, which would make this depend on
        // how busy the machine is.
        const auto pressListen = [&] { h.editor->frequencyEntry.listenButton.onClick(); };

        const std::vector<std::pair<const char*, std::function<void()>>> steps {
            { "opened", [] {} },
            { "key E", [&] { h.editor->selectKey (4); } },
            { "typed 440", [&] { h.enter ("440"); } },
            { "a spectrum frame", [&] { deliverFrame (h, frameOf (0.4f)); } },
            { "the same frame again", [&] { deliverFrame (h, frameOf (0.4f)); } },
            { "another frame", [&] { deliverFrame (h, frameOf (0.6f)); } },
            { "pointer over 639", [&] { testing_helpers::moveTo (*h.editor, centreOfRow (h, 2)); } },
            { "pointer over 741", [&] { testing_helpers::moveTo (*h.editor, centreOfRow (h, 3)); } },
            { "pointer gone", [&] { leaveFooter (h); } },
            { "listening to 261.6 Hz", [&]
                {
                    pressListen();

                    for (int block = 0; block < 2; ++block)
                        testing_helpers::hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 261.63, 44100.0));
                } },
            { "listening off", [&] { pressListen(); } },
            { "key cleared", [&] { h.editor->clearKey(); } },
            { "key B with a text", [&] { h.editor->selectKey (11); h.enter ("2.5k"); } },
            { "resized", [&] { h.editor->setSize (1000, 959); h.tick(); } },
            { "size settled", [&] { h.tick (Background::ticksToSettle); } },
            { "no skin", [&] { h.editor->dropBackgroundImage(); h.tick(); } },
        };

        for (const auto& [name, step] : steps)
        {
            SCOPED_TRACE (name);
            step();
            window.flush();
            const auto whole = window.paintAfresh();

            const auto difference = testing_helpers::largestDifference (window.getScreen(), whole);
            EXPECT_LE (difference, tolerance)
                << "stale: " << testing_helpers::areaOfDifference (window.getScreen(), whole).toString();

            if (difference > tolerance)
            {
                const auto folder = testing_helpers::renderFolder();
                const auto stem = juce::String (name).replaceCharacter (' ', '-') + "@" + juce::String (scale);
                testing_helpers::savePng (window.getScreen(), folder.getChildFile ("stale-screen-" + stem + ".png"));
                testing_helpers::savePng (whole, folder.getChildFile ("stale-whole-" + stem + ".png"));
            }
        }
    }
}

//==============================================================================
TEST (EditorRepaints, ASteadyWindowRepaintsOnlyWhatChanges)
{
    EditorHarness h;
    h.enter ("315");
    RecordingWindow window (*h.editor);
    window.flush();

    const auto stripAreas = spectrumStripAreas (h);

    // Without a key nothing moves: a tick without a frame paints nothing.
    h.tick (3);
    EXPECT_TRUE (window.flush().isEmpty());

    // A new frame repaints the three strips; the same frame again, as silence gives,
    // repaints nothing.
    deliverFrame (h, frameOf (0.5f));
    const auto painted = window.flush();
    EXPECT_FALSE (painted.isEmpty());

    for (const auto& area : painted)
        EXPECT_TRUE (stripAreas.containsRectangle (area)) << area.toString();

    deliverFrame (h, frameOf (0.5f));
    EXPECT_TRUE (window.flush().isEmpty());

    // The pointer over a number repaints that number, and only when the number changes.
    const auto row2 = h.editor->getLayout().referenceRowBounds[2];
    const auto row3 = h.editor->getLayout().referenceRowBounds[3];

    testing_helpers::moveTo (*h.editor, centreOfRow (h, 2));
    EXPECT_EQ (window.flush().getBounds(), row2);

    testing_helpers::moveTo (*h.editor, centreOfRow (h, 2) + juce::Point<int> (3, 1));
    EXPECT_TRUE (window.flush().isEmpty());

    testing_helpers::moveTo (*h.editor, centreOfRow (h, 3));
    EXPECT_EQ (window.flush().getBounds(), row2.getUnion (row3));

    leaveFooter (h);
    EXPECT_EQ (window.flush().getBounds(), row3);

    // With a key, each tick repaints the glow round its button and nothing else.
    h.editor->selectKey (7);
    window.flush();
    h.tick();
    EXPECT_EQ (window.flush().getBounds(), h.editor->getLayout().keyButtons[7].expanded (16));
}

//==============================================================================
// A steady tone while listening, as a user checking a tone generator sees it: once the
// note is shown, only the spectrum strips move. A box, hint or result rewritten with
// what it already shows would repaint its area on every tick.
TEST (EditorRepaints, ListeningToASteadyToneRepaintsOnlyTheSpectrumStrips)
{
    constexpr double rate = 48000.0;
    EditorHarness h;
    h.processor.prepareToPlay (rate, 1024);

    // Through the button's action, as above: a click would leave it drawn pressed until
    // a timer outside this test lets it go.
    h.editor->frequencyEntry.listenButton.onClick();
    ASSERT_TRUE (h.processor.listening.load());
    RecordingWindow window (*h.editor);
    window.flush();

    const auto stripAreas = spectrumStripAreas (h);

    // Half a second to find the note, then two seconds of it.
    constexpr int ticksToSettle = 15;
    int tick = 0;
    int ticksThatPainted = 0;
    juce::RectangleList<int> outsideTheStrips;

    testing_helpers::runTicks (h.processor, testing_helpers::makeSine ((int) (2.5 * rate), 240.0, rate, 0.2f), rate, [&]
    {
        h.tick();
        const auto painted = window.flush();

        if (++tick > ticksToSettle)
        {
            ticksThatPainted += painted.isEmpty() ? 0 : 1;

            for (const auto& area : painted)
                if (! stripAreas.containsRectangle (area))
                    outsideTheStrips.add (area);
        }

        return 0.0;
    }, 0.033, 1024);

    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "240.0");
    EXPECT_TRUE (outsideTheStrips.isEmpty()) << outsideTheStrips.getBounds().toString();
    EXPECT_GT (ticksThatPainted, 30) << "the strips follow the tone";
}

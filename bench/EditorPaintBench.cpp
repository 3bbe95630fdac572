#include "editor/PluginEditor.h"
#include "helpers/ProcessorFeeding.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr int baseWidth = 751;
    constexpr int baseHeight = 720;

    /** A software canvas of a window's device pixels, as a window's backing store would be. */
    juce::Image makeCanvas (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    /** Milliseconds an opaque image of this many device pixels takes to copy onto a canvas:
        the floor any paint of the whole window is measured against.
    */
    double preparedDrawMs (int width, int height)
    {
        auto prepared = makeCanvas (width, height);
        juce::Graphics (prepared).fillAll (juce::Colour (0xff203040));
        auto canvas = makeCanvas (width, height);
        constexpr int rounds = 60;

        const auto start = std::chrono::steady_clock::now();

        for (int i = 0; i < rounds; ++i)
        {
            juce::Graphics g (canvas);
            g.drawImageAt (prepared, 0, 0);
        }

        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count() / rounds;
    }

    /** An editor in the state a user sees most: a key, a result, live spectra. */
    struct PaintedEditor
    {
        explicit PaintedEditor (int width)
        {
            editor.stopTimer();
            editor.selectKey (0);
            editor.frequencyEntry.frequencyInput.setText ("315", false);
            editor.analyseFrequency();

            std::vector<float> levels ((size_t) TonalithAudioProcessor::numSpectrumLevels);

            for (size_t i = 0; i < levels.size(); ++i)
                levels[i] = 0.3f + 0.25f * std::sin ((float) i * 0.07f);

            editor.cardStrip.showSpectrum (levels.data(), (int) levels.size());
            editor.setSize (width, width * baseHeight / baseWidth);
        }

        void advance()     { editor.setAnimationPhase (editor.getAnimationPhase() + 0.03f); }

        const juce::ScopedJuceInitialiser_GUI juceGui;
        TonalithAudioProcessor processor;
        TonalithAudioProcessorEditor editor { processor };
    };

    /** Paints the whole editor at a display scale onto a canvas of its device pixels. */
    void paintWhole (TonalithAudioProcessorEditor& editor, juce::Image& canvas, float scale)
    {
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
    }

    /** Milliseconds that a change and the repaint of an area after it take. */
    template <typename Change>
    double timePaintOf (TonalithAudioProcessorEditor& editor, juce::Image& canvas, float scale,
                        const juce::RectangleList<int>& area, Change&& change)
    {
        const auto start = std::chrono::steady_clock::now();
        change();
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (area);
        editor.paintEntireComponent (g, true);
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }

    /** An area larger than any canvas here: the whole window is repainted. */
    const juce::RectangleList<int> everywhere (juce::Rectangle<int> (0, 0, 4 * baseWidth, 4 * baseHeight));

    float scaleOf (const benchmark::State& state)    { return (float) state.range (0) / 100.0f; }

    /** The time per iteration as a multiple of the prepared-image draw of the same canvas. */
    void reportAgainstPreparedDraw (benchmark::State& state, double elapsedMs, const juce::Image& canvas)
    {
        const auto perIteration = elapsedMs / (double) state.iterations();
        state.counters["ms"] = perIteration;
        state.counters["xPrepared"] = perIteration / preparedDrawMs (canvas.getWidth(), canvas.getHeight());
    }

    //==============================================================================
    // The whole editor, children included, as a repaint of the whole window draws it once
    // everything it keeps is in place: one warm-up paint before the loop.
    void steadyPaint (benchmark::State& state, bool skin)
    {
        const auto scale = scaleOf (state);
        PaintedEditor painted (baseWidth);

        if (! skin)
            painted.editor.dropBackgroundImage();

        auto canvas = makeCanvas (juce::roundToInt (baseWidth * scale), juce::roundToInt (baseHeight * scale));
        paintWhole (painted.editor, canvas, scale);
        double elapsedMs = 0.0;

        for (auto _ : state)
        {
            painted.advance();
            elapsedMs += timePaintOf (painted.editor, canvas, scale, everywhere, [] {});
        }

        reportAgainstPreparedDraw (state, elapsedMs, canvas);
    }

    void steadyPaintOverSkin (benchmark::State& state)     { steadyPaint (state, true); }
    void steadyPaintWithoutSkin (benchmark::State& state)  { steadyPaint (state, false); }

    // One frame of a live resize: the window a few pixels wider than the last frame, then
    // painted whole, as a drag of its corner does many times a second.
    void firstPaintAfterResize (benchmark::State& state)
    {
        const auto scale = scaleOf (state);
        PaintedEditor painted (baseWidth);
        auto canvas = makeCanvas (juce::roundToInt ((baseWidth + 8) * scale), juce::roundToInt ((baseHeight + 8) * scale));
        paintWhole (painted.editor, canvas, scale);
        double elapsedMs = 0.0;
        int step = 0;

        for (auto _ : state)
        {
            const auto width = baseWidth + (++step % 2 == 0 ? 0 : 4);
            elapsedMs += timePaintOf (painted.editor, canvas, scale, everywhere, [&]
            {
                painted.editor.setSize (width, width * baseHeight / baseWidth);
            });
        }

        reportAgainstPreparedDraw (state, elapsedMs, canvas);
    }

    // What a timer tick repaints over the skin with a key selected: the pulsing glow.
    void tickOverSkin (benchmark::State& state)
    {
        const auto scale = scaleOf (state);
        PaintedEditor painted (baseWidth);
        auto canvas = makeCanvas (juce::roundToInt (baseWidth * scale), juce::roundToInt (baseHeight * scale));
        paintWhole (painted.editor, canvas, scale);
        const auto glow = painted.editor.getLayout().keyButtons[0].expanded (16);
        double elapsedMs = 0.0;

        for (auto _ : state)
        {
            painted.advance();
            elapsedMs += timePaintOf (painted.editor, canvas, scale, glow, [] {});
        }

        reportAgainstPreparedDraw (state, elapsedMs, canvas);
    }

    // What a new spectrum frame repaints while audio plays: the three strips, each over
    // its card and the skin.
    void spectrumFrame (benchmark::State& state)
    {
        const auto scale = scaleOf (state);
        PaintedEditor painted (baseWidth);
        auto canvas = makeCanvas (juce::roundToInt (baseWidth * scale), juce::roundToInt (baseHeight * scale));
        paintWhole (painted.editor, canvas, scale);

        const auto& layout = painted.editor.getLayout();
        juce::RectangleList<int> strips;

        for (const auto& strip : { layout.snapSpectrum, layout.cutSpectrum, layout.vocalSpectrum })
            strips.add (strip);

        std::vector<float> levels ((size_t) TonalithAudioProcessor::numSpectrumLevels);
        double elapsedMs = 0.0;
        int frame = 0;

        for (auto _ : state)
        {
            ++frame;

            for (size_t i = 0; i < levels.size(); ++i)
                levels[i] = 0.3f + 0.25f * std::sin ((float) i * 0.07f + (float) frame * 0.4f);

            elapsedMs += timePaintOf (painted.editor, canvas, scale, strips, [&]
            {
                painted.editor.cardStrip.showSpectrum (levels.data(), (int) levels.size());
            });
        }

        reportAgainstPreparedDraw (state, elapsedMs, canvas);
    }
}

// Display scales in percent.
BENCHMARK (steadyPaintOverSkin)->Arg (100)->Arg (150)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (firstPaintAfterResize)->Arg (100)->Arg (150)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (tickOverSkin)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (spectrumFrame)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (steadyPaintWithoutSkin)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);

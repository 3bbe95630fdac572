#include "editor/PluginEditor.h"
#include "helpers/ProcessorFeeding.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int baseWidth = 751;
    constexpr int baseHeight = 720;

    /** A software canvas of the editor's size, as a window's backing store would be. */
    juce::Image makeCanvas (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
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

        const juce::ScopedJuceInitialiser_GUI juceGui;
        TonalithAudioProcessor processor;
        TonalithAudioProcessorEditor editor { processor };
    };

    // The whole editor, children included, as one repaint of the window draws it.
    void editorPaint (benchmark::State& state, bool skin)
    {
        PaintedEditor painted ((int) state.range (0));
        auto& editor = painted.editor;

        if (! skin)
            editor.dropBackgroundImage();

        auto canvas = makeCanvas (editor.getWidth(), editor.getHeight());

        for (auto _ : state)
        {
            editor.setAnimationPhase (editor.getAnimationPhase() + 0.03f);
            juce::Graphics g (canvas);
            editor.paintEntireComponent (g, true);
        }

        benchmark::DoNotOptimize (canvas.getPixelAt (10, 10));
    }

    // What a timer tick repaints over the skin: the pulsing glow round the selected key
    // and the reference numbers under the mouse.
    void editorTickOverSkin (benchmark::State& state)
    {
        PaintedEditor painted ((int) state.range (0));
        auto& editor = painted.editor;
        auto canvas = makeCanvas (editor.getWidth(), editor.getHeight());

        juce::RectangleList<int> ticked (editor.getLayout().keyButtons[0].expanded (16));

        for (const auto& row : editor.getLayout().referenceRowBounds)
            ticked.add (row);

        for (auto _ : state)
        {
            editor.setAnimationPhase (editor.getAnimationPhase() + 0.03f);
            juce::Graphics g (canvas);
            g.reduceClipRegion (ticked);
            editor.paintEntireComponent (g, true);
        }

        benchmark::DoNotOptimize (canvas.getPixelAt (10, 10));
    }

    void editorPaintSkin (benchmark::State& state)        { editorPaint (state, true); }
    void editorPaintFallback (benchmark::State& state)    { editorPaint (state, false); }

    // The yardstick: an opaque image of the editor's size copied onto the canvas.
    void preparedImageDraw (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juceGui;
        const auto width = (int) state.range (0);
        const auto height = width * baseHeight / baseWidth;
        auto prepared = makeCanvas (width, height);
        juce::Graphics (prepared).fillAll (juce::Colour (0xff203040));
        auto canvas = makeCanvas (width, height);

        for (auto _ : state)
        {
            juce::Graphics g (canvas);
            g.drawImageAt (prepared, 0, 0);
        }

        benchmark::DoNotOptimize (canvas.getPixelAt (10, 10));
    }
}

BENCHMARK (preparedImageDraw)->Arg (baseWidth)->Arg (2 * baseWidth)->Unit (benchmark::kMillisecond);
BENCHMARK (editorPaintSkin)->Arg (baseWidth)->Arg (2 * baseWidth)->Unit (benchmark::kMillisecond);
BENCHMARK (editorTickOverSkin)->Arg (baseWidth)->Arg (2 * baseWidth)->Unit (benchmark::kMillisecond);
BENCHMARK (editorPaintFallback)->Arg (baseWidth)->Arg (2 * baseWidth)->Unit (benchmark::kMillisecond);

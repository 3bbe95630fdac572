#pragma once

#include "EditorDriving.h"
#include "PitchDisplaySimulation.h"
#include "ProcessorFeeding.h"

namespace testing_helpers
{
    /** One block through the real audio path to the detector, and the tick that runs it. */
    inline void hearBlock (EditorHarness& h, const std::vector<float>& block)
    {
        captureBlock (h.processor, block);
        h.processor.pitchBlockReady = true;
        h.tick();
    }

    /** The box of a real editor while it listens, on every tick of a simulated run: the
        signal reaches the processor in host blocks and the editor's own timer callback
        runs every 33 ms of simulated time.
    */
    inline DisplayTrace simulateEditorDisplay (const std::vector<float>& signal, double sampleRate,
                                               double firstTick = 0.033, int hostBlockSize = 512)
    {
        EditorHarness h;
        h.processor.prepareToPlay (sampleRate, hostBlockSize);
        h.click (h.editor->frequencyEntry.listenButton);

        return runTicks (h.processor, signal, sampleRate, [&]
        {
            h.tick();
            const auto box = parseFrequencyText (h.editor->frequencyEntry.frequencyInput.getText());
            return box > 0.0 ? box : 0.0;
        }, firstTick, hostBlockSize);
    }
}

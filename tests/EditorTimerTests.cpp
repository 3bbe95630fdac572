/*
 * Drives the editor's timer through EditorHarness ticks to check four things: the debounce before
 * typed text is analysed, the animation phase, the hand-off of spectrum frames to the three
 * displays, and listening mode, where the processor's detected pitch is written into the box and
 * the hint. Most tests call tick directly, so the timing does not depend on the machine. The focus
 * tests need a display and put the editor on the desktop. The end-to-end test runs audio on its
 * own thread and the editor's real timer on this one, and polls until a deadline.
 */
#include "model/MusicTheory.h"

#include "helpers/EditorDriving.h"
#include "helpers/EditorListening.h"
#include "helpers/ProcessorFeeding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
    using testing_helpers::EditorHarness;
    using testing_helpers::hearBlock;

    // This sample rate is used both for prepareToPlay and for the generated sines, so the bins
    // computed in levelLiesAt match what the processor analysed.
    constexpr double rate = 44100.0;
    // The hint shown while listening with no note yet, compared exactly by several tests.
    const juce::String listeningPrompt ("Listening - play or sing a clear note...");

    /** Gives the frequency box the keyboard focus, as a click into it would, in an editor
        on the desktop. Another window that appears may take the focus away; this gives it
        back, delivering messages only then.
    */
    bool focusBox (EditorHarness& h)
    {
        auto& box = h.editor->frequencyEntry.frequencyInput;

        // Makes up to 200 attempts, sleeping 10 ms after each failed one, so it waits for focus
        // for at least two seconds before giving up.
        for (int attempt = 0; attempt < 200 && ! box.hasKeyboardFocus (false); ++attempt)
        {
            h.editor->toFront (true);
            box.grabKeyboardFocus();

            if (! box.hasKeyboardFocus (false))
            {
                // Pending messages are delivered only when focus was not taken, so a successful
                // grab leaves the message queue untouched.
                testing_helpers::dispatchPendingMessages();
                juce::Thread::sleep (10);
            }
        }

        // The final state is returned so that callers can ASSERT on it.
        return box.hasKeyboardFocus (false);
    }

    void startListening (EditorHarness& h)
    {
        // A real click, so the button's toggle state and the processor's flag both change. A
        // failed ASSERT here leaves only this helper, and the calling test goes on.
        h.click (h.editor->frequencyEntry.listenButton);
        ASSERT_TRUE (h.processor.listening.load());
    }

    /** The index of the loudest level, or -1 for an empty frame. */
    int peakLevel (const juce::Array<float>& levels)
    {
        if (levels.isEmpty())
            return -1;

        // max_element returns the first of several equal maxima, so ties go to the lowest level.
        return (int) (std::max_element (levels.begin(), levels.end()) - levels.begin());
    }

    /** True when display level k reads one of the two FFT bins round the frequency. */
    bool levelLiesAt (int level, double frequency)
    {
        if (level < 0)
            return false;

        // The fractional FFT bin of the frequency: frequency over rate, times fftSize.
        const auto bin = frequency / rate * TonalithAudioProcessor::fftSize;
        const auto levelBin = SpectrumAnalyser::binForLevel (level);
        // Accepts level bins from the truncated bin minus 1 up to plus 2. For example a bin of
        // 40.9 accepts 39 to 42.
        return levelBin >= (int) bin - 1 && levelBin <= (int) bin + 2;
    }
}

//==============================================================================
TEST (EditorTimer, ThreeQuickChangesGiveOneAnalysisFourTicksAfterTheLast)
{
    EditorHarness h;
    h.clickKey (0);

    h.type ("100");
    // Each keystroke stores the text in the processor at once, before any tick runs.
    EXPECT_EQ (h.processor.lastFreqInput.get(), "100");
    h.tick();
    h.type ("200");
    EXPECT_EQ (h.processor.lastFreqInput.get(), "200");
    h.tick();
    h.type ("440");
    EXPECT_EQ (h.processor.lastFreqInput.get(), "440");
    // Each change restarts the countdown at 4, so only the last change counts.
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 4);

    // After three of the four ticks there is still no result and one tick remains.
    h.tick (3);
    EXPECT_FALSE (h.editor->resultPanel.hasResult());
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 1);

    h.tick();
    EXPECT_TRUE (h.editor->resultPanel.hasResult());
    EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "A4");
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 0);

    // Nothing is pending any more: further ticks analyse nothing, not even a changed box.
    h.editor->frequencyEntry.frequencyInput.setText ("466.16", false);
    // setText with no notification arms nothing, so ten more ticks leave the A4 result as it was.
    h.tick (10);
    EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "A4");
}

TEST (EditorTimer, UnparsableTextStillArmsTheDebounce)
{
    EditorHarness h;
    h.enter ("440");
    ASSERT_TRUE (h.editor->resultPanel.hasResult());

    h.type ("abc");
    // Text that does not parse still restarts the countdown.
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 4);
    h.tick (4);
    // After four ticks the analysis of "abc" removes the earlier result.
    EXPECT_FALSE (h.editor->resultPanel.hasResult());
}

TEST (EditorTimer, PhaseAdvancesAndWrapsToZero)
{
    EditorHarness h;
    h.tick();
    // One tick advances the phase by 0.03.
    EXPECT_FLOAT_EQ (h.editor->getAnimationPhase(), 0.03f);

    h.editor->setAnimationPhase (6283.17f);
    h.tick();
    // The exact comparison shows the phase is set back to zero rather than keeping a remainder.
    EXPECT_EQ (h.editor->getAnimationPhase(), 0.0f);
}

//==============================================================================
TEST (EditorTimer, ASpectrumFrameGoesIntoAllThreeDisplays)
{
    EditorHarness h;
    h.processor.prepareToPlay (rate, 512);

    // No frame waiting: the displays stay empty.
    h.tick();
    EXPECT_TRUE (h.editor->cardStrip.snapSpectrum.getLevels().isEmpty());

    // Two FFT lengths of a 1000 Hz sine, which is enough for the processor to flag a frame.
    testing_helpers::feed (h.processor, testing_helpers::makeSine (2 * TonalithAudioProcessor::fftSize, 1000.0, rate));
    ASSERT_TRUE (h.processor.spectrumReady.load());
    // The frame is copied before the tick takes it, to be compared with what the displays got.
    const juce::Array<float> frame (h.processor.spectrumLevels, TonalithAudioProcessor::numSpectrumLevels);

    h.tick();
    // The tick clears the ready flag, so the same frame is not taken twice.
    EXPECT_FALSE (h.processor.spectrumReady.load());

    for (const auto* display : { &h.editor->cardStrip.snapSpectrum, &h.editor->cardStrip.cutSpectrum, &h.editor->cardStrip.vocalSpectrum })
        EXPECT_EQ (display->getLevels(), frame);

    // A tick without a new frame keeps the last one.
    h.tick();
    EXPECT_EQ (h.editor->cardStrip.vocalSpectrum.getLevels(), frame);
}

//==============================================================================
TEST (EditorListening, ANewEditorShowsTheProcessorsListeningState)
{
    EditorHarness h;
    EXPECT_FALSE (h.editor->frequencyEntry.listenButton.getToggleState());
    EXPECT_EQ (h.editor->frequencyEntry.listenButton.getButtonText(), "LISTEN");

    h.processor.listening = true;
    // open builds a new editor, which must read the processor's flag when it is created.
    h.open();
    EXPECT_TRUE (h.editor->frequencyEntry.listenButton.getToggleState());
}

TEST (EditorListening, TheButtonFlipsTheFlagAndItsOwnStateTogether)
{
    EditorHarness h;

    // Three clicks alternate on, off, on, and each time the flag and the button must agree.
    for (const auto expected : { true, false, true })
    {
        h.click (h.editor->frequencyEntry.listenButton);
        EXPECT_EQ (h.processor.listening.load(), expected);
        EXPECT_EQ (h.editor->frequencyEntry.listenButton.getToggleState(), expected);
    }
}

TEST (EditorListening, WhileOffTheTimerLeavesTheBoxTheHintAndTheBlockAlone)
{
    EditorHarness h;
    h.type ("430");
    h.processor.detectedFrequency = 440.0;
    h.processor.pitchConfidence = 0.9f;
    h.processor.pitchBlockReady = true;
    const auto hint = h.editor->frequencyEntry.hintLabel.getText();

    // With listening off, a pitch block that is ready is not taken, and the box and hint keep what
    // they showed.
    h.tick (6);

    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "430");
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), hint);
    EXPECT_TRUE (h.processor.pitchBlockReady.load());
}

TEST (EditorListening, ACaptured440HzToneIsDetectedWrittenAndAnalysed)
{
    EditorHarness h;
    h.processor.prepareToPlay (rate, 512);
    h.clickKey (0);
    h.enter ("430");
    startListening (h);

    // One reading is not yet a note: the box waits for a second that agrees.
    hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 440.0, rate));
    // The tick took the block, but a single reading writes nothing.
    EXPECT_FALSE (h.processor.pitchBlockReady.load());
    EXPECT_NEAR (h.processor.detectedFrequency.load(), 440.0, 1.0);
    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "430");
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), listeningPrompt);

    hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 440.0, rate));
    // The second agreeing reading writes the pitch to one decimal, sets the hint and analyses the
    // note against key 0.
    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "440.0");
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), "Listening - detected 440.0 Hz");
    EXPECT_TRUE (h.editor->resultPanel.hasResult());
    EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "A4");
    EXPECT_EQ (h.editor->resultPanel.getResult().resultCents, "dead on");

    // Written without a change notification: the saved text and the debounce stay.
    testing_helpers::dispatchPendingMessages();
    EXPECT_EQ (h.processor.lastFreqInput.get(), "430");
    EXPECT_EQ (h.editor->getAnalysisCountdown(), 0);
}

TEST (EditorListening, TheBoxFollowsTheHeldNoteToItsOneDecimal)
{
    const struct
    {
        const char* box;
        double tone;
        const char* expectedBox;
    } cases[] = {
        { "440",    440.0,  "440" },       // already the pitch, to one decimal
        { "440.2",  440.0,  "440.0" },     // 0.8 cents off is rewritten: the cents come from the box
        { "436",    440.0,  "440.0" },
        { "0.44k",  440.0,  "0.44k" },
        { "",       261.63, "261.6" },
        { "abc",    440.0,  "440.0" },
        { "-5",     440.0,  "440.0" },
        { "inf",    440.0,  "440.0" },     // no usable frequency, like an empty box
        { "nan",    440.0,  "440.0" },
        { "1e12",   440.0,  "440.0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("box '") + c.box + "', tone " + juce::String (c.tone));
        EditorHarness h;
        h.processor.prepareToPlay (rate, 512);
        h.enter (c.box);
        startListening (h);

        // Three blocks, so at least two agreeing readings have reached the editor.
        for (int block = 0; block < 3; ++block)
            hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, c.tone, rate));

        EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), c.expectedBox);
        EXPECT_TRUE (h.editor->frequencyEntry.hintLabel.getText().startsWith ("Listening - detected "));
        // The processor keeps the text the user typed, even when the box has been rewritten.
        EXPECT_EQ (h.processor.lastFreqInput.get(), c.box);

        // A result is only required when the box was rewritten. Boxes that already matched are not
        // checked.
        if (juce::String (c.box) != c.expectedBox)
        {
            EXPECT_TRUE (h.editor->resultPanel.hasResult());
        }
    }
}

TEST (EditorListening, WithoutAPitchThePromptShowsAndTheBoxStays)
{
    // A fixed seed makes the noise the same on every run.
    juce::Random random (7);
    const auto noise = testing_helpers::makeSignal (TonalithAudioProcessor::fftSize, [&] (int) { return random.nextFloat() - 0.5f; });

    // None of these three blocks has a pitch, so the prompt must show and the box must keep "315".
    const struct { const char* name; std::vector<float> block; } cases[] = {
        { "silence", std::vector<float> ((size_t) TonalithAudioProcessor::fftSize, 0.0f) },
        { "white noise", noise },
        { "a constant level", std::vector<float> ((size_t) TonalithAudioProcessor::fftSize, 0.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorHarness h;
        h.processor.prepareToPlay (rate, 512);
        h.enter ("315");
        startListening (h);

        for (int block = 0; block < 3; ++block)
            hearBlock (h, c.block);

        EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), listeningPrompt);
        EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "315");
    }
}

TEST (EditorListening, AudioThatStopsLetsTheNoteGo)
{
    EditorHarness h;
    h.processor.prepareToPlay (rate, 512);
    startListening (h);

    for (int block = 0; block < 2; ++block)
        hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 330.0, rate));

    ASSERT_EQ (h.editor->frequencyEntry.hintLabel.getText(), "Listening - detected 330.0 Hz");

    // A host stopped calling the processor: no block comes any more.
    h.tick (3);
    // Three ticks with no block are not enough to drop the note.
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), "Listening - detected 330.0 Hz");
    h.tick (10);
    // After thirteen ticks in all the note is dropped, but the box keeps the last value written.
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), listeningPrompt);
    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "330.0");
}

TEST (EditorListening, AFewSilentBlocksForgetTheNote)
{
    EditorHarness h;
    h.processor.prepareToPlay (rate, 512);
    startListening (h);

    for (int block = 0; block < 2; ++block)
        hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 330.0, rate));

    ASSERT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "330.0");

    // Eight silent blocks, each taken by its own tick.
    for (int block = 0; block < 8; ++block)
        hearBlock (h, std::vector<float> ((size_t) TonalithAudioProcessor::fftSize, 0.0f));

    // The prompt comes back and the box keeps the last note shown.
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), listeningPrompt);
    EXPECT_EQ (h.editor->frequencyEntry.frequencyInput.getText(), "330.0");
}

TEST (EditorListening, SwitchingOffPutsTheKeyHintBack)
{
    const struct { int key; const char* hint; } cases[] = {
        { -1, "Select your key above, then type a frequency here." },
        { 7,  "Key of G selected. Type a frequency." },
    };

    for (const auto& c : cases)
    {
        EditorHarness h;

        if (c.key >= 0)
            h.clickKey (c.key);

        startListening (h);
        h.tick();
        // While listening, the prompt replaces the key hint.
        ASSERT_EQ (h.editor->frequencyEntry.hintLabel.getText(), listeningPrompt);

        h.click (h.editor->frequencyEntry.listenButton);
        EXPECT_FALSE (h.processor.listening.load());
        // Switching off brings back the hint for the current key, or the no-key hint.
        EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), c.hint);

        h.tick (3);
        // Further ticks while off leave that hint alone.
        EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), c.hint);
    }
}

TEST (EditorListening, TypingIntoTheBoxEndsListeningAndKeepsWhatWasTyped)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the box takes the keyboard focus only in a window: run the tests under Xvfb";

    // The user clicks into the box, selects all, deletes and types 300 while a note goes on
    // and drifts up a semitone. The ticks used to write the note into the box between the
    // keys: the selection went, the rest of the typing landed beside the note (440.0300).
    // The box tells the editor of a keystroke with a posted message, which may arrive before
    // or after the next tick.
    for (const auto messageBeforeTick : { true, false })
    {
        SCOPED_TRACE (messageBeforeTick ? "change message before the tick" : "tick before the change message");
        EditorHarness h;
        // On the desktop, so the box can really take the keyboard focus.
        h.editor->addToDesktop (0);
        auto& box = h.editor->frequencyEntry.frequencyInput;
        h.processor.prepareToPlay (rate, 512);
        h.clickKey (9);
        startListening (h);

        const auto note = testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 440.0, rate);
        const auto driftedNote = testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 466.16, rate);
        hearBlock (h, note);
        hearBlock (h, note);
        // Two agreeing blocks of 440 Hz have written the note into the box.
        ASSERT_EQ (box.getText(), "440.0");

        // Select all, delete, then 3, 0, 0.
        const juce::KeyPress keys[] = { juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0),
                                        juce::KeyPress (juce::KeyPress::deleteKey),
                                        juce::KeyPress ('3', {}, '3'), juce::KeyPress ('0', {}, '0'),
                                        juce::KeyPress ('0', {}, '0') };

        for (const auto& key : keys)
        {
            ASSERT_TRUE (focusBox (h));
            // The flag decides whether the box's change message is delivered before or after the
            // next tick.
            h.pressKeyInBox (key, messageBeforeTick);
            ASSERT_TRUE (focusBox (h));

            // Three blocks of the drifted note between keystrokes. If listening were still
            // writing, these would replace what was typed.
            for (int block = 0; block < 3; ++block)
                hearBlock (h, driftedNote);

            testing_helpers::dispatchPendingMessages();
        }

        EXPECT_EQ (box.getText(), "300");
        EXPECT_EQ (h.processor.lastFreqInput.get(), "300");
        EXPECT_FALSE (h.processor.listening.load());
        EXPECT_FALSE (h.editor->frequencyEntry.listenButton.getToggleState());
        // Listening has ended, so the hint is the one for key 9.
        EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), "Key of A selected. Type a frequency.");

        // What was typed is analysed, and stays while the note goes on.
        h.tick (TonalithAudioProcessorEditor::debounceTicks);
        EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "D4");

        for (int block = 0; block < 3; ++block)
            hearBlock (h, note);

        // Listening is off, so the note heard afterwards changes neither the box nor the result.
        EXPECT_EQ (box.getText(), "300");
        EXPECT_EQ (h.editor->resultPanel.getResult().resultNoteName, "D4");
    }
}

TEST (EditorListening, WhileTheUserWorksInTheBoxListeningGoesOnBesideIt)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the box takes the keyboard focus only in a window: run the tests under Xvfb";

    EditorHarness h;
    h.editor->addToDesktop (0);
    auto& box = h.editor->frequencyEntry.frequencyInput;
    h.processor.prepareToPlay (rate, 512);
    h.enter ("315");
    startListening (h);

    // Keys that leave the text alone: the box keeps its text and selection, the hint
    // names the pitch, and listening goes on.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::leftKey), juce::KeyPress (juce::KeyPress::homeKey),
                             juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0) })
        h.pressKeyInBox (key);

    ASSERT_TRUE (focusBox (h));

    for (int block = 0; block < 3; ++block)
        hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 330.0, rate));

    EXPECT_TRUE (h.processor.listening.load());
    EXPECT_EQ (box.getText(), "315");
    // The selection left by select-all survives the pitch blocks.
    EXPECT_EQ (box.getHighlightedRegion(), juce::Range<int> (0, 3));
    EXPECT_EQ (h.editor->frequencyEntry.hintLabel.getText(), "Listening - detected 330.0 Hz");

    // Elsewhere, the box follows the pitch again.
    box.giveAwayKeyboardFocus();
    // One block is enough here, because earlier agreeing readings already hold the note.
    hearBlock (h, testing_helpers::makeSine (TonalithAudioProcessor::fftSize, 330.0, rate));
    EXPECT_EQ (box.getText(), "330.0");
    // Writing the pitch does not change the text the processor stored.
    EXPECT_EQ (h.processor.lastFreqInput.get(), "315");
}

//==============================================================================
/** The whole road: audio on its own thread, the editor's real timer on this one. */
TEST (EditorEndToEnd, ASung440HzReachesTheSpectraTheBoxAndTheResultPanel)
{
    TonalithAudioProcessor processor;
    constexpr int blockSize = 512;
    processor.prepareToPlay (rate, blockSize);

    auto editor = std::make_unique<TonalithAudioProcessorEditor> (processor);
    // triggerClick works through a posted message, so the messages are delivered before the flag
    // is checked.
    editor->keySelector.keyButtons[0]->triggerClick();
    editor->frequencyEntry.listenButton.triggerClick();
    testing_helpers::dispatchPendingMessages();
    ASSERT_TRUE (processor.listening.load());

    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        // 200 blocks of sine, played in a loop.
        const auto sine = testing_helpers::makeSine (blockSize * 200, 440.0, rate);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        size_t position = 0;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (! stop.load())
        {
            // Wraps back to the start before a read would run past the end of the sine.
            if (position + blockSize > sine.size())
                position = 0;

            buffer.copyFrom (0, 0, sine.data() + position, blockSize);
            buffer.copyFrom (1, 0, sine.data() + position, blockSize);
            position += blockSize;
            processor.processBlock (buffer, midi);

            // Each block moves the next deadline on by its length, 512 / 44100 s or about 11.6 ms,
            // so audio arrives at real-time pace.
            next += 1000.0 * blockSize / rate;
            juce::Time::waitForMillisecondCounter ((juce::uint32) next);
        }
    });

    const auto displaysShow440 = [&]
    {
        for (const auto* display : { &editor->cardStrip.snapSpectrum, &editor->cardStrip.cutSpectrum, &editor->cardStrip.vocalSpectrum })
            if (! levelLiesAt (peakLevel (display->getLevels()), 440.0))
                return false;

        return true;
    };

    const auto boxShows440 = [&]
    {
        return std::abs (parseFrequencyText (editor->frequencyEntry.frequencyInput.getText()) - 440.0) < 2.0;
    };

    // A two-second limit. The loop ends sooner once the displays, the box and the result all show
    // 440 Hz.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    while (juce::Time::getMillisecondCounter() < deadline
           && ! (displaysShow440() && boxShows440() && editor->resultPanel.getResult().resultNoteName == "A4"))
    {
        // Delivering messages lets the editor's real timer run on this thread.
        testing_helpers::dispatchPendingMessages();
        juce::Thread::sleep (2);
    }

    stop = true;
    // The audio thread is joined before the checks, so it no longer calls the processor while they
    // run.
    audio.join();

    for (const auto* display : { &editor->cardStrip.snapSpectrum, &editor->cardStrip.cutSpectrum, &editor->cardStrip.vocalSpectrum })
    {
        const auto peak = peakLevel (display->getLevels());
        EXPECT_TRUE (levelLiesAt (peak, 440.0)) << "peak at level " << peak;
    }

    EXPECT_TRUE (boxShows440()) << editor->frequencyEntry.frequencyInput.getText();
    EXPECT_TRUE (editor->resultPanel.hasResult());
    EXPECT_EQ (editor->resultPanel.getResult().resultNoteName, "A4");
    EXPECT_TRUE (editor->resultPanel.getResult().resultInKey);
    EXPECT_TRUE (editor->frequencyEntry.hintLabel.getText().startsWith ("Listening - detected 4")) << editor->frequencyEntry.hintLabel.getText();

    // The editor is destroyed and its pending messages delivered while the processor it uses still
    // exists.
    editor.reset();
    testing_helpers::dispatchPendingMessages();
}

/*
 * Renders General MIDI instruments one semitone at a time with fluidsynth and scores the
 * processor's raw hand-offs and the editor tracker's display ticks against each note's pitch as
 * measured on the clean render. render writes a MIDI file with one held note every noteSpacing
 * seconds, runs fluidsynth on it, reads the result back as one channel and measures each note's
 * true pitch. recordedInstruments renders each instrument on its own thread and scores it clean
 * and in white noise at two SNRs, tallying per note and per condition. It then joins the threads
 * in order and prints one table row per instrument, a totals row and the notes read right in under
 * 90 % of their windows. Raw readings and display ticks are judged by the same rule: after the
 * settle time, before the release, loud enough and within the detector's range.
 */
#include "InstrumentEvaluation.h"

#include "helpers/PitchDisplaySimulation.h"
#include "helpers/PitchSignals.h"

#include "model/PitchTracker.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>

namespace
{
    using namespace testing_helpers;
    using pitch_signals::centsBetween;
    using pitch_signals::noteFrequency;

    // Must equal fluidsynth's -r 44100, because render rejects a file at any other rate.
    constexpr double rate = 44100.0;
    constexpr int hostBlockSize = 512;
    // A hand-off or tick ending at sample end is judged on the samples from end - windowSize to
    // end.
    constexpr int windowSize = PitchDetector::blockSize;

    // Each note is held for heldSeconds and released until the next one starts. Windows are
    // judged from settleSeconds after the onset to the release, where the clean window is
    // at least minimumLevel loud and the true pitch lies in the detector's range.
    constexpr double noteSpacing = 2.0;
    constexpr double heldSeconds = 1.5;
    constexpr double settleSeconds = 0.15;
    constexpr double minimumLevel = -55.0;
    // In Hz. Notes whose measured true pitch lies below this are never judged.
    constexpr double lowestPitch = 50.0;

    // If this file or fluidsynth is absent, recordedInstruments prints a skip line and returns.
    constexpr const char* fontPath = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    // C7 sharp by up to half a semitone: the top of the detector's range.
    const auto highestPitch = noteFrequency (96.5);

    // Rounds to the nearest sample. For example, 1.5 s gives 66150 and 0.15 s gives 6615.
    int samplesOf (double seconds)     { return (int) std::lround (seconds * rate); }

    // Mean-square power in dB relative to full scale; a sine of amplitude 1 gives about -3 dB.
    // Silence is floored at 1e-30, which is -300 dB, so the log never sees zero.
    double decibelsOf (const float* samples, int count)
    {
        double energy = 0.0;

        for (int i = 0; i < count; ++i)
            energy += (double) samples[i] * samples[i];

        return 10.0 * std::log10 (std::max (energy / count, 1.0e-30));
    }

    // Takes a MIDI note number and uses octave = note / 12 - 1, so 60 gives "C4" and 69 gives
    // "A4".
    std::string noteName (int note)
    {
        static const char* names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        return std::string (names[note % 12]) + std::to_string (note / 12 - 1);
    }

    // Formats a share as width 6 with one decimal, so 45 of 60 gives "  75.0". A zero total prints
    // 0.0 instead of dividing by zero.
    std::string percent (int count, int total)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%6.1f", total > 0 ? 100.0 * count / total : 0.0);
        return text;
    }

    /** The pitch of a held note, from a long spectrum of its held part: the peaks of its
        first six partials within 60 cents of where they should lie, each as a fundamental,
        averaged by level over those that carry at least a tenth of the strongest one's. A
        few samples of the font are tuned off their note, and a weak fundamental's peak
        may lie off it.
    */
    std::optional<double> measurePitch (const float* samples, int count, int note)
    {
        // 2^18 = 262144 points, which at 44.1 kHz gives bins about 0.168 Hz wide. The 1.35 s held
        // part, 59535 samples, is zero-padded up to this size.
        constexpr int order = 18;
        constexpr int size = 1 << order;
        count = std::min (count, size);

        juce::dsp::FFT fft (order);
        std::vector<float> spectrum (2 * (size_t) size, 0.0f);

        // A Hann window over exactly count samples; dividing by count - 1 makes both ends zero.
        for (int i = 0; i < count; ++i)
            spectrum[(size_t) i] = samples[i] * (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (count - 1)));

        // Leaves magnitudes in the first half of the buffer, which is all the search below reads.
        fft.performFrequencyOnlyForwardTransform (spectrum.data(), true);
        const auto binWidth = rate / size;
        const auto nominal = noteFrequency (note);

        struct Partial { double frequency, level; };
        std::vector<Partial> partials;

        for (int harmonic = 1; harmonic <= 6; ++harmonic)
        {
            // Each band spans ±60 cents around the expected harmonic. For A4 at 440 Hz the first
            // band runs from about 425.0 to 455.5 Hz, which is bins 2526 to 2708.
            const auto low = (int) std::floor (harmonic * nominal * std::pow (2.0, -60.0 / 1200.0) / binWidth);
            const auto high = (int) std::ceil (harmonic * nominal * std::pow (2.0, 60.0 / 1200.0) / binWidth);

            // Stops once a band would reach the Nyquist bin, since the interpolation reads peak +
            // 1. High notes therefore rest on fewer than six partials.
            if (high + 1 >= size / 2)
                break;

            auto peak = low;

            for (auto bin = low; bin <= high; ++bin)
                if (spectrum[(size_t) bin] > spectrum[(size_t) peak])
                    peak = bin;

            // Parabolic interpolation on log magnitudes moves the peak by a fraction of a bin.
            // When the curvature is not negative, as on a flat top, the bin centre is kept. Each
            // partial's frequency is then divided by its harmonic number to give a fundamental
            // estimate.
            const auto level = [&] (int bin) { return std::log (std::max (1.0e-20, (double) spectrum[(size_t) bin])); };
            const auto before = level (peak - 1), at = level (peak), after = level (peak + 1);
            const auto curvature = before - 2.0 * at + after;
            const auto offset = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
            partials.push_back ({ (peak + offset) * binWidth / harmonic, (double) spectrum[(size_t) peak] });
        }

        double strongest = 0.0;

        for (const auto& partial : partials)
            strongest = std::max (strongest, partial.level);

        // A level-weighted mean in log2, which is a weighted geometric mean. With estimates of 440
        // Hz and 442 Hz at equal levels, the result is about 440.998 Hz.
        double weighted = 0.0, weights = 0.0;

        for (const auto& partial : partials)
        {
            if (strongest > 0.0 && partial.level >= 0.1 * strongest)
            {
                weighted += partial.level * std::log2 (partial.frequency);
                weights += partial.level;
            }
        }

        // No partials, or an all-zero spectrum, gives no true pitch, and judgedNote then skips
        // every window of that note.
        if (weights <= 0.0)
            return std::nullopt;

        return std::exp2 (weighted / weights);
    }

    /** What one condition of one instrument gave, raw (every hand-off) and on the display (every tick). */
    struct Tally
    {
        // Windows count the raw hand-offs. A tick where nothing is shown counts in ticks only, so
        // ticksRight + ticksWrong can be less than ticks.
        int right = 0, octave = 0, wrong = 0, none = 0;
        int ticks = 0, ticksRight = 0, ticksWrong = 0;

        int windows() const noexcept    { return right + octave + wrong + none; }

        void operator+= (const Tally& other) noexcept
        {
            right += other.right; octave += other.octave; wrong += other.wrong; none += other.none;
            ticks += other.ticks; ticksRight += other.ticksRight; ticksWrong += other.ticksWrong;
        }
    };

    /** What the editor shows on each tick: the tracker fed as the editor's timer feeds it. */
    DisplayRule makeTrackerRule()
    {
        // The tracker is held by shared_ptr, so every copy of the returned callable feeds the same
        // tracker. Each call is one tick, and 0.0 stands for nothing shown.
        return [tracker = std::make_shared<PitchTracker>()] (bool detected, double frequency, float confidence)
        {
            if (detected)
                tracker->addDetection (frequency, confidence);
            else
                tracker->addTickWithoutBlock();

            return tracker->getFrequency().value_or (0.0);
        };
    }

}

//==============================================================================
std::optional<InstrumentEvaluation::Rendering> InstrumentEvaluation::render (const Instrument& instrument, const juce::File& font,
                                                                             const juce::File& folder)
{
    constexpr int ticksPerSecond = 1920;    // 960 per quarter note at 120 beats per minute
    juce::MidiMessageSequence sequence;
    // 500000 µs per quarter is 120 beats per minute; together with the 960 ticks per quarter set
    // below, this is what makes ticksPerSecond hold.
    sequence.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    sequence.addEvent (juce::MidiMessage::programChange (1, instrument.program), 0.0);

    Rendering rendering;

    // Note i starts at i × noteSpacing seconds. The piano's range of 31 to 98 gives 68 notes and
    // 136 s of audio.
    for (auto note = instrument.lowestNote; note <= instrument.highestNote; ++note)
    {
        const auto onset = (double) rendering.notes.size() * noteSpacing;
        sequence.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), onset * ticksPerSecond);
        sequence.addEvent (juce::MidiMessage::noteOff (1, note), (onset + heldSeconds) * ticksPerSecond);
        rendering.notes.push_back (note);
    }

    const auto length = (double) rendering.notes.size() * noteSpacing;
    sequence.addEvent (juce::MidiMessage::endOfTrack(), length * ticksPerSecond);
    // Links each note-off to its note-on within the sequence.
    sequence.updateMatchedPairs();

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (960);
    midiFile.addTrack (sequence);

    const auto stem = juce::String (instrument.program);
    const auto midiPath = folder.getChildFile (stem + ".mid");
    const auto wavePath = folder.getChildFile (stem + ".wav");

    {
        // A JUCE FileOutputStream appends to an existing file, so any earlier file of this name is
        // removed first.
        midiPath.deleteFile();
        juce::FileOutputStream stream (midiPath);

        if (! stream.openedOk() || ! midiFile.writeTo (stream))
            return std::nullopt;
    }

    // No reverb or chorus: each note stands alone, as a dry recording of it would.
    juce::ChildProcess fluidsynth;
    // The options turn off MIDI input, the shell, messages, reverb and chorus, and fast-render to
    // a 44.1 kHz float WAV file.
    const juce::StringArray command { "fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-r", "44100", "-O", "float",
                                      "-F", wavePath.getFullPathName(), font.getFullPathName(), midiPath.getFullPathName() };

    // Waits up to five minutes. A failure to start, a timeout or a nonzero exit code all give no
    // rendering.
    if (! fluidsynth.start (command, juce::ChildProcess::wantStdErr) || ! fluidsynth.waitForProcessToFinish (300000)
        || fluidsynth.getExitCode() != 0)
        return std::nullopt;

    juce::WavAudioFormat wav;
    // The second argument has the format delete the stream if opening fails; on success the reader
    // owns it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavePath.createInputStream().release(), true));

    if (reader == nullptr || reader->sampleRate != rate)
        return std::nullopt;

    const auto total = samplesOf (length);
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, total);
    buffer.clear();
    // The buffer is cleared first, so a render shorter than the planned length leaves trailing
    // zeros. A longer one is cut at total.
    reader->read (&buffer, 0, (int) std::min<juce::int64> (total, reader->lengthInSamples), 0, true, true);

    // Both channels to one, as a microphone in front of the instrument would have it.
    rendering.samples.assign ((size_t) total, 0.0f);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < total; ++i)
            rendering.samples[(size_t) i] += buffer.getSample (channel, i) / (float) buffer.getNumChannels();

    // Each true pitch comes from the held part only, from onset + 0.15 s for 1.35 s, so the attack
    // transient is left out.
    for (size_t i = 0; i < rendering.notes.size(); ++i)
    {
        const auto from = samplesOf ((double) i * noteSpacing + settleSeconds);
        rendering.truePitch.push_back (measurePitch (rendering.samples.data() + from, samplesOf (heldSeconds - settleSeconds),
                                                     rendering.notes[i]));
    }

    return rendering;
}

//==============================================================================
void InstrumentEvaluation::recordedInstruments()
{
    std::printf ("\n== 9. Recorded instruments: the General MIDI sound font's samples rendered by fluidsynth (no reverb or chorus),\n");
    std::printf ("     every semitone of each range held %.1f s, through the processor in 512-sample blocks at 44.1 kHz; clean and in\n", heldSeconds);
    std::printf ("     white noise at 20 and 10 dB SNR to each note's held RMS. Windows from %.2f s after the onset to the release,\n", settleSeconds);
    std::printf ("     clean level >= %.0f dBFS, true pitch (measured on the clean render) from 50 Hz to C7's upper edge.\n", minimumLevel);
    std::printf ("     raw = every hand-off (right, octave errors, none); display = every 33 ms tick of the editor's tracker\n");
    std::printf ("     (right, a wrong note shown)\n");

    const juce::File font (fontPath);
    const auto fluidsynth = juce::File ("/usr/bin/fluidsynth");

    // Both the font and the fluidsynth binary are checked for up front, so no thread is started
    // without them.
    if (! font.existsAsFile() || ! fluidsynth.existsAsFile())
    {
        std::printf ("  skipped: needs fluidsynth and %s (Debian's fluidsynth and fluid-soundfont-gm)\n", fontPath);
        return;
    }

    const Instrument instruments[] = {
        { "acoustic piano",  0, 31, 98 },
        { "nylon guitar",   24, 40, 83 },
        { "finger bass",    33, 31, 55 },
        { "violin",         40, 55, 100 },
        { "cello",          42, 36, 76 },
        { "trumpet",        56, 52, 84 },
        { "alto sax",       65, 49, 80 },
        { "clarinet",       71, 50, 94 },
        { "flute",          73, 60, 96 },
        { "choir aahs",     52, 40, 81 },
        { "voice oohs",     53, 40, 81 },
    };

    // Signal-to-noise ratios in dB; 0 stands for the clean condition, to which no noise is added.
    const double conditions[] = { 0.0, 20.0, 10.0 };
    constexpr int numConditions = (int) std::size (conditions);

    // Gives an unused path, which is made into a directory for every instrument's .mid and .wav
    // files. Each file is named by its program number.
    juce::TemporaryFile temporary;
    const auto folder = temporary.getFile();
    folder.createDirectory();

    struct Result
    {
        bool rendered = false;
        Tally tallies[numConditions];
        std::string weakNotes;
    };

    // One instrument per thread: each has its own processor and tracker.
    std::vector<std::future<Result>> futures;

    for (const auto& instrument : instruments)
    {
        // The captured references stay valid because every future is waited on with get below,
        // before these locals leave scope.
        futures.push_back (std::async (std::launch::async, [&instrument, &font, &folder, &conditions]
        {
            Result result;
            const auto rendering = render (instrument, font, folder);

            if (! rendering.has_value())
                return result;

            result.rendered = true;
            const auto& clean = rendering->samples;

            for (int c = 0; c < numConditions; ++c)
            {
                // Each condition starts from a fresh copy of the clean audio, so noise from one
                // condition never adds into the next.
                auto samples = clean;

                if (conditions[c] > 0.0)
                {
                    for (size_t i = 0; i < rendering->notes.size(); ++i)
                    {
                        const auto onset = samplesOf ((double) i * noteSpacing);
                        const auto held = decibelsOf (clean.data() + onset, samplesOf (heldSeconds));
                        // The noise spans one note spacing from the onset. Its level is taken from
                        // that note's held level less the SNR, and its seed is worked out from the
                        // program, the note index and the condition.
                        const auto noise = pitch_signals::makeNoise (samplesOf (noteSpacing), pitch_signals::NoiseColour::white,
                                                                     held - conditions[c], instrument.program * 1000 + (int) i + 7 * c);

                        // Stops at the end of the buffer in case the last note's noise would run
                        // past it.
                        for (size_t k = 0; k < noise.size() && (size_t) onset + k < samples.size(); ++k)
                            samples[(size_t) onset + k] += noise[k];
                    }
                }

                // Which note a window or tick ending at a sample belongs to, if it is judged.
                const auto judgedNote = [&] (int end) -> std::optional<size_t>
                {
                    // For example, end = 200000 falls in note 2 (200000 / 88200), whose onset is
                    // 176400. It is judged only if its window starts at or after 183015 and end is
                    // at most 242550.
                    const auto note = (size_t) (end / samplesOf (noteSpacing));

                    if (note >= rendering->notes.size() || end - windowSize < 0)
                        return std::nullopt;

                    const auto onset = samplesOf ((double) note * noteSpacing);
                    const auto& truth = rendering->truePitch[note];

                    // The level test uses the clean audio, so the same windows qualify in every
                    // noise condition.
                    if (end - windowSize < onset + samplesOf (settleSeconds) || end > onset + samplesOf (heldSeconds)
                        || ! truth.has_value() || *truth < lowestPitch || *truth > highestPitch
                        || decibelsOf (clean.data() + end - windowSize, windowSize) < minimumLevel)
                        return std::nullopt;

                    return note;
                };

                // Within half a semitone either way of the truth.
                const auto isRight = [] (double reading, double truth) { return std::abs (centsBetween (reading, truth)) <= 50.0; };
                auto& tally = result.tallies[c];
                std::vector<Tally> perNote (rendering->notes.size());

                for (const auto& [end, reading] : readEveryHandOff (samples, rate, hostBlockSize))
                {
                    if (const auto note = judgedNote ((int) end))
                    {
                        const auto truth = *rendering->truePitch[*note];
                        auto& noteTally = perNote[*note];

                        // Right is tested first, then an octave off either way; anything else that
                        // gives a reading is wrong.
                        if (! reading.has_value())
                            ++noteTally.none;
                        else if (isRight (*reading, truth))
                            ++noteTally.right;
                        else if (isRight (*reading, 2.0 * truth) || isRight (*reading, 0.5 * truth))
                            ++noteTally.octave;
                        else
                            ++noteTally.wrong;
                    }
                }

                // Runs the noisy audio through the display simulation. A box value above zero is
                // the frequency shown on that tick.
                const auto trace = simulateDisplay (samples, rate, makeTrackerRule());

                for (size_t t = 0; t < trace.times.size(); ++t)
                {
                    // The tick's time in seconds becomes the sample it ends at, which is judged by
                    // the same rule as the hand-offs.
                    if (const auto note = judgedNote ((int) std::floor (trace.times[t] * rate)))
                    {
                        auto& noteTally = perNote[*note];
                        ++noteTally.ticks;

                        if (trace.box[t] > 0.0 && isRight (trace.box[t], *rendering->truePitch[*note]))
                            ++noteTally.ticksRight;
                        else if (trace.box[t] > 0.0)
                            ++noteTally.ticksWrong;
                    }
                }

                for (size_t n = 0; n < perNote.size(); ++n)
                {
                    tally += perNote[n];
                    const auto& noteTally = perNote[n];

                    // A note is listed when under 90 % of its windows were right. For example, 48
                    // of 60 with three octave errors at 10 dB gives " C4@10:80(o3)".
                    if (noteTally.windows() > 0 && noteTally.right < 0.9 * noteTally.windows())
                        result.weakNotes += " " + noteName (rendering->notes[n]) + (c == 0 ? "" : c == 1 ? "@20" : "@10") + ":"
                                          + std::to_string ((int) std::lround (100.0 * noteTally.right / noteTally.windows()))
                                          + (noteTally.octave > 0 ? "(o" + std::to_string (noteTally.octave) + ")" : "");
                }
            }

            return result;
        }));
    }

    std::printf ("  %-16s %-34s %-34s %-34s\n", "", "clean", "20 dB SNR", "10 dB SNR");
    std::printf ("  %-16s%s\n", "", "  raw    oct   none  disp  wrong   raw    oct   none  disp  wrong   raw    oct   none  disp  wrong");
    Tally totals[numConditions];
    std::string weakNotes;

    for (size_t i = 0; i < futures.size(); ++i)
    {
        // get blocks in instrument order, so the rows print in the table's order whatever order
        // the threads finish in.
        const auto result = futures[i].get();

        if (! result.rendered)
        {
            std::printf ("  %-16s could not be rendered\n", instruments[i].name);
            continue;
        }

        std::string cells;

        for (int c = 0; c < numConditions; ++c)
        {
            const auto& t = result.tallies[c];
            // Only rendered instruments add to the totals row.
            totals[c] += t;
            cells += percent (t.right, t.windows()) + " " + percent (t.octave, t.windows()) + " " + percent (t.none, t.windows()) + " "
                   + percent (t.ticksRight, t.ticks) + " " + percent (t.ticksWrong, t.ticks);
        }

        std::printf ("  %-16s%s\n", instruments[i].name, cells.c_str());

        if (! result.weakNotes.empty())
            weakNotes += "    " + std::string (instruments[i].name) + ":" + result.weakNotes + "\n";
    }

    std::string cells;

    for (const auto& t : totals)
        cells += percent (t.right, t.windows()) + " " + percent (t.octave, t.windows()) + " " + percent (t.none, t.windows()) + " "
               + percent (t.ticksRight, t.ticks) + " " + percent (t.ticksWrong, t.ticks);

    // The window and tick counts shown are the clean condition's.
    std::printf ("  %-16s%s   (%d windows, %d ticks a condition)\n", "all windows", cells.c_str(), totals[0].windows(), totals[0].ticks);
    std::printf ("  notes read right in under 90 %% of their windows (@ = SNR, o = octave errors):\n%s", weakNotes.c_str());
    // Removes the temporary folder along with every rendered .mid and .wav file.
    folder.deleteRecursively();
}

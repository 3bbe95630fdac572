/*
 * Prints the evaluation tables for what the frequency box shows over time. Each test builds a
 * signal with the shared pitch-signal helpers and runs it through every entry of rules, a named
 * function from signal to a DisplayTrace of tick times, box values and published values. The
 * display measures then reduce each trace to errors, settle times or flicker counts. publishedOnly
 * and aubioTrace give traces of the same shape, so the raw detections and aubio's yinfft are
 * scored by the same measures. The constructor fills rules; the tests only read them.
 */
#include "DisplayEvaluation.h"

#include "AubioPitch.h"

#include "helpers/PitchSignals.h"
#include "helpers/ProcessorFeeding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
    using namespace testing_helpers;
    using namespace testing_helpers::display_measures;
    using pitch_signals::makeVowel;
    using pitch_signals::noteFrequency;

    constexpr double rate = 44100.0;
    constexpr double voicePeak = -12.0;

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        // The upper median: for an even count the larger of the two middle values is taken, e.g.
        // index 2 of 4; an empty list gives 0.
        return values.empty() ? 0.0 : values[values.size() / 2];
    }

    std::string milliseconds (double seconds)
    {
        char text[32];
        // An infinite time prints 'never'; that format has no conversion, so the seconds passed
        // with it go unused, which printf allows.
        std::snprintf (text, sizeof (text), std::isinf (seconds) ? "never" : "%.0f ms", seconds * 1000.0);
        return text;
    }

    /** The trace of the detections themselves, as if the box showed every published value. */
    DisplayTrace publishedOnly (const DisplayTrace& trace)
    {
        auto copy = trace;
        // Putting the published values in place of the box scores the detections as if no rule
        // filtered them.
        copy.box = copy.published;
        return copy;
    }

    /** aubio's yinfft on the same signal with a 512-sample hop, one reading per hop. */
    DisplayTrace aubioTrace (const std::vector<float>& signal)
    {
        // Block 2048 with hop 512: each call feeds 512 new samples and aubio analyses the latest
        // 2048 fed.
        AubioPitch aubio ("yinfft", 2048, 512, rate);
        DisplayTrace trace;

        // Only whole hops are fed; a tail shorter than 512 samples is left out.
        for (size_t start = 0; start + 512 <= signal.size(); start += 512)
        {
            const auto reading = aubio.detect (signal.data() + start);
            // Each reading is timed at the end of its hop, the first moment it could be shown,
            // e.g. 512 / 44100 ≈ 11.6 ms for the first.
            trace.times.push_back ((double) (start + 512) / rate);
            // A missing reading is stored as 0 Hz in both columns, the same value the box traces
            // use for nothing shown.
            trace.box.push_back (reading.value_or (0.0));
            trace.published.push_back (reading.value_or (0.0));
        }

        return trace;
    }
}

//==============================================================================
DisplayEvaluation::DisplayEvaluation()
{
    // Order matters: steps and vibratoLine treat index 0 as the rule whose published values also
    // give the unfiltered 'every tick' row.
    rules.push_back ({ "box rule of the timer (1 %)",
                       [] (const std::vector<float>& signal, double rate) { return simulateDisplay (signal, rate, makeToleranceBoxRule()); } });
    rules.push_back ({ "the editor, with its pitch tracker",
                       [] (const std::vector<float>& signal, double rate) { return simulateEditorDisplay (signal, rate); } });
}

//==============================================================================
void DisplayEvaluation::hostRates()
{
    std::printf ("\n== 3b. Through the processor at every host rate: sines of amplitude 0.5 for 0.6 s in 512-sample host blocks,\n");
    std::printf ("      the detector run every 33 ms; the last published frequency (Hz, '-' = none)\n");

    const double tones[] = { 50.0, 110.0, 220.0, 440.0, 1760.0, 2000.0 };
    std::string header = "           ";

    for (auto tone : tones)
        header += "  " + std::to_string ((int) tone) + " Hz    ";

    std::printf ("  %s\n", header.c_str());

    for (auto hostRate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        std::string cells;

        for (auto tone : tones)
        {
            // 0.6 s at each host rate, e.g. 26460 samples at 44100 Hz and 115200 at 192000 Hz.
            const auto signal = makeSine ((int) (0.6 * hostRate), tone, hostRate);
            const auto trace = simulateDisplay (signal, hostRate, makeToleranceBoxRule());
            char cell[32];

            // Only the last tick is shown, the state after 0.6 s; a value of 0 means nothing was
            // published and prints '-'.
            if (trace.published.back() > 0.0)
                std::snprintf (cell, sizeof (cell), "  %9.1f", trace.published.back());
            else
                std::snprintf (cell, sizeof (cell), "  %9s", "-");

            cells += cell;
        }

        std::printf ("  %6.0f Hz %s\n", hostRate, cells.c_str());
    }
}

//==============================================================================
void DisplayEvaluation::steadyTones()
{
    std::printf ("\n== 5a. Steady sung notes (vowel, peak %.0f dBFS) held for 1.5 s after silence, after the note a semitone\n", voicePeak);
    std::printf ("      below and after the note a whole tone above: the box's largest error from 0.5 s after the change on\n");

    const int notes[] = { 45, 50, 57, 60, 64, 69, 76, 81, 88 };
    // The interval is the semitone offset of the preceding note; 0 stands for silence instead of a
    // preceding note.
    const std::pair<const char*, int> approaches[] = { { "after silence", 0 }, { "from below", -1 }, { "from above", 2 } };

    for (const auto& rule : rules)
    {
        std::printf ("  %s:\n", rule.name.c_str());

        for (const auto& [approachName, interval] : approaches)
        {
            std::string cells;
            int over = 0;

            for (auto note : notes)
            {
                // The change falls at a different place in the capture's hop for every note.
                const auto change = 0.4 + 0.0013 * note;
                // E.g. note 69 changes at 0.4 + 0.0897 = 0.4897 s, which is sample 21595 at 44100
                // Hz.
                const auto changeSample = (int) (change * rate);
                const auto before = interval == 0 ? 0.0 : noteFrequency (note + interval);
                const auto frequency = noteFrequency (note);
                // Before changeSample the lambda gives the preceding pitch; with interval 0 it
                // gives the target pitch there too, and those samples are then zeroed below.
                auto signal = makeVowel ((int) ((change + 1.5) * rate), rate,
                                         [=] (int i) { return i < changeSample ? (before > 0.0 ? before : frequency) : frequency; },
                                         voicePeak);

                // For the after-silence case the note starts from digital zero.
                if (interval == 0)
                    std::fill (signal.begin(), signal.begin() + changeSample, 0.0f);

                // Scoring starts 0.5 s after the change, leaving time to settle, and runs to the
                // end of the signal.
                const auto worst = worstError (rule.run (signal, rate), change + 0.5, change + 1.5, frequency);
                char cell[48];
                std::snprintf (cell, sizeof (cell), " %.1f", worst);
                cells += cell;
                // Counts the notes whose worst error exceeds 3 cents, the summary at the end of
                // each row.
                over += worst > 3.0 ? 1 : 0;
            }

            std::printf ("    %-14s cents for notes 45..88:%s; %d of %zu off by more than 3 cents\n",
                         approachName, cells.c_str(), over, std::size (notes));
        }
    }
}

//==============================================================================
void DisplayEvaluation::steps()
{
    std::printf ("\n== 5b. Steps between sung notes: time from the step until the box stays within 10 cents of the new note;\n");
    std::printf ("      median and largest over notes 57, 60, 64, 69, up and down, 12 step positions across one timer period\n");

    for (auto semitones : { 1, 2 })
    {
        // One list of settle times per rule, indexed like rules.
        std::vector<double> byRule[8];
        std::vector<double> published, aubio;

        for (auto base : { 57, 60, 64, 69 })
        {
            for (auto direction : { 1, -1 })
            {
                const auto from = noteFrequency (base);
                const auto to = noteFrequency (base + direction * semitones);

                for (int position = 0; position < 12; ++position)
                {
                    // The 12 positions spread the step across one 33 ms timer period, e.g.
                    // position 6 falls at 0.7 + 0.0165 = 0.7165 s, so the result covers every
                    // place the step can land relative to a tick.
                    const auto stepTime = 0.7 + position * 0.033 / 12.0;
                    const auto stepSample = (int) (stepTime * rate);
                    const auto signal = makeVowel ((int) ((stepTime + 0.6) * rate), rate,
                                                   [=] (int i) { return i < stepSample ? from : to; }, voicePeak);
                    // Taken from the truncated sample index, so the onset is exactly where the
                    // signal changes pitch.
                    const auto onset = (double) stepSample / rate;

                    for (size_t r = 0; r < rules.size(); ++r)
                    {
                        const auto trace = rules[r].run (signal, rate);
                        // The time until the box stays within 10 cents of the new note, searched
                        // up to 0.6 s after the onset, the end of the signal.
                        byRule[r].push_back (settleTime (trace, onset, onset + 0.6, to, 10.0));

                        // The first rule's trace also gives the raw detections' settle time,
                        // reusing the run instead of simulating again.
                        if (r == 0)
                            published.push_back (settleTime (publishedOnly (trace), onset, onset + 0.6, to, 10.0));
                    }

                    // aubio runs once per signal, independent of the rules.
                    aubio.push_back (settleTime (aubioTrace (signal), onset, onset + 0.6, to, 10.0));
                }
            }
        }

        std::printf ("  %s:\n", semitones == 1 ? "semitone" : "whole tone");

        const auto print = [] (const std::string& name, const std::vector<double>& values)
        {
            // Each list holds 4 bases × 2 directions × 12 positions = 96 settle times per step
            // size.
            std::printf ("    %-44s median %s, largest %s\n", name.c_str(), milliseconds (median (values)).c_str(),
                         milliseconds (*std::max_element (values.begin(), values.end())).c_str());
        };

        for (size_t r = 0; r < rules.size(); ++r)
            print (rules[r].name, byRule[r]);

        print ("Tonalith detections, every tick (no rule)", published);
        print ("aubio yinfft, every 512-sample hop", aubio);
    }
}

//==============================================================================
void DisplayEvaluation::vibratoLine()
{
    std::printf ("\n== 5c. A sung line (notes 60 62 64 65 67 65 64 62 60, 0.6 s each) with 6 Hz vibrato of +/-50 cents,\n");
    std::printf ("      the vibrato centred on the note or 15 cents off it: ticks showing a note half an octave or more\n");
    std::printf ("      from the one sung, and changes of the note name within held notes (from 0.25 s after each note start)\n");

    const int line[] = { 60, 62, 64, 65, 67, 65, 64, 62, 60 };
    constexpr double noteLength = 0.6;

    for (auto offset : { 0.0, 15.0, -15.0 })
    {
        const auto pitchAt = [&] (double time)
        {
            // Clamping keeps the index within the 9 notes of the line.
            const auto index = std::min ((int) (time / noteLength), (int) std::size (line) - 1);
            // Vibrato swings ±50 cents around the offset; at t = 1/24 s the sine peaks, so a +15
            // cent offset gives 65 cents sharp.
            const auto cents = offset + 50.0 * std::sin (juce::MathConstants<double>::twoPi * 6.0 * time);
            return noteFrequency (line[index]) * std::pow (2.0, cents / 1200.0);
        };

        // 9 notes of 0.6 s make 5.4 s, 238140 samples at 44100 Hz.
        const auto signal = makeVowel ((int) (noteLength * std::size (line) * rate), rate,
                                       [&] (int i) { return pitchAt (i / rate); }, voicePeak);

        std::printf ("  vibrato centred %+.0f cents:\n", offset);

        const auto report = [&] (const std::string& name, const DisplayTrace& trace)
        {
            int flicker = 0;

            // The first 0.25 s of each note is left out, so only changes while the note is held
            // count, not the move between notes.
            for (size_t note = 0; note < std::size (line); ++note)
                flicker += noteChanges (trace, note * noteLength + 0.25, (note + 1) * noteLength);

            // readingsAnOctaveOff is given pitchAt, the sung pitch at each moment with its
            // vibrato.
            std::printf ("    %-44s %d ticks an octave off, %d note-name changes within held notes\n", name.c_str(),
                         readingsAnOctaveOff (trace, pitchAt), flicker);
        };

        for (size_t r = 0; r < rules.size(); ++r)
        {
            const auto trace = rules[r].run (signal, rate);
            report (rules[r].name, trace);

            // As in steps, the first rule's trace also supplies the unfiltered detections.
            if (r == 0)
                report ("Tonalith detections, every tick (no rule)", publishedOnly (trace));
        }
    }
}

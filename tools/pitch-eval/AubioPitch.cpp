/*
 * Wraps one aubio pitch object with its input and output vectors: the constructor allocates all
 * three, detect copies one hop of samples into the input and reads back a frequency and its
 * confidence, and the destructor frees them in reverse order.
 */
#include "AubioPitch.h"

AubioPitch::AubioPitch (const std::string& method, int blockSize, int hop, double sampleRate)
    : name ("aubio " + method),
      hopSize (hop),
      minConfidence (method == "yin" ? 0.85f : 0.0f),
      pitch (new_aubio_pitch (method.c_str(), (uint_t) blockSize, (uint_t) hop, (uint_t) sampleRate)),
      input (new_fvec ((uint_t) hop)),
      output (new_fvec (1))
{
    // The same level gate as Tonalith's detector (aubio's own default is -50 dB).
    aubio_pitch_set_silence (pitch, -60.0f);
}

AubioPitch::~AubioPitch()
{
    del_fvec (output);
    del_fvec (input);
    del_aubio_pitch (pitch);
}

std::optional<double> AubioPitch::detect (const float* samples)
{
    // Exactly hopSize samples are read from the caller's pointer.
    for (int i = 0; i < hopSize; ++i)
        fvec_set_sample (input, samples[i], (uint_t) i);

    aubio_pitch_do (pitch, input, output);
    const auto frequency = (double) fvec_get_sample (output, 0);

    // yinfft keeps a minimum confidence of zero, so for it any positive frequency counts as a
    // reading.
    if (frequency > 0.0 && aubio_pitch_get_confidence (pitch) >= minConfidence)
        return frequency;

    return std::nullopt;
}

#pragma once
// Measuring and setting how loud a sound is. Levels are in dB relative to full scale (dBFS): 0 is the loudest
// a 16-bit file holds.

#include <vector>

namespace soundgen {

class Loudness {
  public:
    static float ToDb(float amplitude);
    static float FromDb(float db);

    static float Rms(const std::vector<float>& samples);
    static float Peak(const std::vector<float>& samples);
    // The RMS of the loudest stretch of windowSeconds (the whole sound if it is shorter): how loud a short
    // effect sounds while it plays, whatever silence trails it.
    static float LoudestRms(const std::vector<float>& samples, float windowSeconds);

    // Scales samples so that their level (from measure) is targetDb, then rounds off any peak above ceilingDb
    // with a soft knee. Memoryless, so a seamless loop stays seamless.
    static void Normalise(std::vector<float>& samples, float level, float targetDb, float ceilingDb);

    // Raised-cosine fades over the first inSeconds and the last outSeconds.
    static void Fade(std::vector<float>& samples, float inSeconds, float outSeconds);
};

}  // namespace soundgen

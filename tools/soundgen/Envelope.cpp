#include "tools/soundgen/Envelope.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

float Envelope::Held(float t) const {
    if (t < attack) return t / attack;
    const float fall = std::exp(-(t - attack) / std::max(decay, 1e-4f));
    return sustain + (1.0f - sustain) * fall;
}

float Envelope::Level(float t, float gate) const {
    if (t < 0.0f) return 0.0f;
    if (t < gate) return Held(t);
    const float since = t - gate;
    if (since >= release) return 0.0f;
    // Quadratic ease-out: no corner at the release start loud enough to hear, and a soft landing on zero.
    const float left = 1.0f - since / release;
    return Held(gate) * left * left;
}

}  // namespace soundgen

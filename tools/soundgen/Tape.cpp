/*
 * Sums sounds into the sample buffer, so overlapping voices add up.
 */
#include "tools/soundgen/Tape.h"

namespace soundgen {

void Tape::Add(long index, float value) {
    if (loop_) {
        const long length = Length();
        if (length == 0) return;
        index %= length;
        // The remainder keeps the sign of index: on a tape of 100, -1 stays -1 and becomes 99
        // here.
        if (index < 0) index += length;
    } else {
        if (index < 0) return;
        if (index >= Length()) samples_.resize(static_cast<size_t>(index) + 1, 0.0f);
    }
    samples_[static_cast<size_t>(index)] += value;
}

void Tape::Mix(const std::vector<float>& sound, long index, float gain) {
    // Growing once up front spares Add a resize per sample.
    if (!loop_ && index + static_cast<long>(sound.size()) > Length() && index >= 0) {
        samples_.resize(static_cast<size_t>(index) + sound.size(), 0.0f);
    }
    for (size_t i = 0; i < sound.size(); ++i)
        Add(index + static_cast<long>(i), gain * sound[i]);
}

}  // namespace soundgen

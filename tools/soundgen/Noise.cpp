#include "tools/soundgen/Noise.h"

namespace soundgen {

float Noise::Next() {
    // xorshift32: cheap, well spread and identical on every platform, unlike std:: distributions.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

}  // namespace soundgen

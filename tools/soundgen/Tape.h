#pragma once
// The buffer that voices are mixed into. A loop tape has a fixed length and wraps whatever is written past
// its end back to its start, so a note ringing over the loop point sounds at the start of the next pass,
// exactly as it would if the music played on: that is what makes a loop seamless. A one-shot tape grows to
// fit.

#include <cstddef>
#include <vector>

namespace soundgen {

class Tape {
  public:
    static Tape Loop(long length) { return Tape(length, true); }
    static Tape OneShot(long length = 0) { return Tape(length, false); }

    // Mixes value into the sample at index (wrapped on a loop tape; negative indices are dropped on a
    // one-shot).
    void Add(long index, float value);
    // Mixes a whole sound in, its first sample at index.
    void Mix(const std::vector<float>& sound, long index, float gain = 1.0f);

    bool IsLoop() const { return loop_; }
    long Length() const { return static_cast<long>(samples_.size()); }
    std::vector<float>& Samples() { return samples_; }
    const std::vector<float>& Samples() const { return samples_; }

  private:
    Tape(long length, bool loop) : samples_(static_cast<size_t>(length), 0.0f), loop_(loop) {}

    std::vector<float> samples_;
    bool loop_;
};

}  // namespace soundgen

#pragma once
// FrameTimeHistory: the last kCapacity frame times in a fixed ring, with their average and extremes, for the
// developer overlay's graph. Pushing never allocates.

#include <array>
#include <cstddef>

class FrameTimeHistory {
  public:
    static constexpr size_t kCapacity = 240;  // four seconds at 60 frames per second

    // One frame's time in seconds.
    void Push(float seconds);
    void Clear();

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The latest frame time; 0 when empty.
    float latest() const;
    float average() const;
    float minimum() const;
    float maximum() const;
    // The i-th oldest sample still held (0 = oldest).
    float At(size_t i) const;

    // The ring as a plotting call wants it: `data()[offset]` is the oldest of `size()` samples, wrapping at
    // kCapacity.
    const float* data() const { return samples_.data(); }
    size_t offset() const { return count_ < kCapacity ? 0 : next_; }

  private:
    std::array<float, kCapacity> samples_{};
    size_t next_ = 0;  // slot the next sample goes into
    size_t count_ = 0;
    double sum_ = 0;
};

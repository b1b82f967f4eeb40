/*
 * Keeps a running sum beside the ring, so the average needs no loop, while minimum and maximum
 * scan the held samples on each call.
 */
#include "devtools/FrameTimeHistory.h"

#include <algorithm>

void FrameTimeHistory::Push(float seconds) {
    // Once the ring is full, next_ is the oldest slot, so its value leaves the sum before being
    // overwritten.
    if (count_ == kCapacity)
        sum_ -= samples_[next_];
    else
        ++count_;
    samples_[next_] = seconds;
    sum_ += seconds;
    next_ = (next_ + 1) % kCapacity;
}

void FrameTimeHistory::Clear() {
    next_ = 0;
    count_ = 0;
    sum_ = 0;
}

float FrameTimeHistory::At(size_t i) const {
    return samples_[(offset() + i) % kCapacity];
}

float FrameTimeHistory::latest() const {
    // Adding kCapacity first keeps the unsigned index from underflowing: with next_ at 0 this
    // reads slot 239.
    return count_ ? samples_[(next_ + kCapacity - 1) % kCapacity] : 0.0f;
}

float FrameTimeHistory::average() const {
    return count_ ? static_cast<float>(sum_ / count_) : 0.0f;
}

float FrameTimeHistory::minimum() const {
    if (!count_) return 0.0f;
    float m = At(0);
    for (size_t i = 1; i < count_; ++i)
        m = std::min(m, At(i));
    return m;
}

float FrameTimeHistory::maximum() const {
    if (!count_) return 0.0f;
    float m = At(0);
    for (size_t i = 1; i < count_; ++i)
        m = std::max(m, At(i));
    return m;
}

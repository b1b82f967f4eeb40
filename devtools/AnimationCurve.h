#pragma once
// AnimationCurve: a value over time drawn through keyframes, as a designer shapes it in an editor. Between
// two keys the curve is a cubic Hermite segment set by the keys' slopes; before the first key and after the
// last it holds the end values. A curve with no keys is 0 everywhere.

#include <vector>

class AnimationCurve {
  public:
    struct Key {
        float time = 0;  // seconds
        float value = 0;
        float inTangent = 0;   // slope arriving at the key, value per second
        float outTangent = 0;  // slope leaving the key
    };

    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Constant `value`.
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    const std::vector<Key>& keys() const { return keys_; }

  private:
    std::vector<Key> keys_;
};

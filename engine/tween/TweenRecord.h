#pragma once
// TweenRecord: the pooled state of one tween, sequence or sequence callback. Records are reused: everything
// here is reset, not freed, when a tween ends, so vectors and callbacks keep their storage between uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine::detail {

enum class TweenKind : uint8_t {
    Move,           // world position
    LocalMove,      // local position, all axes or one (axis >= 0)
    Rotate,         // world rotation, the short way
    LocalRotate,    // local rotation, the short way
    Scale,          // local scale
    ShakePosition,  // local position around its start
    ShakeRotation,  // local rotation around its start, offsets in Euler degrees
    Float,          // a value through a getter and a setter (or from a fixed start for virtual tweens)
    Vector,         // a 3-vector through a getter and a setter
    Sequence,
    Callback,  // a call placed in a sequence
};

enum class RecordState : uint8_t { Free, Live, Dead };

constexpr uint32_t kNoRecord = UINT32_MAX;

// The swing points of a shake. Shakes are short and frequent (a ridden animal shakes at every wild hop), so
// the usual few points live in the record itself; a longer shake spills into a vector the record keeps.
class ShakePoints {
  public:
    static constexpr size_t kInline = 10;  // a second of shaking at the default vibrato

    // Every point is rewritten by the caller after a resize.
    void resize(size_t count) {
        size_ = count;
        if (count > kInline) spill_.resize(count);
    }
    void clear() {
        size_ = 0;
        spill_.clear();
    }
    size_t size() const { return size_; }
    glm::vec3& operator[](size_t i) { return size_ > kInline ? spill_[i] : inline_[i]; }
    const glm::vec3& operator[](size_t i) const { return size_ > kInline ? spill_[i] : inline_[i]; }

  private:
    std::array<glm::vec3, kInline> inline_{};
    size_t size_ = 0;
    std::vector<glm::vec3> spill_;
};

struct TweenRecord {
    uint32_t generation = 1;
    RecordState state = RecordState::Free;
    TweenKind kind = TweenKind::Float;
    uint32_t parent = kNoRecord;  // the sequence that plays this record

    // Target: the object Kill(target) matches, and whose destruction ends the tween.
    Object* target = nullptr;
    LifeHandle life;

    // Timing. position runs from 0 to duration × loops (each loop is `duration` long).
    float duration = 0;
    float delayLeft = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool passed = false;   // inside a sequence: the playhead has passed this item's end in this run
    bool hasFrom = false;  // Float: `from` was given, the getter is not read
    int axis = -1;         // LocalMove of one axis
    int loopIndex = 0;     // sequences: the loop the playhead is in
    double position = 0;
    double insertTime = 0;  // inside a sequence: where this item starts

    // Values, captured when the tween starts (after its delay).
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::quat fromRotation{1, 0, 0, 0};
    glm::quat toRotation{1, 0, 0, 0};

    // Shakes: offsets from the start, one per swing; the last is zero so the shake ends where it began.
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    ShakePoints shakePoints;

    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<glm::vec3()> getVector;
    std::function<void(const glm::vec3&)> setVector;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onKill;
    std::function<void()> callback;

    // Sequences: items in placement order, the time the last Append/Join placed at, and the length.
    std::vector<uint32_t> children;
    double lastPlacement = 0;
    double sequenceDuration = 0;

    bool TargetDestroyed() const { return life.set() && !life.alive(); }
    bool HasTarget(const Object* o) const { return target == o && life.alive(); }
};

}  // namespace engine::detail

#include "engine/tween/TweenPlayback.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/tween/TweenPool.h"

namespace engine::detail {
namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();

TweenPool& Pool() {
    return TweenPool::Get();
}
bool Alive(TweenId id) {
    return Pool().Find(id) != nullptr;
}
Transform& TransformOf(TweenRecord& r) {
    return *static_cast<Transform*>(r.target);
}

bool IsShake(const TweenRecord& r) {
    return r.kind == TweenKind::ShakePosition || r.kind == TweenKind::ShakeRotation;
}

// The whole run of a record, every loop included.
double FullLength(const TweenRecord& r) {
    double one = r.kind == TweenKind::Sequence ? r.sequenceDuration : r.duration;
    if (one <= 0) return 0;
    return r.loops < 0 ? kEndless : one * r.loops;
}

bool TargetsDestroyed(const TweenRecord& r) {
    if (r.TargetDestroyed()) return true;
    for (uint32_t child : r.children)
        if (Pool()[child].TargetDestroyed()) return true;
    return false;
}

// Swings alternate sides; randomness blends each axis from a clean back-and-forth toward a free random draw.
void MakeShakePoints(TweenRecord& r) {
    int count = std::max(2, static_cast<int>(std::lround(r.vibrato * r.duration)));
    float spread = std::clamp(r.randomness, 0.0f, 180.0f) / 180.0f;
    r.shakePoints.resize(count);
    for (int i = 0; i < count - 1; ++i) {
        float fade = r.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        float side = (i % 2 == 0) ? 1.0f : -1.0f;
        glm::vec3 swing;
        for (int axis = 0; axis < 3; ++axis)
            swing[axis] = side * (1.0f - spread) + Random::Range(-1.0f, 1.0f) * spread;
        r.shakePoints[i] = r.strength * swing * fade;
    }
    r.shakePoints[count - 1] = glm::vec3(0.0f);
}

glm::vec3 ShakeOffset(const TweenRecord& r, float t) {
    int count = static_cast<int>(r.shakePoints.size());
    if (count == 0) return glm::vec3(0.0f);
    float along = t * static_cast<float>(count);
    int segment = std::min(static_cast<int>(along), count - 1);
    glm::vec3 before = segment == 0 ? glm::vec3(0.0f) : r.shakePoints[segment - 1];
    return glm::mix(before, r.shakePoints[segment],
                    std::clamp(along - static_cast<float>(segment), 0.0f, 1.0f));
}

// Reads the start values; game getters run here.
void Start(TweenRecord& r) {
    r.started = true;
    switch (r.kind) {
        case TweenKind::Move:
            r.from = TransformOf(r).position();
            break;
        case TweenKind::LocalMove:
            r.from = TransformOf(r).localPosition();
            if (r.axis >= 0) {
                float end = r.to[r.axis];
                r.to = r.from;
                r.to[r.axis] = end;
            }
            break;
        case TweenKind::Rotate:
            r.fromRotation = TransformOf(r).rotation();
            break;
        case TweenKind::LocalRotate:
            r.fromRotation = TransformOf(r).localRotation();
            break;
        case TweenKind::Scale:
            r.from = TransformOf(r).localScale();
            break;
        case TweenKind::ShakePosition:
            r.from = TransformOf(r).localPosition();
            MakeShakePoints(r);
            break;
        case TweenKind::ShakeRotation:
            r.fromRotation = TransformOf(r).localRotation();
            MakeShakePoints(r);
            break;
        case TweenKind::Float:
            if (!r.hasFrom) r.from.x = r.getFloat ? r.getFloat() : r.to.x;
            break;
        case TweenKind::Vector:
            r.from = r.getVector ? r.getVector() : r.to;
            break;
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
}

// Linear progress in [0, 1] of the current loop at `position`, played backwards on odd yoyo loops.
float LoopProgress(const TweenRecord& r, double position) {
    if (r.duration <= 0) return 1.0f;
    int loop;
    double local;
    if (r.loops >= 0 && position >= r.duration * r.loops) {
        loop = r.loops - 1;
        local = r.duration;
    } else {
        loop = static_cast<int>(position / r.duration);
        local = position - static_cast<double>(loop) * r.duration;
    }
    float t = static_cast<float>(local / r.duration);
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    return t;
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

// Writes the value at linear progress t. False when the target is gone.
bool Apply(TweenRecord& r, float t) {
    if (r.TargetDestroyed()) return false;
    float e = IsShake(r) ? t : EvaluateEase(r.ease, t);
    switch (r.kind) {
        case TweenKind::Move:
            TransformOf(r).SetPosition(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::LocalMove:
            TransformOf(r).SetLocalPosition(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::Rotate:
            TransformOf(r).SetRotation(SlerpUnclamped(r.fromRotation, r.toRotation, e));
            break;
        case TweenKind::LocalRotate:
            TransformOf(r).SetLocalRotation(SlerpUnclamped(r.fromRotation, r.toRotation, e));
            break;
        case TweenKind::Scale:
            TransformOf(r).SetLocalScale(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::ShakePosition:
            TransformOf(r).SetLocalPosition(r.from + ShakeOffset(r, e));
            break;
        case TweenKind::ShakeRotation:
            TransformOf(r).SetLocalRotation(r.fromRotation * math::Euler(ShakeOffset(r, e)));
            break;
        case TweenKind::Float:
            if (r.setFloat) r.setFloat(r.from.x + (r.to.x - r.from.x) * e);
            break;
        case TweenKind::Vector:
            if (r.setVector) r.setVector(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
    return true;
}

// Fires one of a record's callbacks; false when the call ended `owner`.
bool Fire(std::function<void()>& fn, TweenId owner) {
    if (fn) fn();
    return Alive(owner);
}

void EndSilently(uint32_t index) {
    Pool().Release(index);
}

// Completion of a top-level record that has reached its end.
void Finish(uint32_t index) {
    TweenId id = Pool().IdOf(index);
    if (!Fire(Pool()[index].onComplete, id)) return;
    Pool().Release(index);
    // The record stays intact until the pool is no longer busy, so its OnKill can still run.
    auto& onKill = Pool()[index].onKill;
    if (onKill) onKill();
}

// A forward run of one loop of a sequence up to local time `to`. Items run in placement order, so an item
// that starts where another ends reads that one's end values as its start.
bool PlayForward(uint32_t seqIndex, double to) {
    TweenId seqId = Pool().IdOf(seqIndex);
    auto& children = Pool()[seqIndex].children;
    for (size_t k = 0; k < children.size(); ++k) {
        TweenRecord& c = Pool()[children[k]];
        if (c.passed || to < c.insertTime) continue;
        if (c.kind == TweenKind::Callback) {
            c.passed = true;
            if (!Fire(c.callback, seqId)) return false;
            continue;
        }
        if (!c.started) Start(c);
        double length = ItemLength(c);
        double local = std::min(to - c.insertTime, length);
        if (!Apply(c, LoopProgress(c, local))) {
            EndSilently(seqIndex);
            return false;
        }
        if (!Fire(c.onUpdate, seqId)) return false;
        if (local >= length) {
            c.passed = true;
            if (!Fire(c.onComplete, seqId)) return false;
        }
    }
    return true;
}

// A backward run (odd yoyo loops) from local time `from` down to `to`: items rewind in reverse order, and
// only those the playhead crosses. Callbacks fire on forward runs only.
bool PlayBackward(uint32_t seqIndex, double from, double to) {
    auto& children = Pool()[seqIndex].children;
    for (size_t k = children.size(); k-- > 0;) {
        TweenRecord& c = Pool()[children[k]];
        if (!c.started || c.kind == TweenKind::Callback) continue;
        double length = ItemLength(c);
        if (c.insertTime > from || c.insertTime + length < to) continue;
        double local = std::clamp(to - c.insertTime, 0.0, length);
        if (!Apply(c, LoopProgress(c, local))) {
            EndSilently(seqIndex);
            return false;
        }
    }
    return true;
}

// Entering the next loop: a restart puts every started item back at its start (in reverse order, so the
// first item's start values win); every forward run fires its items' completions again.
bool BeginLoop(uint32_t seqIndex) {
    TweenRecord& s = Pool()[seqIndex];
    auto& children = s.children;
    if (s.loopType == LoopType::Restart) {
        for (size_t k = children.size(); k-- > 0;) {
            TweenRecord& c = Pool()[children[k]];
            if (!c.started || c.kind == TweenKind::Callback) continue;
            if (!Apply(c, LoopProgress(c, 0.0))) {
                EndSilently(seqIndex);
                return false;
            }
        }
    }
    bool forward = s.loopType == LoopType::Restart || s.loopIndex % 2 == 0;
    if (forward)
        for (uint32_t child : children)
            Pool()[child].passed = false;
    return true;
}

// Moves a sequence's playhead forward to `target` (on its whole run), loop by loop. False if it ended.
bool PlaySequenceTo(uint32_t seqIndex, double target) {
    TweenRecord& s = Pool()[seqIndex];
    s.started = true;
    double length = s.sequenceDuration;
    if (length <= 0) {
        s.position = target;
        return PlayForward(seqIndex, 0.0);
    }
    while (true) {
        double loopStart = s.loopIndex * length;
        double segmentEnd = std::min(target, loopStart + length);
        bool forward = s.loopType == LoopType::Restart || s.loopIndex % 2 == 0;
        bool played = forward ? PlayForward(seqIndex, segmentEnd - loopStart)
                              : PlayBackward(seqIndex, length - (s.position - loopStart),
                                             length - (segmentEnd - loopStart));
        if (!played) return false;
        s.position = segmentEnd;
        bool lastLoop = s.loops >= 0 && s.loopIndex + 1 >= s.loops;
        if (lastLoop || target < loopStart + length) return true;
        ++s.loopIndex;
        if (!BeginLoop(seqIndex)) return false;
    }
}

// Jumps to the end of the run; an endless tween ends with the loop it is in.
bool JumpToEnd(uint32_t index) {
    TweenRecord& r = Pool()[index];
    r.delayLeft = 0;
    if (r.kind == TweenKind::Sequence) {
        if (r.loops < 0) r.loops = r.loopIndex + 1;
        return PlaySequenceTo(index, FullLength(r));
    }
    TweenId id = Pool().IdOf(index);
    if (!r.started) Start(r);
    if (!Alive(id)) return false;
    if (r.loops < 0) r.loops = r.duration > 0 ? static_cast<int>(r.position / r.duration) + 1 : 1;
    r.position = FullLength(r);
    if (!Apply(r, LoopProgress(r, r.position))) {
        EndSilently(index);
        return false;
    }
    return true;
}

void AdvanceTween(uint32_t index, double dt) {
    TweenRecord& r = Pool()[index];
    TweenId id = Pool().IdOf(index);
    if (!r.started) {
        Start(r);
        if (!Alive(id)) return;
    }
    double full = FullLength(r);
    r.position = std::min(r.position + dt, full);
    if (!Apply(r, LoopProgress(r, r.position))) {
        EndSilently(index);
        return;
    }
    if (!Fire(r.onUpdate, id)) return;
    if (r.position >= full) Finish(index);
}

void AdvanceSequence(uint32_t index, double dt) {
    TweenRecord& s = Pool()[index];
    TweenId id = Pool().IdOf(index);
    double full = FullLength(s);
    if (!PlaySequenceTo(index, std::min(s.position + dt, full))) return;
    if (!Fire(s.onUpdate, id)) return;
    if (s.position >= full) Finish(index);
}

}  // namespace

double ItemLength(const TweenRecord& r) {
    if (r.kind == TweenKind::Callback) return 0;
    return static_cast<double>(r.duration) * std::max(r.loops, 1);
}

bool RecordMatches(const TweenRecord& r, const Object* target) {
    if (r.HasTarget(target)) return true;
    for (uint32_t child : r.children)
        if (Pool()[child].HasTarget(target)) return true;
    return false;
}

void AdvanceRecord(uint32_t index, float gameDt, float realDt) {
    TweenRecord& r = Pool()[index];
    // Checked first, so a paused or delayed tween does not hold its callbacks past its target's end.
    if (TargetsDestroyed(r)) {
        EndSilently(index);
        return;
    }
    if (r.paused) return;
    double dt = std::max(r.unscaled ? realDt : gameDt, 0.0f);
    if (r.delayLeft > 0) {
        // A small tolerance keeps float drift from holding a tween one frame past its delay.
        double left = r.delayLeft - dt;
        if (left > 1e-5) {
            r.delayLeft = static_cast<float>(left);
            return;
        }
        dt = std::max(-left, 0.0);
        r.delayLeft = 0;
    }
    if (r.kind == TweenKind::Sequence)
        AdvanceSequence(index, dt);
    else
        AdvanceTween(index, dt);
}

void KillRecord(uint32_t index, bool complete) {
    if (TargetsDestroyed(Pool()[index])) {
        EndSilently(index);
        return;
    }
    if (complete) {
        if (JumpToEnd(index)) Finish(index);
        return;
    }
    Pool().Release(index);
    auto& onKill = Pool()[index].onKill;
    if (onKill) onKill();
}

}  // namespace engine::detail

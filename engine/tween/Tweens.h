#pragma once
// Tweens: the tween service. Factories start a tween at once (it first moves at the next Tweens::Update);
// the App advances every tween once per frame, right before the LateUpdate hooks:
//   Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
// and calls Tweens::Reset() when it shuts down. Tweens run on game time unless SetUpdate(true) puts them on
// real time. Start values are read when a tween starts (after its delay, or when a sequence reaches it), so
// tweens in a sequence start from where the previous ones left off. A tween whose target is destroyed ends
// silently: no OnComplete, OnUpdate or OnKill.

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

class Tweens {
  public:
    // Transform tweens; the transform is the tween's target. A null transform logs an error and returns an
    // empty handle.
    static Tween Move(Transform* transform, const glm::vec3& worldPosition, float duration);
    static Tween LocalMove(Transform* transform, const glm::vec3& localPosition, float duration);
    // One axis of the local position (0 = x, 1 = y, 2 = z); the other two are left alone.
    static Tween LocalMoveAxis(Transform* transform, int axis, float value, float duration);
    static Tween LocalMoveX(Transform* transform, float x, float duration) {
        return LocalMoveAxis(transform, 0, x, duration);
    }
    static Tween LocalMoveY(Transform* transform, float y, float duration) {
        return LocalMoveAxis(transform, 1, y, duration);
    }
    // To Euler degrees, the shortest way round from wherever the rotation is when the tween starts.
    static Tween Rotate(Transform* transform, const glm::vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform* transform, const glm::vec3& eulerDegrees, float duration);
    static Tween Scale(Transform* transform, const glm::vec3& localScale, float duration);
    static Tween Scale(Transform* transform, float uniformScale, float duration) {
        return Scale(transform, glm::vec3(uniformScale), duration);
    }
    // Shakes the local position around where it starts. `strength` is the largest offset per axis, `vibrato`
    // the swings per second, `randomness` (0..180) how far each swing strays from straight back and forth;
    // with fadeOut the swings shrink to nothing. The shake ends exactly where it began.
    static Tween ShakePosition(Transform* transform, float duration, const glm::vec3& strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    // The same on the local rotation; strength is in Euler degrees per axis.
    static Tween ShakeRotation(Transform* transform, float duration, const glm::vec3& strength,
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    // The player asked for reduced motion: shakes started from now on keep still (they still last their
    // time and call back when they end, so what waits for them is not hurried).
    static void SetReducedMotion(bool on);
    static bool reducedMotion();

    // A value read through `getter` when the tween starts and written through `setter` on every update.
    // `target` (may be null) is what Kill(target) finds and whose destruction ends the tween.
    static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(Object* target, std::function<glm::vec3()> getter,
                    std::function<void(const glm::vec3&)> setter, const glm::vec3& endValue, float duration);
    // A value from `from` to `to`, handed to onUpdate on every update; it has no target.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);

    // An empty sequence, to be filled before the next update.
    static Sequence CreateSequence();

    // Ends every tween and sequence of `target` (a sequence belongs to the targets of all its tweens). With
    // complete, each first jumps to its end and fires its OnComplete. Returns how many ended.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Running, paused or delayed tweens of `target`.
    static bool IsTweening(const Object* target);

    // Once per frame, in game seconds and in real seconds.
    static void Update(float gameDt, float realDt);
    // Ends every tween silently and lets go of their callbacks (the App's shutdown, tests).
    static void Reset();

    // Tweens and sequences running now (their items not counted), and the records the pool holds.
    static int activeCount();
    static int poolCapacity();
};

}  // namespace engine

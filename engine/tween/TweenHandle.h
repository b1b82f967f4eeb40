#pragma once
// TweenHandle<Self>: the controls that Tween and Sequence share. A handle is a small value naming a slot of
// the tween pool and the generation the slot had when the tween was made; once that tween has ended and its
// slot has been reused, every call on an old handle does nothing and IsActive() reads false.

#include <cstdint>
#include <functional>

namespace engine {

class Object;

enum class LoopType {
    Restart,  // each loop starts again from the start values
    Yoyo,     // every second loop plays backwards
};

namespace detail {

struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 names no tween
};

// Implemented by the tween service (Tweens.cpp); handles forward to them.
void SetDelay(TweenId id, float seconds);
void SetLoops(TweenId id, int count, LoopType type);
void SetUnscaled(TweenId id, bool unscaled);
void SetTarget(TweenId id, Object* target);
void SetOnComplete(TweenId id, std::function<void()> fn);
void SetOnUpdate(TweenId id, std::function<void()> fn);
void SetOnKill(TweenId id, std::function<void()> fn);
void Kill(TweenId id, bool complete);
void SetPaused(TweenId id, bool paused);
bool IsActive(TweenId id);
bool IsPlaying(TweenId id);

}  // namespace detail

template <class Self>
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(detail::TweenId id) : id_(id) {}

    // Seconds to wait before the first loop starts (once, not before every loop).
    Self& SetDelay(float seconds) { return Forward(&detail::SetDelay, seconds); }
    // Number of runs; -1 loops until killed.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        detail::SetLoops(id_, count, type);
        return self();
    }
    // With true the tween runs on real (unscaled) time and keeps moving while the time scale is 0.
    Self& SetUpdate(bool unscaledTime) { return Forward(&detail::SetUnscaled, unscaledTime); }
    // The object that Tweens::Kill(target) finds this tween by (transform tweens have theirs already).
    Self& SetTarget(Object* target) { return Forward(&detail::SetTarget, target); }
    // After the last loop ends, not when the tween is killed without completing.
    Self& OnComplete(std::function<void()> fn) { return Forward(&detail::SetOnComplete, std::move(fn)); }
    // After each update that moved the tween.
    Self& OnUpdate(std::function<void()> fn) { return Forward(&detail::SetOnUpdate, std::move(fn)); }
    // When the tween ends, completed or killed; not when it ends because its target was destroyed.
    Self& OnKill(std::function<void()> fn) { return Forward(&detail::SetOnKill, std::move(fn)); }

    // Stops the tween; with complete it first jumps to its end and fires OnComplete.
    void Kill(bool complete = false) const { detail::Kill(id_, complete); }
    void Complete() const { detail::Kill(id_, true); }
    void Pause() const { detail::SetPaused(id_, true); }
    void Play() const { detail::SetPaused(id_, false); }
    // Still running, paused or waiting for its delay (a tween inside a live sequence counts as active).
    bool IsActive() const { return detail::IsActive(id_); }
    bool IsPlaying() const { return detail::IsPlaying(id_); }

    detail::TweenId id() const { return id_; }

  protected:
    Self& self() { return static_cast<Self&>(*this); }
    template <class Fn, class Arg>
    Self& Forward(Fn fn, Arg&& arg) {
        fn(id_, std::forward<Arg>(arg));
        return self();
    }

    detail::TweenId id_;
};

}  // namespace engine

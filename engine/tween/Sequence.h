#pragma once
// Sequence: a timeline of tweens and callbacks played as one tween. Items are placed while the sequence is
// built (before its first update); a tween placed in a sequence is played by it and can no longer be
// controlled on its own. A sequence ends silently when the target of any of its tweens is destroyed.

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

namespace detail {
void SequenceInsert(TweenId sequence, float atTime, TweenId tween);
void SequenceAppend(TweenId sequence, TweenId tween);
void SequenceJoin(TweenId sequence, TweenId tween);
void SequenceAppendInterval(TweenId sequence, float seconds);
void SequenceInsertCallback(TweenId sequence, float atTime, std::function<void()> fn);
void SequenceAppendCallback(TweenId sequence, std::function<void()> fn);
}  // namespace detail

class Sequence : public TweenHandle<Sequence> {
  public:
    using TweenHandle::TweenHandle;

    // Places the tween at the current end of the sequence (after its own delay, if it has one).
    Sequence& Append(const Tween& tween) {
        detail::SequenceAppend(id_, tween.id());
        return *this;
    }
    // Places the tween at the start time of the item appended or joined last, so both run together.
    Sequence& Join(const Tween& tween) {
        detail::SequenceJoin(id_, tween.id());
        return *this;
    }
    // Places the tween at `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, const Tween& tween) {
        detail::SequenceInsert(id_, seconds, tween.id());
        return *this;
    }
    Sequence& AppendInterval(float seconds) {
        detail::SequenceAppendInterval(id_, seconds);
        return *this;
    }
    // Called each time a forward run of the sequence passes the current end.
    Sequence& AppendCallback(std::function<void()> fn) {
        detail::SequenceAppendCallback(id_, std::move(fn));
        return *this;
    }
    Sequence& InsertCallback(float seconds, std::function<void()> fn) {
        detail::SequenceInsertCallback(id_, seconds, std::move(fn));
        return *this;
    }

    // A plain tween handle of the sequence, for fields that hold either kind.
    operator Tween() const { return Tween(id_); }
};

}  // namespace engine

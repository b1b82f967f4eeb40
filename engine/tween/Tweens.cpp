/*
 * Builds tween and sequence records in the shared TweenPool and drives them each frame. Factories
 * fill a record and hand back a small id; the free functions in `detail` look that id up again on
 * each call, so a stale id finds nothing and the call has no effect. Tweens and sequences go on
 * the pool's active list, which Update, the kill functions and the queries walk. Placing a tween
 * in a sequence sets its `parent` but leaves it on that list, so these walks go through
 * FindTopLevel to pass over items. Sequences must be filled before they start, because started
 * ones refuse new items.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenPlayback.h"
#include "engine/tween/TweenPool.h"

namespace engine {

namespace detail {
namespace {

constexpr const char* kTag = "Tween";

TweenPool& Pool() {
    return TweenPool::Get();
}

// Acquires a record and fills what is common to each kind; the caller adds the rest through
// `id.index`. A null target leaves `target` and `life` as Acquire provides them.
TweenId NewRecord(TweenKind kind, Object* target, float duration) {
    uint32_t index = Pool().Acquire();
    TweenRecord& r = Pool()[index];
    r.kind = kind;
    r.duration = duration > 0 ? duration : 0;  // also turns NaN into 0
    if (target) {
        // The pointer alone cannot tell whether the target still exists, so its life handle is
        // stored with it.
        r.target = target;
        r.life = target->life();
    }
    TweenId id = Pool().IdOf(index);
    // Callback records stay off the active list: they exist only as children of a sequence and are
    // reached through it.
    if (kind != TweenKind::Callback) Pool().active().push_back(id);
    return id;
}

// The null check comes before NewRecord, so a refused tween takes no record from the pool. `id` is
// then left untouched, and the factories return a handle made from that default id.
TweenRecord* TransformTween(TweenKind kind, Transform* transform, float duration, const char* what,
                            TweenId& id) {
    if (!transform) {
        Log::Error(kTag, std::string(what) + " tween without a transform: dropped");
        return nullptr;
    }
    id = NewRecord(kind, transform, duration);
    return &Pool()[id.index];
}

// A top-level record a handle names, or null for stale handles and items inside a sequence.
TweenRecord* FindTopLevel(TweenId id) {
    TweenRecord* r = Pool().Find(id);
    return (r && r->parent == kNoRecord) ? r : nullptr;
}

// A stale id or one that names a plain tween gives null without a log line; only a sequence that
// has already started is reported.
TweenRecord* FindSequenceToBuild(TweenId id) {
    TweenRecord* s = Pool().Find(id);
    if (!s || s->kind != TweenKind::Sequence) return nullptr;
    if (s->started) {
        Log::Error(kTag, "a sequence cannot take new items once it plays: item dropped");
        return nullptr;
    }
    return s;
}

// Makes `tween` a child of `sequence` starting at `at` seconds. With `remember`, `at` also becomes
// the point where a later SequenceJoin starts.
void Place(TweenId sequence, double at, TweenId tween, bool remember) {
    TweenRecord* s = FindSequenceToBuild(sequence);
    if (!s) return;
    TweenRecord* t = Pool().Find(tween);
    if (!t) {
        Log::Error(kTag, "a tween that has already ended was given to a sequence: dropped");
        return;
    }
    // Each item has one parent and one insert time, so a tween that is already placed or running
    // cannot be taken over.
    if (t->kind == TweenKind::Sequence || t->parent != kNoRecord || t->started) {
        Log::Error(kTag,
                   "a sequence takes only fresh tweens (not sequences, not tweens already playing): dropped");
        return;
    }
    // An endless item would give the sequence no finite length, and the next append would have no
    // end to start from.
    if (t->loops < 0) {
        Log::Error(kTag, "a tween with endless loops cannot be placed in a sequence: it plays once");
        t->loops = 1;
    }
    at = std::max(at, 0.0);
    // Stored without the item's own delay: if a tween with a 0.5 s delay is appended at 2, a tween
    // joined to it is placed from 2, not 2.5.
    if (remember) s->lastPlacement = at;
    t->parent = sequence.index;
    // The delay is folded into the insert time and then cleared so that it is not waited for
    // twice. Appended at 2 with a 0.5 s delay and an ItemLength of 1, the item starts at 2.5 and
    // the sequence grows to 3.5.
    t->insertTime = at + t->delayLeft;
    t->delayLeft = 0;
    s->children.push_back(tween.index);
    // The maximum keeps a short item inserted early from shortening the sequence.
    s->sequenceDuration = std::max(s->sequenceDuration, t->insertTime + ItemLength(*t));
}

// Adds a zero-length item that holds only a function. The sequence is checked before NewRecord, so
// a refused callback leaves no record without a parent.
void PlaceCallback(TweenId sequence, double at, std::function<void()> fn) {
    TweenRecord* s = FindSequenceToBuild(sequence);
    if (!s) return;
    at = std::max(at, 0.0);
    // A tween joined after this starts together with the callback.
    s->lastPlacement = at;
    TweenId id = NewRecord(TweenKind::Callback, nullptr, 0);
    // NewRecord may have grown the pool; chunks never move, so `s` is still good.
    TweenRecord& c = Pool()[id.index];
    c.parent = sequence.index;
    c.insertTime = at;
    c.callback = std::move(fn);
    s->children.push_back(id.index);
    // A callback beyond the current end extends the sequence to its own time, so the next append
    // starts there.
    s->sequenceDuration = std::max(s->sequenceDuration, at);
}

}  // namespace

// Ignored once the tween has started. Negative and NaN delays become 0, since neither compares
// greater than 0.
void SetDelay(TweenId id, float seconds) {
    if (TweenRecord* r = Pool().Find(id); r && !r->started) r->delayLeft = seconds > 0 ? seconds : 0;
}

void SetLoops(TweenId id, int count, LoopType type) {
    TweenRecord* r = Pool().Find(id);
    if (!r) return;
    // Any negative count becomes -1, the endless mark that Place tests for, and 0 becomes 1: -5
    // gives -1, 0 gives 1, 3 gives 3.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loopType = type;
}

void SetUnscaled(TweenId id, bool unscaled) {
    if (TweenRecord* r = Pool().Find(id)) r->unscaled = unscaled;
}

// Replaces the pointer and its life handle together, so that the new target is never judged by the
// old one's life. Null detaches the tween from any target.
void SetTarget(TweenId id, Object* target) {
    TweenRecord* r = Pool().Find(id);
    if (!r) return;
    r->target = target;
    r->life = target ? target->life() : LifeHandle{};
}

// Each record holds one function per event, so a second call replaces the first instead of adding
// to it.
void SetOnComplete(TweenId id, std::function<void()> fn) {
    if (TweenRecord* r = Pool().Find(id)) r->onComplete = std::move(fn);
}

void SetOnUpdate(TweenId id, std::function<void()> fn) {
    if (TweenRecord* r = Pool().Find(id)) r->onUpdate = std::move(fn);
}

void SetOnKill(TweenId id, std::function<void()> fn) {
    if (TweenRecord* r = Pool().Find(id)) r->onKill = std::move(fn);
}

void SetEase(TweenId id, Ease ease) {
    if (TweenRecord* r = Pool().Find(id)) r->ease = ease;
}

// An item inside a sequence cannot be ended on its own; only its sequence can. The lookup also
// proves that `id.index` still belongs to this id before the bare index is used.
void Kill(TweenId id, bool complete) {
    BusyScope busy;
    if (FindTopLevel(id)) KillRecord(id.index, complete);
}

// Ignored for items of a sequence: pausing applies to the sequence as a whole.
void SetPaused(TweenId id, bool paused) {
    if (TweenRecord* r = FindTopLevel(id)) r->paused = paused;
}

bool IsActive(TweenId id) {
    return Pool().Find(id) != nullptr;
}

// Climbs from an item to its top-level record, whose `paused` flag decides for everything inside.
// A tween still waiting out its delay counts as playing.
bool IsPlaying(TweenId id) {
    TweenRecord* r = Pool().Find(id);
    while (r && r->parent != kNoRecord)
        r = &Pool()[r->parent];
    return r && !r->paused;
}

void SequenceInsert(TweenId sequence, float atTime, TweenId tween) {
    Place(sequence, atTime, tween, true);
}

// The lookup here only serves to read the current end; Place checks again that the id names a
// sequence that has not started.
void SequenceAppend(TweenId sequence, TweenId tween) {
    if (TweenRecord* s = Pool().Find(sequence)) Place(sequence, s->sequenceDuration, tween, true);
}

// Starts at the last remembered placement and does not move it, so several joins in a row all
// start together with the same item.
void SequenceJoin(TweenId sequence, TweenId tween) {
    if (TweenRecord* s = Pool().Find(sequence)) Place(sequence, s->lastPlacement, tween, false);
}

void SequenceAppendInterval(TweenId sequence, float seconds) {
    TweenRecord* s = FindSequenceToBuild(sequence);
    if (!s) return;
    // The gap's beginning is remembered, not its end. With a length of 2 and an interval of 0.5,
    // the next append starts at 2.5 but a join straight after the interval starts at 2.
    s->lastPlacement = s->sequenceDuration;
    s->sequenceDuration += std::max(seconds, 0.0f);
}

void SequenceInsertCallback(TweenId sequence, float atTime, std::function<void()> fn) {
    PlaceCallback(sequence, atTime, std::move(fn));
}

void SequenceAppendCallback(TweenId sequence, std::function<void()> fn) {
    if (TweenRecord* s = Pool().Find(sequence)) PlaceCallback(sequence, s->sequenceDuration, std::move(fn));
}

}  // namespace detail

using detail::Pool;
using detail::TweenId;
using detail::TweenKind;
using detail::TweenRecord;

Tween Tweens::Move(Transform* transform, const glm::vec3& worldPosition, float duration) {
    TweenId id;
    if (TweenRecord* r = detail::TransformTween(TweenKind::Move, transform, duration, "move", id))
        r->to = worldPosition;
    return Tween(id);
}

Tween Tweens::LocalMove(Transform* transform, const glm::vec3& localPosition, float duration) {
    TweenId id;
    if (TweenRecord* r = detail::TransformTween(TweenKind::LocalMove, transform, duration, "local move", id))
        r->to = localPosition;
    return Tween(id);
}

Tween Tweens::LocalMoveAxis(Transform* transform, int axis, float value, float duration) {
    // Checked first because `axis` later indexes the three components of `to`.
    if (axis < 0 || axis > 2) {
        Log::Error(detail::kTag, "local move on axis " + std::to_string(axis) + " (not 0, 1 or 2): dropped");
        return {};
    }
    TweenId id;
    if (TweenRecord* r =
            detail::TransformTween(TweenKind::LocalMove, transform, duration, "local move", id)) {
        // Shares its kind with LocalMove, so `axis` is what marks the record as moving one
        // component; only that component of `to` is set.
        r->axis = axis;
        r->to[axis] = value;
    }
    return Tween(id);
}

// The angles become a rotation here, so the record does not keep the degrees that were asked for.
Tween Tweens::Rotate(Transform* transform, const glm::vec3& eulerDegrees, float duration) {
    TweenId id;
    if (TweenRecord* r = detail::TransformTween(TweenKind::Rotate, transform, duration, "rotate", id))
        r->toRotation = math::Euler(eulerDegrees);
    return Tween(id);
}

Tween Tweens::LocalRotate(Transform* transform, const glm::vec3& eulerDegrees, float duration) {
    TweenId id;
    if (TweenRecord* r =
            detail::TransformTween(TweenKind::LocalRotate, transform, duration, "local rotate", id))
        r->toRotation = math::Euler(eulerDegrees);
    return Tween(id);
}

Tween Tweens::Scale(Transform* transform, const glm::vec3& localScale, float duration) {
    TweenId id;
    if (TweenRecord* r = detail::TransformTween(TweenKind::Scale, transform, duration, "scale", id))
        r->to = localScale;
    return Tween(id);
}

namespace {

Tween Shake(TweenKind kind, Transform* transform, float duration, const glm::vec3& strength, int vibrato,
            float randomness, bool fadeOut) {
    TweenId id;
    if (TweenRecord* r = detail::TransformTween(kind, transform, duration, "shake", id)) {
        // Decided when the shake is created: zero strength keeps it still while its duration stays
        // the same, and switching the setting later does not alter this record.
        r->strength = Tweens::reducedMotion() ? glm::vec3(0.0f) : strength;
        // Zero or negative swing counts are raised to 1.
        r->vibrato = std::max(vibrato, 1);
        r->randomness = randomness;
        r->fadeOut = fadeOut;
    }
    return Tween(id);
}

}  // namespace

namespace {
// Kept outside the pool, so Reset() does not change the player's setting.
bool g_reducedMotion = false;
}  // namespace

void Tweens::SetReducedMotion(bool on) {
    g_reducedMotion = on;
}

bool Tweens::reducedMotion() {
    return g_reducedMotion;
}

Tween Tweens::ShakePosition(Transform* transform, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Shake(TweenKind::ShakePosition, transform, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(Transform* transform, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    return Shake(TweenKind::ShakeRotation, transform, duration, strength, vibrato, randomness, fadeOut);
}

// A single number travels in the x component of the record's vector fields. No start value is
// stored, which leaves it to come from `getter`.
Tween Tweens::To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                 float endValue, float duration) {
    TweenId id = detail::NewRecord(TweenKind::Float, target, duration);
    TweenRecord& r = Pool()[id.index];
    r.getFloat = std::move(getter);
    r.setFloat = std::move(setter);
    r.to.x = endValue;
    return Tween(id);
}

Tween Tweens::To(Object* target, std::function<glm::vec3()> getter,
                 std::function<void(const glm::vec3&)> setter, const glm::vec3& endValue, float duration) {
    TweenId id = detail::NewRecord(TweenKind::Vector, target, duration);
    TweenRecord& r = Pool()[id.index];
    r.getVector = std::move(getter);
    r.setVector = std::move(setter);
    r.to = endValue;
    return Tween(id);
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenId id = detail::NewRecord(TweenKind::Float, nullptr, duration);
    TweenRecord& r = Pool()[id.index];
    // There is no getter to ask, so `hasFrom` marks the start value as already given.
    r.hasFrom = true;
    r.from.x = from;
    r.to.x = to;
    r.setFloat = std::move(onUpdate);
    return Tween(id);
}

// Starts with zero length and grows as items are placed.
Sequence Tweens::CreateSequence() {
    return Sequence(detail::NewRecord(TweenKind::Sequence, nullptr, 0));
}

namespace {

// Ends every top-level record that `wanted` picks. Records started by callbacks meanwhile are left alone.
template <class Pick>
int KillWhere(Pick wanted, bool complete) {
    detail::BusyScope busy;
    auto& active = Pool().active();
    size_t count = active.size();
    int ended = 0;
    for (size_t i = 0; i < count && i < active.size(); ++i) {  // a callback may Reset()
        // Copied out of the list, because a callback that starts a tween may make the vector
        // reallocate.
        TweenId id = active[i];
        // Looked up afresh each time, since a callback run for an earlier entry may have ended
        // this one. Items are skipped here, so a sequence counts as one in the result.
        TweenRecord* r = detail::FindTopLevel(id);
        if (!r || !wanted(*r)) continue;
        detail::KillRecord(id.index, complete);
        ++ended;
    }
    return ended;
}

}  // namespace

// Null ends nothing, rather than ending the tweens that have no target.
int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const TweenRecord& r) { return detail::RecordMatches(r, target); }, complete);
}

int Tweens::KillAll(bool complete) {
    return KillWhere([](const TweenRecord&) { return true; }, complete);
}

bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    for (TweenId id : Pool().active())
        if (TweenRecord* r = detail::FindTopLevel(id); r && detail::RecordMatches(*r, target)) return true;
    return false;
}

void Tweens::Update(float gameDt, float realDt) {
    detail::BusyScope busy;
    auto& active = Pool().active();
    // Tweens started by callbacks during this update first move at the next one.
    size_t count = active.size();
    for (size_t i = 0; i < count && i < active.size(); ++i) {  // a callback may Reset()
        TweenId id = active[i];
        if (detail::FindTopLevel(id)) detail::AdvanceRecord(id.index, gameDt, realDt);
    }
    // Left until the loop is done, because the loop walks the list by index.
    Pool().Compact();
}

void Tweens::Reset() {
    Pool().Clear();
}

// A sequence of three tweens counts as one, and ids whose records have ended are not counted, so
// the result can be smaller than the list.
int Tweens::activeCount() {
    int count = 0;
    for (TweenId id : Pool().active())
        if (detail::FindTopLevel(id)) ++count;
    return count;
}

int Tweens::poolCapacity() {
    return static_cast<int>(Pool().capacity());
}

}  // namespace engine

/*
 * Simulates an emitter's puffs in a fixed-size pool whose live entries are packed at the front,
 * the first `alive_` of `puffs_`. Update and the catch-up after a rest both run Advance, which
 * ages and moves the puffs, then spawns what `rate` has made due. Rest pauses the update hook and
 * counts frames instead; GoOn replays them one step each, so the pool must be settled before it is
 * read again.
 */
#include "engine/render/DustPuffs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/time/Time.h"

namespace engine {

DustPuffs::DustPuffs() {
    // Spread the generators of emitters that are made in a row.
    static uint32_t next = 1;
    seed_ ^= next++ * 0x85EBCA6Bu;
}

void DustPuffs::SetCapacity(int capacity) {
    capacity_ = std::max(capacity, 1);
    alive_ = std::min(alive_, capacity_);
    puffs_.resize(static_cast<size_t>(capacity_));
}

void DustPuffs::Awake() {
    if (static_cast<int>(puffs_.size()) != capacity_) SetCapacity(capacity_);
}

float DustPuffs::Next01() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void DustPuffs::Emit(int count) {
    Make(count, true);
}

void DustPuffs::Make(int count, bool shown) {
    if (puffs_.empty()) Awake();  // emitted into before its Awake
    for (int i = 0; i < count; ++i)
        Spawn(shown);
}

void DustPuffs::Spawn(bool shown) {
    if (alive_ == static_cast<int>(puffs_.size())) {
        // Full: the oldest puff gives way.
        auto oldest = std::max_element(puffs_.begin(), puffs_.end(), [](const Puff& a, const Puff& b) {
            // Age counts as a share of life: 0.6 s of 1 s goes before 1 s of 2 s.
            return a.age / a.life < b.age / b.life;
        });
        *oldest = puffs_[static_cast<size_t>(--alive_)];
    }
    const float angle = Next01() * 2.0f * math::kPi;
    // The square root spreads puffs evenly over the disc's area; without it they would crowd the
    // centre.
    const float r = std::sqrt(Next01()) * spread;
    const glm::vec3 offset{std::cos(angle) * r, 0.0f, std::sin(angle) * r};
    const glm::vec3 drift{Next01() * 2.0f - 1.0f, Next01(), Next01() * 2.0f - 1.0f};
    Puff& p = puffs_[static_cast<size_t>(alive_++)];
    p.position = transform()->position() + offset;
    p.velocity = velocity + drift * speed;
    p.age = 0.0f;
    // Between 0.75 and 1.25 of `lifetime`; the floor keeps the divisions by `life` finite.
    p.life = std::max(lifetime * (0.75f + 0.5f * Next01()), 0.01f);
    p.shown = shown;
}

void DustPuffs::Update() {
    // A resting emitter pauses this hook (Rest): the frame does not call it.
    Advance(Time::deltaTime(), true);
}

void DustPuffs::Advance(float dt, bool shown) {
    const float damping = std::exp(-drag * dt);
    for (int i = 0; i < alive_;) {
        Puff& p = puffs_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live puff fills the gap, and `i` stays put so that it is advanced too.
            p = puffs_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity *= damping;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!playing_) {
        pending_ = 0.0f;
        return;
    }
    pending_ += rate * dt;
    const int due = static_cast<int>(pending_);
    // The fraction carries over: at 0.4 puffs a frame, the third frame reaches 1.2, spawns one and
    // keeps 0.2.
    pending_ -= static_cast<float>(due);
    Make(due, shown);
}

void DustPuffs::OnEnable() {
    Registry<DustPuffs>::Add(this, slot_);
    if (resting_) missingSince_ = Time::frameCount();
}

void DustPuffs::OnDisable() {
    Registry<DustPuffs>::Remove(slot_);
    // Disabled frames don't count: resting at frame 100, off at 130, on at 150 and going on at 160
    // replays 30 + 10 steps.
    if (resting_ && missingSince_ >= 0) missedFrames_ += Time::frameCount() - missingSince_;
    missingSince_ = -1;
}

void DustPuffs::Rest() {
    if (resting_) return;
    resting_ = true;
    PauseFrameHooks(kUpdateHook);
    missedFrames_ = 0;
    missingSince_ = isActiveAndEnabled() ? Time::frameCount() : -1;
}

void DustPuffs::GoOn() {
    if (!resting_) return;
    if (missingSince_ >= 0) missedFrames_ += Time::frameCount() - missingSince_;
    resting_ = false;
    ResumeFrameHooks(kUpdateHook);
    missingSince_ = -1;
    // The frames missed were taken as long as this one: in a run of fixed frames, exactly what they were.
    const float dt = Time::deltaTime();
    for (int64_t i = 0; i < missedFrames_; ++i)
        Advance(dt, false);
    missedFrames_ = 0;
}

float DustPuffs::SizeOf(const Puff& p) const {
    // Quick to grow, slow to finish: a puff bursts out and then lingers.
    const float t = math::Clamp01(p.age / p.life);
    return startSize + (endSize - startSize) * std::sqrt(t);
}

float DustPuffs::OpacityOf(const Puff& p) const {
    const float t = math::Clamp01(p.age / p.life);
    // Squared fade: halfway through its life a puff has a quarter of `opacity`.
    return opacity * (1.0f - t) * (1.0f - t);
}

}  // namespace engine

#pragma once
// DustPuffs: small puffs of dust kicked up at the object's position — in bursts (Emit) or as a steady trail
// while playing (a running animal). Each puff drifts, grows and fades. Puffs live in world space in a fixed
// pool, so steady play allocates nothing; all emitters are drawn together in one instanced call. While
// nobody can see it, an emitter rests: it does no work in the frame and draws nothing, and when it goes on it
// is as it would be had it run all along.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Registry.h"

namespace engine {

class DustPuffs : public Behaviour<DustPuffs> {
  public:
    struct Puff {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;   // seconds
        float life = 1.0f;  // seconds it lasts
        bool shown = true;  // false: made while the emitter rested, where nobody saw it; never drawn
    };

    DustPuffs();
    ~DustPuffs() override { Registry<DustPuffs>::Remove(slot_); }

    // Puffs alive at once; the oldest gives way when full. Setting it sizes the pool then, on a template
    // too, so that its copies come with their pools: an emitter that first wakes in a race allocates nothing.
    int capacity() const { return capacity_; }
    void SetCapacity(int capacity);
    float rate = 12.0f;                    // puffs per second while playing
    float lifetime = 0.8f;                 // seconds, each puff ±25 %
    float startSize = 0.25f;               // diameter in world units when born
    float endSize = 0.9f;                  // and when gone
    float spread = 0.25f;                  // radius around the object where puffs appear
    float speed = 0.8f;                    // random drift, units per second
    glm::vec3 velocity{0.0f, 0.6f, 0.0f};  // drift every puff shares (world units per second)
    float drag = 2.0f;                     // slows the drift, per second
    glm::vec3 color{0.86f, 0.78f, 0.64f};
    float opacity = 0.8f;

    // A burst of `count` puffs now.
    void Emit(int count);
    // Steady emission at `rate` until Stop; puffs already out finish their lives.
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int aliveCount() const { return alive_; }
    const Puff& puff(int i) const { return puffs_[static_cast<size_t>(i)]; }
    // Diameter and opacity of a puff at its age now.
    float SizeOf(const Puff& p) const;
    float OpacityOf(const Puff& p) const;
    // Removes every puff.
    void Clear() { alive_ = 0; }
    // Rest: nobody can see the emitter now. The frame does not call it and it draws nothing; it keeps its
    // place among the drawn emitters, so the others draw in the same order. GoOn (the frame the emitter can
    // be seen again, before its own Update) makes up for the frames it missed while active, each as long as
    // this one: its puffs age and end, the puffs it would have made are made (hidden: nobody saw them made)
    // and its generator draws as it would have, so what it shows from then on is what it would have shown.
    void Rest();
    void GoOn();
    bool resting() const { return resting_; }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    Registry<DustPuffs>::Slot& registrySlot() { return slot_; }

  private:
    // One frame of dt: puffs age, drift and end; a playing emitter makes the puffs its rate owes.
    void Advance(float dt, bool shown);
    // `count` puffs, shown or hidden.
    void Make(int count, bool shown);
    void Spawn(bool shown);
    float Next01();  // the puffs' own generator: looks must never shift the game's random draws

    int capacity_ = 48;
    std::vector<Puff> puffs_;  // the first alive_ are alive
    int alive_ = 0;
    bool playing_ = false;
    float pending_ = 0.0f;  // fractional puffs owed to the steady rate
    uint32_t seed_ = 0x9E3779B9u;
    bool resting_ = false;
    // While resting: the frames missed so far, and since which frame it has been missing more (active and
    // enabled; -1 while not).
    int64_t missedFrames_ = 0;
    int64_t missingSince_ = -1;
    Registry<DustPuffs>::Slot slot_;
};

}  // namespace engine

#pragma once
// Animator: the animation state procedural pose components read — named bools ("Run", "Run2"), one-shot
// triggers
// ("Throw"), a playback speed and a phase clock for leg swings. It draws nothing. Parameters live in a small
// flat list: once each name has been set, nothing allocates.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator : public Behaviour<Animator> {
  public:
    float speed = 1.0f;  // playback speed: 2 swings the legs twice as fast

    void SetBool(std::string_view name, bool value);
    // False for a name never set.
    bool GetBool(std::string_view name) const;
    // Raises a trigger; it stays raised until a pose component consumes it (or it is reset).
    void SetTrigger(std::string_view name);
    // True once per raise: reading it lowers it.
    bool ConsumeTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Seconds of animation played, advancing by deltaTime × speed each Update.
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }

    void Update() override;

  private:
    struct Parameter {
        std::string name;
        bool value = false;
    };
    Parameter* Find(std::vector<Parameter>& list, std::string_view name);
    const Parameter* Find(const std::vector<Parameter>& list, std::string_view name) const;
    void Set(std::vector<Parameter>& list, std::string_view name, bool value);

    std::vector<Parameter> bools_;
    std::vector<Parameter> triggers_;
    float time_ = 0.0f;
};

}  // namespace engine

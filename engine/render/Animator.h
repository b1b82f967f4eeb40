#pragma once
// Animator: the animation state procedural pose components read — named bools ("Run", "Run2"), one-shot
// triggers ("Throw"), a playback speed and a phase clock for leg swings. It draws nothing. Once each name has
// been set, nothing allocates.

#include <cstddef>
#include <cstdint>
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
    // A running animal's frame reads the clock and the bools, which come before the triggers.
    size_t frameReadSize() const override;

  private:
    // Named bools. The first few short names are kept in the animator itself (every name the game uses is
    // short), so that setting and reading one touches no memory beside the animator's own: a field of
    // thousands of animals sets and reads its bools every frame. The rest go to a list beside.
    class Parameters {
      public:
        bool* Find(std::string_view name);
        const bool* Find(std::string_view name) const;
        void Set(std::string_view name, bool value);

      private:
        static constexpr size_t kNearNames = 4;
        static constexpr size_t kShortName = 14;
        struct Near {
            char name[kShortName];
            uint8_t length;
            bool value;
        };
        struct Far {
            std::string name;
            bool value;
        };
        uint8_t nearCount_ = 0;  // before the names it counts: a read of the first few touches one line
        Near near_[kNearNames] = {};
        std::vector<Far> far_;
    };

    float time_ = 0.0f;
    Parameters bools_;
    Parameters triggers_;
};

}  // namespace engine

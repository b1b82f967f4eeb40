#pragma once
// RaceCountdown: the big "3", "2", "1", "GO!" in the middle of the race screen. It shows what the level
// manager's countdown stands at, popping each new number in; it hides when there is nothing to count.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Dustvane::Script {

class RaceCountdown : public engine::Behaviour<RaceCountdown> {
  public:
    static constexpr float kPopScale = 1.8f;      // a new number comes in this large...
    static constexpr float kPopDuration = 0.35f;  // ...and settles to its size in this many seconds

    engine::Ref<engine::ui::Text> text;  // the number; its object is shown only while counting

    // "3", "2", "1" for 3 to 1, "GO!" (in the player's language) for 0, empty for anything else.
    static std::string CountdownText(int shown);

    void Start() override;
    void Update() override;

  private:
    void Show(int shown);

    int shown_ = -1;
};

}  // namespace Dustvane::Script

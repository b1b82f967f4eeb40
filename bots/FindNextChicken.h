#pragma once
// FindNextChicken: while the bot rides, decide to leave its animal — the animal turns wild within 1 s, or a
// roll (at most one a second, findChickenPercent in 100) succeeds — then turn the animal toward a point 10
// units beyond a free animal ahead (BotController::SelectAnimal) and leap when the turn completes; a turn
// that would carry the leap (1.5 jumpDistance long) off the side of the track is narrowed to end on it.
// Locked from the start of the turn until it completes, or until no target is found.

#include <glm/glm.hpp>

#include "bots/BotState.h"
#include "util/Alarm.h"

// It does more than its name says: it decides to leave the ridden animal, turns it toward the next one and
// leaps.
class FindNextChicken : public BotState {
  public:
    static constexpr float kFirstRoll = 1.0f;  // game seconds from the bot's creation to its first roll
    static constexpr glm::vec3 kWorldForward{0, 0, 1};

    // Starts the roll alarm with 1 s: a bot's first roll can come on the first think tick of its race.
    explicit FindNextChicken(Sources::Bot::BotController* botController);

    void Start() override;
    bool Check() override;

    const Alarm& alarm() const { return _alarm; }
    // The yaw in degrees (positive toward +x, from world +z) of the horizontal direction from `from` to `to`.
    static float YawTo(const glm::vec3& from, const glm::vec3& to);
    // `yaw` turned back toward +z just enough that a leap of `reach` from x `fromX` ends between `minX` and
    // `maxX`; unchanged when it already does.
    static float KeepLeapOnTrack(float yaw, float fromX, float reach, float minX, float maxX);

  private:
    Alarm _alarm;
};

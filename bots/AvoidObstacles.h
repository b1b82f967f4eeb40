#pragma once
// AvoidObstacles: while the bot rides, swerve away from an obstacle that its animal's probes see within the
// settings' avoidDetectDistance (tags: botDetectTags): 30° when a side's probe sees it, 80° when the middle
// one does, away from the obstacle's centre; in a style that leaps over obstacles, a leap toward an animal
// ahead instead, when there is one. Locked until the swerve (or the leap's turn) completes. An obstacle still
// in view after a swerve gets another: the bot keeps clear of what it has seen instead of riding on into it.

#include "animals/RayDirection.h"
#include "bots/BotState.h"
#include "engine/core/Ref.h"

class AvoidObstacles : public BotState {
  public:
    using BotState::BotState;

    // Nearer than this (units along the track), an obstacle is swerved from, never leapt over: the leap
    // would still be low when it got there.
    static constexpr float kLeapOverFrom = 8.0f;

    void Start() override;
    void Refresh() override;
    bool Check() override;

    // The probe that saw the obstacle at the latest Check; none when that Check saw nothing.
    Vexhollow::RayDirection* direction() const { return _direction.Get(); }
    // The yaw of a swerve from an obstacle seen by `probe`: right −30, left +30, middle +80 or −80 (a random
    // integer in [0, 2): 0 gives +80).
    static float SwerveYaw(Vexhollow::IDirection probe);
    // The yaw of a swerve of `size` degrees away from an obstacle's centre: toward +x when the obstacle lies
    // toward −x of the rider; dead ahead, toward the middle of the track (x 0).
    static float SwerveAwayFrom(float obstacleX, float riderX, float size);

  private:
    engine::Ref<Vexhollow::RayDirection> _direction;
    engine::Ref<engine::GameObject> _obstacle;  // what the probes saw at the latest Check
};

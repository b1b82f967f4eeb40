#pragma once
// AvoidObstacles: while the bot rides, swerve away from an obstacle that its animal's probes see within the
// settings' avoidDetectDistance (tags: botDetectTags): 30° away from one seen on a side, 80° to a random side
// from one straight ahead; in a style that leaps over obstacles, a leap toward an animal ahead instead, when
// there is one. Locked until the swerve (or the leap's turn) completes.

#include "animals/RayDirection.h"
#include "bots/BotState.h"
#include "engine/core/Ref.h"

class AvoidObstacles : public BotState {
  public:
    using BotState::BotState;

    void Start() override;
    bool Check() override;

    // The probe that saw the obstacle at the latest Check; none when that Check saw nothing.
    Vexhollow::RayDirection* direction() const { return _direction.Get(); }
    // The yaw of a swerve from an obstacle seen by `probe`: right −30, left +30, middle +80 or −80 (a random
    // integer in [0, 2): 0 gives +80).
    static float SwerveYaw(Vexhollow::IDirection probe);

  private:
    engine::Ref<Vexhollow::RayDirection> _direction;
};

#pragma once
// AwakeStretch: the stretch of track where the animal field must be awake during a race. It reaches from a
// little behind the rearmost living rider (and the camera) to well past the leading one, and on to where the
// fog hides everything ahead of the camera. Animals outside it sleep (MountAnimalController::SetAsleep): no
// rider can reach them before they wake and nobody sees them stand, and the field costs only what lies near
// the riders.

#include <limits>

namespace engine {
class Camera;
}

namespace Dustvane::Script {

class LevelManager;

struct AwakeStretch {
    // Behind a rider: the animals that can still run under a rider hanging at the end of a leap before it
    // falls (4 s at the base speed) must be awake.
    static constexpr float kBehindRider = 45.0f;
    // Ahead of a rider: its longest leap (1.5 times the jump distance) and the bots' choice of a target.
    static constexpr float kAheadRiderLeaps = 2.5f;  // in jump distances
    // Behind the camera: it looks down the track, so it shows nothing lower than itself behind its own place.
    static constexpr float kBehindCamera = 10.0f;
    // Past the fog's end, what only shows (legs, dust) is kept up this much further: the camera closes in on
    // a dust puff during its life (under a second, at up to a leaping rider's speed) and moves on during a
    // long frame before it draws.
    static constexpr float kSightAhead = 30.0f;

    float fromZ = std::numeric_limits<float>::max();
    float toZ = std::numeric_limits<float>::lowest();

    bool Contains(float z) const { return z >= fromZ && z <= toZ; }
    // Some of [a, b] (a <= b) lies inside.
    bool Overlaps(float a, float b) const { return b >= fromZ && a <= toZ; }
    bool empty() const { return fromZ > toZ; }

    // Widens the stretch around a living rider at z, for leaps of `jumpDistance`.
    void AddRider(float z, float jumpDistance);
    // Widens it over what a camera at z sees ahead, up to `visibleAhead`.
    void AddCamera(float z, float visibleAhead);

    // The stretch around the current race's living, unfinished riders and the main camera.
    static AwakeStretch OfRace(const LevelManager& levels, const engine::Camera* camera, float jumpDistance);
    // What the camera can show of the field: from kBehindCamera behind it to kSightAhead past where the fog
    // hides everything. Without a camera nobody has decided what is seen: the whole track.
    static AwakeStretch InSightOf(const engine::Camera* camera);
    static AwakeStretch WholeTrack();
};

}  // namespace Dustvane::Script

/*
 * Builds ranges of z by widening. A new stretch starts inside out, with fromZ at the largest float
 * and toZ at the lowest, so the first rider or camera added sets both ends and later ones can only
 * move them apart. OfRace combines riders and camera, while InSightOf uses the camera alone.
 */
#include "game/AwakeStretch.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

void AwakeStretch::AddRider(float z, float jumpDistance) {
    fromZ = std::min(fromZ, z - kBehindRider);
    // With a jump distance of 30 this reaches 75 units ahead. A negative distance counts as 0, so
    // the far end never falls behind the rider.
    toZ = std::max(toZ, z + kAheadRiderLeaps * std::max(jumpDistance, 0.0f));
}

void AwakeStretch::AddCamera(float z, float visibleAhead) {
    fromZ = std::min(fromZ, z - kBehindCamera);
    toZ = std::max(toZ, z + std::max(visibleAhead, 0.0f));
}

namespace {
// How far ahead the camera shows anything: to the fog's end, or without fog to its far plane.
float VisibleAhead(const engine::Camera& camera) {
    return camera.settings.fog ? camera.settings.fogEnd : camera.farClip;
}
}  // namespace

AwakeStretch AwakeStretch::OfRace(const LevelManager& levels, const engine::Camera* camera,
                                  float jumpDistance) {
    AwakeStretch stretch;
    for (const auto& ref : levels.playerMovements) {
        const PlayerMovement* rider = ref.Get();
        // If every rider is skipped and there is no camera, the stretch stays empty and contains
        // nothing.
        if (!rider || !rider->Alive() || rider->Finished()) continue;
        stretch.AddRider(rider->transform()->position().z, jumpDistance);
    }
    if (camera) stretch.AddCamera(camera->transform()->position().z, VisibleAhead(*camera));
    return stretch;
}

AwakeStretch AwakeStretch::InSightOf(const engine::Camera* camera) {
    if (!camera) return WholeTrack();
    AwakeStretch sight;
    sight.AddCamera(camera->transform()->position().z, VisibleAhead(*camera) + kSightAhead);
    return sight;
}

AwakeStretch AwakeStretch::WholeTrack() {
    AwakeStretch all;
    all.fromZ = std::numeric_limits<float>::lowest();
    all.toZ = std::numeric_limits<float>::max();
    return all;
}

}  // namespace Dustvane::Script

#pragma once
// AnimalRaycaster: an animal's forward-looking obstacle probes. Its children carry RayDirection markers, one
// per probe. While it is switched on and a race runs, a riderless animal swerves away from what its probes
// see; bots ask it, with their own distance and tags, whether and where an obstacle lies ahead.

#include <string>
#include <vector>

#include "animals/RayDirection.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Dustvane::Script {
class MountAnimalController;
}

namespace Vexhollow {

class AnimalRaycaster : public engine::Behaviour<AnimalRaycaster> {
  public:
    static constexpr float kSideTurn = 30.0f;    // degrees away from an obstacle seen on one side
    static constexpr float kMiddleTurn = 80.0f;  // degrees to a random side from one straight ahead

    std::vector<engine::Ref<RayDirection>> directions;  // the probes, in hierarchy order (filled at Start)
    std::vector<std::string> targets;  // the tags that count as obstacles for the animal's own swerving
    float directionDistance = 0;       // probe length for the animal's own swerving (from the settings)
    bool isActive = false;             // the animal's own swerving is on (the animal has no rider)

    // The first probe, in hierarchy order, whose nearest hit within `distance` carries one of `tags` (the
    // own `targets` when null) and is not the animal itself. Out: the object hit and that probe.
    bool Raycaster(engine::GameObject*& result, RayDirection*& resultDirection, float distance,
                   const std::vector<std::string>* tags = nullptr) const;

    // The yaw, in degrees, that steers away from an obstacle seen by a probe on `side`.
    static float TurnAwayFrom(IDirection side);

    void Start() override;
    void Update() override;

  private:
    // Each probe's transform, found at Start: the probes are looked through every frame by thousands of
    // animals, and the way from a probe to its transform leads through two objects no cache holds.
    struct ProbeTransform {
        const RayDirection* probe;
        engine::Transform* transform;
    };
    engine::Transform* TransformOf(size_t index, const RayDirection* probe) const;

    engine::Ref<Dustvane::Script::MountAnimalController> _mountAnimalController;
    std::vector<ProbeTransform> _probeTransforms;
};

}  // namespace Vexhollow

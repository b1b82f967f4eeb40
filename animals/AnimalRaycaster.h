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
    // The prober's frame reads its probes' list, their lives and the poses kept of them.
    void PrefetchFrameReads(int step) const override;

  private:
    // Each probe's pose in the prober's space, taken from the probe and kept while the prober hears of no
    // change of its children: thousands of animals look through their probes every frame, and the prober's
    // own world pose is all a ray needs then, where the probe's would cost two more objects no cache holds.
    struct ProbePose {
        const RayDirection* probe;  // the probe the pose was taken from; null: look at the probe itself
        engine::Transform::LocalPose local;
    };
    // What the prober keeps of its probes. A copy (Instantiate) keeps nothing: its own Start takes its own.
    struct ProbeCache {
        ProbeCache() = default;
        ProbeCache(const ProbeCache& /*other*/) {}
        ProbeCache& operator=(const ProbeCache&) = delete;
        std::vector<ProbePose> poses;  // by index in `directions`
        uint32_t takenAt = 0;          // the prober's childChanges() when `poses` was taken
    };
    // The ray of the probe at `index` of `directions`, which is `probe`.
    void RayOf(size_t index, const RayDirection* probe, glm::vec3& origin, glm::vec3& direction) const;
    void KeepProbePoses() const;

    engine::Ref<Dustvane::Script::MountAnimalController> _mountAnimalController;
    mutable ProbeCache _probes;
};

}  // namespace Vexhollow

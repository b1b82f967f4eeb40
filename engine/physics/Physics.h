#pragma once
// Physics: the scene queries of the current PhysicsWorld (rays, sphere casts, overlaps) and its layer matrix,
// as game code calls them. Each query first pushes moved transforms to Bullet, so it sees this frame's poses.
// Layer masks have bit L set for layer L. Triggers are skipped unless the query asks for them.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;
class Transform;

// What a query hit. The pointers are valid now; keep a Ref to hold on to them.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // from the origin along the direction, world units
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
};

enum class QueryTriggers : uint8_t { Ignore, Collide };

class Physics {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = ~0u;
    // Every layer but the ignore-casts layer.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider on `direction` (need not be unit length) within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // A ball of `radius` swept from `origin`: the first collider it touches. hit.distance is how far the
    // ball's centre travelled.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::Ignore);
    // Fills `results` (cleared first) with every collider overlapping the ball; returns how many.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void SyncTransforms();
};

}  // namespace engine

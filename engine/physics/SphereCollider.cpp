/*
 * Builds a Bullet sphere from the radius and the largest absolute scale: 0.5 at scale (1, -3, 2)
 * gives 1.5, and a negative radius gives 0.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(std::max(0.0f, radius_) * std::max({s.x, s.y, s.z}));
}

}  // namespace engine

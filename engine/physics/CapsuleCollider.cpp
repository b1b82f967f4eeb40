#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    RebuildShape();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    return MakeUprightCapsule(radius_, height_, scale);
}

std::unique_ptr<btCollisionShape> MakeUprightCapsule(float radius, float height, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    float r = std::max(0.0f, radius) * std::max(s.x, s.z);
    float h = std::max(0.0f, height) * s.y;
    // Bullet's capsule height is the cylinder between the caps; a capsule shorter than its width is a ball.
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

}  // namespace engine

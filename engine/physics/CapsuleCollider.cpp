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

bool CapsuleCollider::ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    ResizeUprightCapsule(shape, radius_, height_, scale);
    return true;
}

namespace {

// Bullet's capsule sized again in place: the fields its constructor sets from the radius and the height.
class UprightCapsule final : public btCapsuleShape {
  public:
    UprightCapsule(btScalar radius, btScalar cylinderHeight) : btCapsuleShape(radius, cylinderHeight) {}
    void Resize(btScalar radius, btScalar cylinderHeight) {
        m_collisionMargin = radius;
        m_implicitShapeDimensions.setValue(radius, 0.5f * cylinderHeight, radius);
    }
};

struct CapsuleSize {
    float radius;
    float cylinderHeight;  // Bullet's capsule height: the cylinder between the caps
};

CapsuleSize SizeOf(float radius, float height, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    float r = std::max(0.0f, radius) * std::max(s.x, s.z);
    float h = std::max(0.0f, height) * s.y;
    // A capsule shorter than its width is a ball.
    return {r, std::max(0.0f, h - 2.0f * r)};
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeUprightCapsule(float radius, float height, const glm::vec3& scale) {
    CapsuleSize size = SizeOf(radius, height, scale);
    return std::make_unique<UprightCapsule>(size.radius, size.cylinderHeight);
}

void ResizeUprightCapsule(btCollisionShape& capsule, float radius, float height, const glm::vec3& scale) {
    CapsuleSize size = SizeOf(radius, height, scale);
    static_cast<UprightCapsule&>(capsule).Resize(size.radius, size.cylinderHeight);
}

}  // namespace engine

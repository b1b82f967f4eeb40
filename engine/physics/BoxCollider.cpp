#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    RebuildShape();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet's default margin rounds small boxes; keep the corners where the designer put them.
    box->setMargin(std::min(0.01f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return box;
}

}  // namespace engine

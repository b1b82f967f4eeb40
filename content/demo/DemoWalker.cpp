/*
 * Each update moves the character toward a point running round the circle, adds a downward fall to
 * the step, and faces the object along the circle's tangent.
 */
#include "content/demo/DemoWalker.h"

#include <cmath>

#include "engine/physics/CharacterMover.h"
#include "engine/time/Time.h"

namespace content::demo {

void DemoWalker::Update() {
    auto* mover = GetComponent<engine::CharacterMover>();
    if (!mover) return;
    float dt = engine::Time::deltaTime();
    // Speed over radius gives radians per second: 4 / 6 is about 0.67, so a lap takes about 9.4
    // seconds. The radius must not be zero.
    angle_ += speed / radius * dt;
    glm::vec3 target = center + glm::vec3(std::sin(angle_) * radius, 0.0f, std::cos(angle_) * radius);
    glm::vec3 here = transform()->position();
    glm::vec3 step = target - here;
    step.y = 0.0f;
    // Gravity keeps pressing down while grounded, so the grounded flag stays steady.
    fallSpeed_ = mover->isGrounded() ? 1.0f : fallSpeed_ + 9.81f * dt;
    step.y = -fallSpeed_ * dt;
    mover->Move(step);
    glm::vec3 heading(std::cos(angle_), 0.0f, -std::sin(angle_));
    transform()->SetForward(heading);
}

}  // namespace content::demo

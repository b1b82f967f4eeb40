#include "content/AnimalLegPose.h"

#include <cmath>

namespace content {

void AnimalLegPose::Update() {
    engine::Animator* a = animator.Get();
    if (!a) return;
    bool ridden = a->GetBool("Run2");
    bool running = ridden || a->GetBool("Run");
    float phase = a->time() * (ridden ? riddenStride : runStride);
    float angle = running ? std::sin(phase) * swing : 0.0f;
    if (leftLeg) leftLeg->SetLocalEulerAngles({angle, 0, 0});
    if (rightLeg) rightLeg->SetLocalEulerAngles({-angle, 0, 0});
    // A free animal's body stays put: left alone, what hangs below it keeps its world values.
    glm::vec3 bodyAt{0, ridden ? std::abs(std::sin(phase)) * bob : 0.0f, 0};
    if (body && body->localPosition() != bodyAt) body->SetLocalPosition(bodyAt);
}

}  // namespace content

#pragma once
// AnimalLegPose: the bird's running pose, read from its animation controller. Legs swing while "Run" or
// "Run2" is on, faster when ridden ("Run2"), and the body bobs with each stride when ridden.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"

namespace content {

class AnimalLegPose : public engine::Behaviour<AnimalLegPose> {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> leftLeg;
    engine::Ref<engine::Transform> rightLeg;
    engine::Ref<engine::Transform> body;  // bobs when ridden
    float runStride = 9.0f;               // radians per animation second, free
    float riddenStride = 14.0f;           // and ridden
    float swing = 40.0f;                  // degrees either way
    float bob = 0.08f;                    // local units

    void Update() override;
};

}  // namespace content

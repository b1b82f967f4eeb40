#pragma once
// SetPhysicsLayersMatrix: when created, makes objects on layer 2 pass through each other. No other pair of
// layers changes.

#include "engine/core/GameObject.h"

class SetPhysicsLayersMatrix : public engine::Behaviour<SetPhysicsLayersMatrix> {
  public:
    static constexpr int kLayer = 2;
    void Awake() override;
};

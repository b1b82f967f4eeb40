#pragma once
// DemoTriggerLamp: a trigger pad that glows while something stands inside it, for the physics demo scene.

#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace content::demo {

class DemoTriggerLamp : public engine::Behaviour<DemoTriggerLamp> {
  public:
    engine::Ref<engine::GameObject> lamp;  // the object whose renderer glows
    engine::MaterialPtr idle;
    engine::MaterialPtr lit;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    int inside() const { return inside_; }

  private:
    void Show();
    int inside_ = 0;
};

}  // namespace content::demo

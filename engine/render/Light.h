#pragma once
// Light: the sun. It shines down its transform's +z; one shadow map follows the camera's view.

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Registry.h"

namespace engine {

class Light : public Behaviour<Light> {
  public:
    ~Light() override { Registry<Light>::Remove(slot_); }

    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 0.8f;
    // Light from the sky on faces turned up, and bounced from the ground on faces turned down.
    glm::vec3 ambientSky{0.40f, 0.44f, 0.54f};
    glm::vec3 ambientGround{0.30f, 0.27f, 0.22f};
    bool shadows = true;
    float shadowStrength = 0.65f;  // 0 no darkening, 1 the sun fully blocked
    float shadowDistance = 60.0f;  // how far from the camera shadows are drawn, world units

    // The first enabled light, or null.
    static Light* main();
    // The way the light travels (unit length).
    glm::vec3 direction() const;

    void OnEnable() override { Registry<Light>::Add(this, slot_); }
    void OnDisable() override { Registry<Light>::Remove(slot_); }
    Registry<Light>::Slot& registrySlot() { return slot_; }

  private:
    Registry<Light>::Slot slot_;
};

}  // namespace engine

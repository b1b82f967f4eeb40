#pragma once
// Camera: the view the Renderer draws, looking down its transform's +z with +y up.

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera : public Behaviour<Camera> {
  public:
    ~Camera() override { Registry<Camera>::Remove(slot_); }

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400.0f;
    // The main camera wins over others; without one the first enabled camera draws.
    bool isMain = false;
    RenderSettings settings;

    // The camera that draws: the enabled main one, else any enabled one, else null.
    static Camera* main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point in viewport coordinates: x, y in [0, 1] from the bottom left, z the depth along the view
    // (negative behind the camera).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;

    void OnEnable() override { Registry<Camera>::Add(this, slot_); }
    void OnDisable() override { Registry<Camera>::Remove(slot_); }
    Registry<Camera>::Slot& registrySlot() { return slot_; }

  private:
    Registry<Camera>::Slot slot_;
};

}  // namespace engine

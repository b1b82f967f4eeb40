#pragma once
// The rideable bird, registered in the resource store as "Animals/Chicken": a plump low-poly bird with its
// character mover, steering, obstacle probes (right, left, middle), seat, body renderer at
// "Mesh/idle/Geometry/geo/pCube1", running legs, a dust trail and its animation controller.

#include <glm/vec3.hpp>

namespace content {

constexpr const char* kAnimalTemplate = "Animals/Chicken";
// Animals and riders sit on layer 2: they pass through each other and rays and placement probes skip them.
constexpr int kActorLayer = 2;

// The bird's plumage: every level's ground and obstacles keep clear of it, so the birds stand out.
constexpr glm::vec3 kBirdPlumage{0.98f, 0.95f, 0.86f};

void RegisterAnimalTemplates();

}  // namespace content

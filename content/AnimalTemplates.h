#pragma once
// The rideable bird, registered in the resource store as "Animals/Chicken": a plump low-poly bird with its
// character mover, steering, obstacle probes (right, left, middle), seat, body renderer at
// "Mesh/idle/Geometry/geo/pCube1", running legs, a dust trail and its animation controller.

#include "engine/render/Material.h"

namespace content {

constexpr const char* kAnimalTemplate = "Animals/Chicken";
// Animals and riders sit on layer 2: they pass through each other and rays and placement probes skip them.
constexpr int kActorLayer = 2;

void RegisterAnimalTemplates();
// The warm glow of the animal a flying rider targets (the settings' animalCatch).
engine::MaterialPtr AnimalCatchMaterial();

}  // namespace content

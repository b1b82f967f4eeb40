#pragma once
// MeshShapes: the primitive shapes, low-poly and flat-shaded, centred on the origin with +y up, in one
// colour. ModelBuilder composes them into props and creatures.

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine::MeshShapes {

// A box of `size` (full lengths along x, y, z).
MeshPtr Box(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& color = glm::vec3(1.0f));
// A sphere of `segments` around the y axis and `rings` from pole to pole.
MeshPtr Sphere(float radius = 0.5f, int segments = 10, int rings = 6,
               const glm::vec3& color = glm::vec3(1.0f));
// A capsule along y: `height` is the full length, hemispheres included (at least 2 × radius).
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 10, int capRings = 3,
                const glm::vec3& color = glm::vec3(1.0f));
// A cylinder along y from −height/2 to +height/2, capped at both ends.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 10,
                 const glm::vec3& color = glm::vec3(1.0f));
// A cone along y: base disc at −height/2, tip at +height/2.
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 10,
             const glm::vec3& color = glm::vec3(1.0f));
// A plane in x-z facing +y (ground, markers).
MeshPtr Plane(float width = 1.0f, float depth = 1.0f, const glm::vec3& color = glm::vec3(1.0f));
// A quad in x-y facing −z, towards a camera that looks down +z.
MeshPtr Quad(float width = 1.0f, float height = 1.0f, const glm::vec3& color = glm::vec3(1.0f));

}  // namespace engine::MeshShapes

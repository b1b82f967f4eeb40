#pragma once
// Closed-form answers for the shapes the track is made of (inside engine/physics only), where Bullet would
// run its iterative convex cast or GJK: a ray against a box (a slab test in the box's own frame), a capsule
// or a ball; whether a shape swept along a line can come near a box or a capsule at all; whether two boxes,
// capsules or balls sink into each other. Each says Unknown for a shape it does not handle, and the caller
// asks Bullet then.
//
// Rays answer as Bullet's ray test does: a ray that starts inside a shape or only runs along its surface
// hits nothing, the normal is the face's (or the surface's at the hit point), the fraction is along from-to.
// The point is the surface's own; Bullet's cast stops once it is near the surface, so its point lies short by
// up to about a hundredth of a unit (centimetres on a long ray past a long box's corner), and a ray that
// passes that close counts as a hit there. Sweeps keep Bullet's answer: only a sweep that cannot come within
// Bullet's contact distance is told apart here. Overlaps are tested on the shapes as Bullet's contact
// algorithms take them: two boxes sharp, a box against a capsule rounded by its collision margin.

#include <cstdint>

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btConvexShape;

namespace engine::exact {

enum class Answer : uint8_t { Miss, Hit, Unknown };

struct RayHit {
    float fraction = 1.0f;      // along from-to
    btVector3 normal{0, 0, 0};  // world space, unit length
};

// The ray from `from` to `to` against `object`'s shape in its pose.
Answer Ray(const btCollisionObject& object, const btVector3& from, const btVector3& to, RayHit& hit);

// False when `shape` (a ball, or a capsule standing upright) moved without turning from `from` to `to` stays
// farther than Bullet's contact distance from `object` all the way, so Bullet's sweep would report nothing;
// true when it may touch, or for shapes it does not know.
bool SweepMayTouch(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                   const btCollisionObject& object);

// Hit when the two shapes sink into each other, Miss when they do not.
Answer Overlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine::exact

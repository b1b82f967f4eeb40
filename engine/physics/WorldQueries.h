#pragma once
// The queries of a PhysicsWorld over both places its colliders live (inside engine/physics only): the
// scenery grid (ground, obstacles, triggers, bodies: what is in Bullet's broadphase) and the grid of
// character movers. Each finds the colliders under the query's box in both and runs Bullet's own narrow test
// on each, into the same callback, so the closest hit wins wherever it lies. The movers' grid is skipped when
// the query's layer mask holds no mover's layer: then no ray or sweep looks at a single mover.
//
// Boxes, capsules and balls are answered in closed form where that gives Bullet's own answer
// (ExactQueries.h): a ray's hit outright; a sweep or contact test goes to Bullet only when the shapes can
// meet, and Bullet's answer is the one returned.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ExactQueries.h"
#include "engine/physics/MoverGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/SceneryGrid.h"

namespace engine::queries {

inline bool WantsMovers(PhysicsWorld& physics, const QueryFilter& filter) {
    return (physics.movers().layers() & filter.layerMask) != 0;
}

// `query` is a RayQuery (or any ray callback with a QueryFilter `filter`).
template <class Query>
void Ray(PhysicsWorld& physics, const btVector3& from, const btVector3& to, Query& query) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    auto test = [&](btCollisionObject* o) {
        exact::RayHit hit;
        switch (exact::Ray(*o, from, to, hit)) {
            case exact::Answer::Hit:
                if (hit.fraction < query.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult result(o, nullptr, hit.normal, hit.fraction);
                    query.addSingleResult(result, true);
                }
                break;
            case exact::Answer::Miss:
                break;
            case exact::Answer::Unknown:
                btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(),
                                                query);
                break;
        }
    };
    physics.scenery().Query(
        lo, hi, [&](btCollisionObject* o, const btVector3& boxLo, const btVector3& boxHi) {
            btScalar along = 1;
            btVector3 normal;
            // The box first: its bounds are at hand, the collider's layer is another object away.
            if (btRayAabb(from, to, boxLo, boxHi, along, normal) && query.filter.Accepts(o)) test(o);
        });
    if (!WantsMovers(physics, query.filter)) return;
    physics.movers().Query(lo, hi, [&](btCollisionObject* o, const btVector3& boxLo, const btVector3& boxHi) {
        btScalar along = 1;
        btVector3 normal;
        if (btRayAabb(from, to, boxLo, boxHi, along, normal) && query.filter.Accepts(o)) test(o);
    });
}

// `query` is a SweepQuery: `shape` moved from `from` to `to` without turning.
template <class Query>
void Sweep(PhysicsWorld& physics, const btConvexShape* shape, const btVector3& from, const btVector3& to,
           Query& query) {
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btVector3 lo, hi, lo2, hi2, shapeLo, shapeHi;
    shape->getAabb(a, lo, hi);
    shape->getAabb(b, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    shape->getAabb(btTransform::getIdentity(), shapeLo, shapeHi);
    physics.scenery().Query(
        lo, hi, [&](btCollisionObject* o, const btVector3& boxLo, const btVector3& boxHi) {
            // The shape's centre meets the collider's box grown by the shape's own.
            btScalar along = 1;
            btVector3 normal;
            if (btRayAabb(from, to, boxLo - shapeHi, boxHi - shapeLo, along, normal) &&
                query.filter.Accepts(o) && exact::SweepMayTouch(*shape, from, to, *o))
                btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(),
                                                    o->getWorldTransform(), query, 0.0f);
        });
    if (!WantsMovers(physics, query.filter)) return;
    physics.movers().Query(lo, hi, [&](btCollisionObject* o) {
        if (query.filter.Accepts(o) && exact::SweepMayTouch(*shape, from, to, *o))
            btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(),
                                                o->getWorldTransform(), query, 0.0f);
    });
}

// `query` is a contact callback with a QueryFilter `filter` whose `self` is `probe`.
template <class Query>
void Contact(PhysicsWorld& physics, btCollisionObject* probe, Query& query) {
    btDiscreteDynamicsWorld& world = physics.bullet();
    btVector3 lo, hi;
    probe->getCollisionShape()->getAabb(probe->getWorldTransform(), lo, hi);
    // Only shapes that sink into the probe count: the others need no contact test.
    auto test = [&](btCollisionObject* o) {
        if (o != probe && query.filter.Accepts(o) && exact::Overlap(*probe, *o) != exact::Answer::Miss)
            world.contactPairTest(probe, o, query);
    };
    physics.scenery().Query(lo, hi,
                            [&](btCollisionObject* o, const btVector3&, const btVector3&) { test(o); });
    if (!WantsMovers(physics, query.filter)) return;
    physics.movers().Query(lo, hi, test);
}

}  // namespace engine::queries

#pragma once
// The queries of a PhysicsWorld over both places its colliders live (inside engine/physics only): Bullet's
// broadphase (ground, obstacles, triggers, bodies) and the grid of character movers. Each runs Bullet's own
// test on the broadphase, then the same narrow test on the grid's movers under the query's box, into the same
// callback, so the closest hit wins wherever it lies. The grid is skipped when the query's layer mask holds
// no mover's layer: then no ray or sweep looks at a single mover.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/MoverGrid.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"

namespace engine::queries {

inline bool WantsMovers(PhysicsWorld& physics, const QueryFilter& filter) {
    return (physics.movers().layers() & filter.layerMask) != 0;
}

// `query` is a RayQuery (or any ray callback with a QueryFilter `filter`).
template <class Query>
void Ray(PhysicsWorld& physics, const btVector3& from, const btVector3& to, Query& query) {
    physics.bullet().rayTest(from, to, query);
    if (!WantsMovers(physics, query.filter)) return;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    physics.movers().Query(lo, hi, [&](btCollisionObject* o) {
        if (query.filter.Accepts(o))
            btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(), query);
    });
}

// `query` is a SweepQuery: `shape` moved from `from` to `to` without turning.
template <class Query>
void Sweep(PhysicsWorld& physics, const btConvexShape* shape, const btVector3& from, const btVector3& to,
           Query& query) {
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    physics.bullet().convexSweepTest(shape, a, b, query, 0.0f);
    if (!WantsMovers(physics, query.filter)) return;
    btVector3 lo, hi, lo2, hi2;
    shape->getAabb(a, lo, hi);
    shape->getAabb(b, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    physics.movers().Query(lo, hi, [&](btCollisionObject* o) {
        if (query.filter.Accepts(o))
            btCollisionWorld::objectQuerySingle(shape, a, b, o, o->getCollisionShape(),
                                                o->getWorldTransform(), query, 0.0f);
    });
}

// `query` is a contact callback with a QueryFilter `filter` whose `self` is `probe`.
template <class Query>
void Contact(PhysicsWorld& physics, btCollisionObject* probe, Query& query) {
    btDiscreteDynamicsWorld& world = physics.bullet();
    // A probe that is not in the broadphase (a mover, a query's own shape) is tested against it by its box.
    world.contactTest(probe, query);
    if (!WantsMovers(physics, query.filter)) return;
    btVector3 lo, hi;
    probe->getCollisionShape()->getAabb(probe->getWorldTransform(), lo, hi);
    physics.movers().Query(lo, hi, [&](btCollisionObject* o) {
        if (o != probe && query.filter.Accepts(o)) world.contactPairTest(probe, o, query);
    });
}

}  // namespace engine::queries

#pragma once
// The Bullet callbacks behind Physics queries and CharacterMover sweeps (inside engine/physics only). They
// decide for themselves which colliders count: layer mask, triggers on request, never the caller's own body.

#include <cstdint>

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

struct QueryFilter {
    uint32_t layerMask = ~0u;
    bool hitTriggers = false;
    const btCollisionObject* self = nullptr;

    bool Accepts(const btCollisionObject* o) const {
        if (o == self) return false;
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (!c || !c->detectsCollisions()) return false;
        if (!hitTriggers && !o->hasContactResponse()) return false;
        return ((layerMask >> static_cast<uint32_t>(c->gameObject()->layer())) & 1u) != 0;
    }
};

struct RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    QueryFilter filter;
};

struct SweepQuery : btCollisionWorld::ClosestConvexResultCallback {
    SweepQuery(const btVector3& from, const btVector3& to, const QueryFilter& f, bool skipReceding)
        : ClosestConvexResultCallback(from, to),
          filter(f),
          direction(to - from),
          skipReceding_(skipReceding) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!filter.Accepts(r.m_hitCollisionObject)) return 1;
        // A shape the mover only grazes on its way out (normal along the motion) does not stop it.
        if (skipReceding_) {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.dot(direction) >= 0) return 1;
        }
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
    btVector3 direction;

  private:
    bool skipReceding_;
};

// Sums how far `self` must move to leave every shape it sinks into.
struct PenetrationQuery : btCollisionWorld::ContactResultCallback {
    explicit PenetrationQuery(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other =
            a->getCollisionObject() == filter.self ? b->getCollisionObject() : a->getCollisionObject();
        if (!filter.Accepts(other) || cp.getDistance() >= 0) return 0;
        // The normal points from B to A: A leaves along it, B against it.
        btVector3 out = cp.m_normalWorldOnB * -cp.getDistance();
        push += a->getCollisionObject() == filter.self ? out : -out;
        ++count;
        return 0;
    }
    QueryFilter filter;
    btVector3 push{0, 0, 0};
    int count = 0;
};

// Every collider that sinks into a probe shape (OverlapSphere).
template <class Sink>
struct OverlapQuery : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const QueryFilter& f, Sink s) : filter(f), sink(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* other =
            a->getCollisionObject() == filter.self ? b->getCollisionObject() : a->getCollisionObject();
        if (cp.getDistance() < 0 && filter.Accepts(other)) sink(other);
        return 0;
    }
    QueryFilter filter;
    Sink sink;
};

}  // namespace engine

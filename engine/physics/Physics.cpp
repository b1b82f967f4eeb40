/*
 * Turns queries in glm types into Bullet segments, shapes and callbacks, and converts what comes
 * back into colliders. Ray and ball casts share one path: sync the transforms, check and bound the
 * segment, run the query, then fill the hit from the nearest result. The overlap gathers colliders
 * through a callback instead. No state is kept here: without a current world, queries report
 * nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/QueryLog.h"
#include "engine/physics/WorldQueries.h"

namespace engine {

namespace {

// Bullet needs a finite segment; past this its single-precision hit fractions get coarse anyway.
constexpr float kLongestQuery = 100000.0f;

struct Segment {
    btVector3 from, to;
    glm::vec3 unit;
    float length;
};

// Both tests are negated so that NaN fails them too. The length is clamped before the end point is
// computed, because a zero component of the unit vector times an infinite distance would be NaN.
// Direction (0, 0, 2) without a limit gives unit (0, 0, 1) and length 100000.
bool MakeSegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Segment& out) {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance >= 0.0f)) return false;
    out.unit = direction / len;
    out.length = std::min(maxDistance, kLongestQuery);
    out.from = ToBt(origin);
    out.to = ToBt(origin + out.unit * out.length);
    return true;
}

// The object's user pointer must be its Collider, which is read here without a null check.
void FillHit(RaycastHit& hit, const btCollisionObject* object, const btVector3& point,
             const btVector3& normal, float distance) {
    auto* c = static_cast<Collider*>(object->getUserPointer());
    hit.point = ToGlm(point);
    hit.normal = glm::normalize(ToGlm(normal));
    hit.distance = distance;
    hit.collider = c;
    hit.gameObject = c->gameObject();
    hit.transform = c->transform();
}

PhysicsWorld* Ready() {
    PhysicsWorld* physics = PhysicsWorld::TryCurrent();
    if (physics) physics->SyncTransforms();
    return physics;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

// The hit is written only on success, so a miss leaves the caller's old values in it.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    Segment s;
    PhysicsWorld* physics = Ready();
    if (!physics || !MakeSegment(origin, direction, maxDistance, s)) return false;
    RayQuery query(s.from, s.to, {layerMask, triggers == QueryTriggers::Collide, nullptr});
    // Logged before the query runs, so misses are recorded too, but rejected input is not.
    if (QueryLog* log = physics->queryLog()) log->Ray(s.from, s.to, layerMask);
    queries::Ray(*physics, s.from, s.to, query);
    if (!query.hasHit()) return false;
    FillHit(hit, query.m_collisionObject, query.m_hitPointWorld, query.m_hitNormalWorld,
            query.m_closestHitFraction * s.length);
    return true;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    Segment s;
    PhysicsWorld* physics = Ready();
    if (!physics || !(radius > 0.0f) || !MakeSegment(origin, direction, maxDistance, s)) return false;
    btSphereShape ball(radius);
    SweepQuery query(s.from, s.to, {layerMask, triggers == QueryTriggers::Collide, nullptr}, false);
    if (QueryLog* log = physics->queryLog()) log->SphereCast(radius, s.from, s.to, layerMask);
    queries::Sweep(*physics, &ball, s.from, s.to, query);
    if (!query.hasHit()) return false;
    // The fraction runs along the clamped segment: 0.25 of a length of 40 is a distance of 10.
    FillHit(hit, query.m_hitCollisionObject, query.m_hitPointWorld, query.m_hitNormalWorld,
            query.m_closestHitFraction * s.length);
    return true;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask, QueryTriggers triggers) {
    // Cleared before the early return, so a bad radius or an absent world leaves no earlier
    // results behind.
    results.clear();
    PhysicsWorld* physics = Ready();
    if (!physics || !(radius > 0.0f)) return 0;
    btSphereShape ball(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    auto sink = [&results](const btCollisionObject* o) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        // Keeps a collider once however often it is reported. The linear search makes the cost
        // grow with the square of the number found.
        if (std::find(results.begin(), results.end(), c) == results.end()) results.push_back(c);
    };
    OverlapQuery<decltype(sink)> query({layerMask, triggers == QueryTriggers::Collide, &probe}, sink);
    if (QueryLog* log = physics->queryLog()) log->SphereOverlap(radius, ToBt(center), layerMask);
    queries::Contact(*physics, &probe, query);
    return static_cast<int>(results.size());
}

// Without a current world the setting is dropped, not stored for a later one.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* physics = PhysicsWorld::TryCurrent()) physics->IgnoreLayerCollision(a, b, ignore);
}

// Answers false when there is no world.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* physics = PhysicsWorld::TryCurrent();
    return physics && physics->GetIgnoreLayerCollision(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = PhysicsWorld::TryCurrent()) physics->SyncTransforms();
}

}  // namespace engine

#pragma once
// QueryLog: while one is set on the PhysicsWorld, every query the world answers (rays, sphere casts and
// overlaps, a mover's sweeps and overlap tests) and every pose it pushes to Bullet is written down in order,
// in Bullet's own terms. A measurement replays the list on a bare Bullet world to learn what the same work
// costs Bullet alone. Nothing is written while no log is set.

#include <cstdint>
#include <vector>

#include <LinearMath/btTransform.h>

class btCollisionObject;

namespace engine {

struct QueryRecord {
    enum class Kind : uint8_t {
        Ray,            // from -> to
        SphereCast,     // a sphere of `radius` from -> to
        SphereOverlap,  // a sphere of `radius` at `from`
        Sweep,          // `object`'s shape from -> to (a character mover)
        Contact,        // `object` at `from`, against everything it sinks into
        Pose,           // `object` placed at `pose`
    };
    Kind kind;
    const btCollisionObject* object;
    float radius;
    uint32_t layerMask;
    btVector3 from, to;
    btTransform pose;
};

struct QueryLog {
    std::vector<QueryRecord> records;
    int frames = 0;  // frames the owner counted while recording

    void Ray(const btVector3& from, const btVector3& to, uint32_t mask) {
        records.push_back(
            {QueryRecord::Kind::Ray, nullptr, 0.0f, mask, from, to, btTransform::getIdentity()});
    }
    void SphereCast(float radius, const btVector3& from, const btVector3& to, uint32_t mask) {
        records.push_back(
            {QueryRecord::Kind::SphereCast, nullptr, radius, mask, from, to, btTransform::getIdentity()});
    }
    void SphereOverlap(float radius, const btVector3& at, uint32_t mask) {
        records.push_back(
            {QueryRecord::Kind::SphereOverlap, nullptr, radius, mask, at, at, btTransform::getIdentity()});
    }
    void Sweep(const btCollisionObject* self, const btVector3& from, const btVector3& to, uint32_t mask) {
        records.push_back({QueryRecord::Kind::Sweep, self, 0.0f, mask, from, to, btTransform::getIdentity()});
    }
    void Contact(const btCollisionObject* self, const btVector3& at, uint32_t mask) {
        records.push_back({QueryRecord::Kind::Contact, self, 0.0f, mask, at, at, btTransform::getIdentity()});
    }
    void Pose(const btCollisionObject* object, const btTransform& pose) {
        records.push_back(
            {QueryRecord::Kind::Pose, object, 0.0f, 0u, pose.getOrigin(), pose.getOrigin(), pose});
    }
};

}  // namespace engine

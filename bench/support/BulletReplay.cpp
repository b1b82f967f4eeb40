/*
 * Builds a standalone Bullet world from twins of another world's collision objects, then feeds it
 * recorded queries and pose changes one after another. The constructor hands the source objects
 * that have a broadphase proxy, then the movers, to Copy, which files each twin under its
 * original's address. Replay finds twins by that address, sets up a filtered callback for each
 * query and adds up the hits. Records can move twins, so their order matters, and a second Replay
 * starts from the poses the first one left unless Rewind runs in between.
 */
#include "bench/support/BulletReplay.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MoverGrid.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench_support {

namespace {

std::unique_ptr<btCollisionShape> CopyShape(const btCollisionShape& shape) {
    std::unique_ptr<btCollisionShape> copy;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            // The btBoxShape constructor subtracts the collision margin itself, so it must be
            // given extents that include it; without it the twin would come out smaller.
            copy = std::make_unique<btBoxShape>(
                static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            copy = std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // The constructor wants the full distance between the cap centres, so a half height of
            // 0.5 is passed as 1.0.
            copy = std::make_unique<btCapsuleShape>(capsule.getRadius(), 2.0f * capsule.getHalfHeight());
            break;
        }
        default:
            return nullptr;
    }
    copy->setLocalScaling(shape.getLocalScaling());
    return copy;
}

// Bullet's plain filter (groups and masks) plus what every query of the game asks: never the moving object
// itself, never a trigger.
bool Wanted(const btBroadphaseProxy* proxy, const btCollisionObject* self, int group, int mask) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A null self, as rays and sphere casts pass, matches no object. The trigger test reads the
    // collision flags, which is why Copy carries them over.
    if (object == self || !object->hasContactResponse()) return false;
    // Both sides must agree. An object with group 8 and mask 4 passes a query with mask 12 and
    // group -1 (8 & 12 = 8, -1 & 4 = 4), but a query with mask 4 misses it.
    return (proxy->m_collisionFilterGroup & mask) && (group & proxy->m_collisionFilterMask);
}

struct Ray : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(proxy, nullptr, m_collisionFilterGroup, m_collisionFilterMask);
    }
};

struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btVector3& from, const btVector3& to, const btCollisionObject* s)
        : ClosestConvexResultCallback(from, to), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(proxy, self, m_collisionFilterGroup, m_collisionFilterMask);
    }
    const btCollisionObject* self;
};

struct Contact : btCollisionWorld::ContactResultCallback {
    explicit Contact(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(proxy, self, m_collisionFilterGroup, m_collisionFilterMask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Counts penetrating points, not objects: distances of -0.02, 0 and 0.01 add one, and a
        // single overlapping object can add several.
        if (cp.getDistance() < 0) ++count;
        return 0;
    }
    const btCollisionObject* self;
    int count = 0;
};

template <class Callback>
void Filter(Callback& cb, uint32_t mask) {
    // -1 sets every group bit, so an object's own mask rejects the query only when it is zero, and
    // the layer mask decides the rest.
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(mask);
}

}  // namespace

BulletReplay::BulletReplay(const engine::PhysicsWorld& source)
    : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    // Queries need no overlapping pairs: moving a leaf only moves it (as the game's tree does).
    broadphase_.m_deferedcollide = true;
    const btCollisionObjectArray& all = source.bullet().getCollisionObjectArray();
    objects_.reserve(static_cast<size_t>(all.size() + source.movers().size()));
    for (int i = 0; i < all.size(); ++i)
        if (const btBroadphaseProxy* proxy = all[i]->getBroadphaseHandle())
            Copy(*all[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    // The movers with the groups Bullet would give them: their layer, and the layers it collides with.
    source.movers().ForEach([&](const btCollisionObject* mover) {
        // The user pointer must hold the mover's Collider, since it is dereferenced without a
        // check.
        const auto* collider = static_cast<const engine::Collider*>(mover->getUserPointer());
        int layer = collider->gameObject()->layer();
        // Layer 5, for example, becomes group 1 << 5 = 32.
        Copy(*mover, static_cast<int>(1u << layer), static_cast<int>(source.CollisionMask(layer)));
    });
    // Comes after the last insertion, because the rebuild balances only the leaves already in the
    // tree.
    broadphase_.optimize();
}

void BulletReplay::Copy(const btCollisionObject& original, int group, int mask) {
    auto shape = CopyShape(*original.getCollisionShape());
    // An object with an unsupported shape gets no map entry, so Sweep, Contact and Pose records
    // that name it count as skipped.
    if (!shape) return;
    Twin copy;
    copy.object = std::make_unique<btCollisionObject>();
    copy.object->setCollisionShape(shape.get());
    copy.object->setCollisionFlags(original.getCollisionFlags());
    copy.object->setWorldTransform(original.getWorldTransform());
    copy.start = original.getWorldTransform();
    copy.shape = std::move(shape);
    // The shape and transform must be set by now: Bullet computes the new proxy's bounding box
    // from them.
    world_.addCollisionObject(copy.object.get(), group, mask);
    byOriginal_[&original] = copy.object.get();
    // Moving the Twin moves only its pointers; the object and shape stay at the same heap
    // addresses, so those held by the world and the map remain valid.
    objects_.push_back(std::move(copy));
}

// objects_ is declared after world_ and so is destroyed first. Without this removal the world's
// destructor would reach into deleted objects.
BulletReplay::~BulletReplay() {
    for (Twin& c : objects_)
        world_.removeCollisionObject(c.object.get());
}

btCollisionObject* BulletReplay::Find(const btCollisionObject* original) {
    auto it = byOriginal_.find(original);
    return it == byOriginal_.end() ? nullptr : it->second;
}

void BulletReplay::Rewind() {
    for (Twin& c : objects_) {
        c.object->setWorldTransform(c.start);
        // Setting the transform alone leaves the tree leaf at the old place, where queries would
        // still look for the object.
        world_.updateSingleAabb(c.object.get());
    }
}

int BulletReplay::Replay(const engine::QueryLog& log) {
    using Kind = engine::QueryRecord::Kind;
    int hits = 0;
    // Restarts with each replay, whereas twin poses carry over.
    skipped_ = 0;
    for (const engine::QueryRecord& r : log.records) {
        switch (r.kind) {
            case Kind::Ray: {
                Ray cb(r.from, r.to);
                Filter(cb, r.layerMask);
                world_.rayTest(r.from, r.to, cb);
                hits += cb.hasHit();
                break;
            }
            case Kind::SphereCast: {
                btSphereShape ball(r.radius);
                Sweep cb(r.from, r.to, nullptr);
                Filter(cb, r.layerMask);
                world_.convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), r.from),
                                       btTransform(btQuaternion::getIdentity(), r.to), cb, 0.0f);
                hits += cb.hasHit();
                break;
            }
            case Kind::SphereOverlap: {
                btSphereShape ball(r.radius);
                // The probe never joins the world; contactTest needs only its shape and transform.
                btCollisionObject probe;
                probe.setCollisionShape(&ball);
                probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), r.from));
                Contact cb(&probe);
                Filter(cb, r.layerMask);
                world_.contactTest(&probe, cb);
                hits += cb.count;
                break;
            }
            case Kind::Sweep: {
                btCollisionObject* self = Find(r.object);
                if (!self) {
                    ++skipped_;
                    break;
                }
                Sweep cb(r.from, r.to, self);
                Filter(cb, r.layerMask);
                // The cast holds because CopyShape builds only boxes, spheres and capsules, which
                // are convex. The sweep takes its path from the record and does not move the twin.
                world_.convexSweepTest(static_cast<const btConvexShape*>(self->getCollisionShape()),
                                       btTransform(btQuaternion::getIdentity(), r.from),
                                       btTransform(btQuaternion::getIdentity(), r.to), cb, 0.0f);
                hits += cb.hasHit();
                break;
            }
            case Kind::Contact: {
                btCollisionObject* self = Find(r.object);
                if (!self) {
                    ++skipped_;
                    break;
                }
                self->setWorldTransform(btTransform(btQuaternion::getIdentity(), r.from));
                Contact cb(self);
                Filter(cb, r.layerMask);
                world_.contactTest(self, cb);
                hits += cb.count;
                break;
            }
            case Kind::Pose: {
                btCollisionObject* self = Find(r.object);
                if (!self) {
                    ++skipped_;
                    break;
                }
                self->setWorldTransform(r.pose);
                // Refreshes the leaf at once, so the records that follow meet the object at its
                // new pose.
                world_.updateSingleAabb(self);
                break;
            }
        }
    }
    return hits;
}

}  // namespace bench_support

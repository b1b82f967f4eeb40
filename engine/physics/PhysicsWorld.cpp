#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ExactQueries.h"
#include "engine/physics/MoverGrid.h"
#include "engine/physics/QueryLog.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneryGrid.h"

namespace engine {

namespace {

PhysicsWorld* g_current = nullptr;

// Add stores the collider as the user pointer. PairWanted checks for null, so an object without
// one simply never pairs.
Collider* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}

// Guards the shifts and the masks_ lookups: shifting a 32-bit value by a negative count or by 32
// and more is undefined.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}

}  // namespace

// Keeps out of the broadphase every pair that Bullet's solver does not need: solids meet solids only through
// our own sweeps and triggers find what they touch through the grids, so a pair is kept only when one side is
// a dynamic body, neither is a trigger, and their layers collide.
struct PhysicsWorld::Filter : btOverlapFilterCallback {
    explicit Filter(const PhysicsWorld& w) : world(w) {}
    // With this callback set, Bullet skips its own group and mask test, so the layer matrix and
    // the collider flags are read live whenever two boxes meet.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world.SolverPairWanted(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : gravity_(settings.gravity) {
    // Each world counts its matrix changes from a start of its own, so that what was kept for a world gone
    // never passes for a new one made in its place.
    static std::atomic<uint64_t> worldsMade{0};
    // The world's number fills the upper 32 bits and its changes the lower: the first world starts
    // at 4294967296, the second at 8589934592. A count of 0 therefore belongs to no world.
    matrixChanges_ = ++worldsMade << 32;
    // All bits set: at the start each layer collides with all 32, itself included.
    std::fill(std::begin(masks_), std::end(masks_), ~0u);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    if (settings.sweepAndPrune) {
        // Without the tree Bullet keeps beside it for its own ray tests: our queries walk the scenery grid,
        // so a tree refreshed on every move would only cost.
        broadphase_ = std::make_unique<bt32BitAxisSweep3>(
            ToBt(settings.worldMin), ToBt(settings.worldMax),
            static_cast<unsigned>(std::max(16, settings.maxColliders)), nullptr, true);
    } else {
        broadphase_ = std::make_unique<btDbvtBroadphase>();
    }
    // Set before anything joins, since pairs are filtered at the moment they are found.
    filter_ = std::make_unique<Filter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet keeps plain pointers to these four. The header declares them before world_, so they
    // are destroyed after it; keep that order.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Bullet then refreshes the bounds of active objects only. Sleeping ones, which is how Add
    // leaves colliders without a body, depend on UpdateBounds after a move.
    world_->setForceUpdateAllAabbs(false);
    touching_.reserve(256);
    touchingBefore_.reserve(256);
    events_.reserve(256);
    bodies_.reserve(64);
    triggers_.reserve(256);
    movers_ = std::make_unique<MoverGrid>();
    scenery_ = std::make_unique<SceneryGrid>();
    g_current = this;
}

// Remove takes one entry off joined_ each time, which ends the loop.
PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving this world (the App destroys it before the World) must not keep Bullet objects.
    while (!joined_.empty())
        Remove(*joined_.back());
    // A world made later may have become the current one; destroying this one must not clear it.
    if (g_current == this) g_current = nullptr;
}

// Needs a living world. Where there may be none, use TryCurrent, which returns null.
PhysicsWorld& PhysicsWorld::Current() {
    return *g_current;
}
PhysicsWorld* PhysicsWorld::TryCurrent() {
    return g_current;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics", "IgnoreLayerCollision: layers must lie in 0-31, got " + std::to_string(a) +
                                  " and " + std::to_string(b));
        return;
    }
    // A call that changes nothing leaves matrixChanges_ alone, so what is kept against that count
    // stays valid, and the costly refilter or rejoin below is skipped.
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    ++matrixChanges_;
    if (ignore) {
        // For layers 3 and 5, row 3 loses bit 5 (32) and row 5 loses bit 3 (8). With a equal to b
        // both lines clear the same bit.
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
        // Drop the pairs the new matrix forbids.
        struct Refilter : btOverlapCallback {
            explicit Refilter(const PhysicsWorld& w) : world(w) {}
            // Returning true tells Bullet to delete the pair. The masks are already changed here,
            // so SolverPairWanted answers by the new matrix.
            bool processOverlap(btBroadphasePair& pair) override {
                return !world.SolverPairWanted(
                    *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                    *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
            }
            const PhysicsWorld& world;
        } refilter(*this);
        broadphase_->getOverlappingPairCache()->processAllOverlappingPairs(&refilter, dispatcher_.get());
    } else {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
        // Pairs already overlapping were filtered out when they met: join everything again to find them.
        std::vector<Collider*> all = joined_;
        // Walks a copy because joining and leaving reorder joined_.
        for (Collider* c : all)
            c->Rejoin();
    }
}

// False for an invalid layer means only "not ignored": PairWanted still refuses such a layer.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return ((masks_[a] >> b) & 1u) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return ValidLayer(layer) ? masks_[layer] : 0u;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    // Bullet writes this gravity into its active bodies too, so ApplySettings must follow to have
    // the last word on each body.
    world_->setGravity(ToBt(gravity));
    for (Collider* c : bodies_)
        c->body_->ApplySettings();
}

bool PhysicsWorld::SolverPairWanted(const btCollisionObject& a, const btCollisionObject& b) const {
    bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
    // A wall against a kinematic body gives false, as neither can be pushed; a wall against a
    // dynamic body gives true.
    bool dynamic = !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
    return dynamic && !trigger && PairWanted(a, b);
}

bool PhysicsWorld::PairWanted(const btCollisionObject& a, const btCollisionObject& b) const {
    const Collider* ca = ColliderOf(&a);
    const Collider* cb = ColliderOf(&b);
    if (!ca || !cb || !ca->detectsCollisions() || !cb->detectsCollisions()) return false;
    // Colliders on one object never meet each other, whatever the matrix says.
    if (ca->gameObject() == cb->gameObject()) return false;
    int la = ca->gameObject()->layer();
    int lb = cb->gameObject()->layer();
    // One row is enough, because IgnoreLayerCollision keeps the matrix symmetric.
    return ValidLayer(la) && ValidLayer(lb) && ((masks_[la] >> lb) & 1u) != 0;
}

void PhysicsWorld::Add(Collider& c) {
    Transform* t = c.transform();
    GameObject* go = c.gameObject();
    if (!t || !go) return;
    // A collider that joins again (an animal waking, a rider's mover switched back on) keeps the shape and,
    // unless it is a body, the object of its last time in the world: joining allocates nothing then.
    c.syncedScale_ = t->lossyScale();
    if (!c.shape_ || !c.ResizeShape(*c.shape_, c.syncedScale_)) c.shape_ = c.CreateShape(c.syncedScale_);

    RigidBody* rb = c.followsRotation() ? go->GetComponent<RigidBody>() : nullptr;
    if (rb && (!rb->live_ || rb->collider_)) rb = nullptr;
    int flags = c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (rb) {
        btRigidBody::btRigidBodyConstructionInfo info(rb->isKinematic_ ? 0.0f : std::max(1e-4f, rb->mass_),
                                                      nullptr, c.shape_.get());
        if (!rb->isKinematic_) c.shape_->calculateLocalInertia(info.m_mass, info.m_localInertia);
        c.object_ = std::make_unique<btRigidBody>(info);
        if (rb->isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object_->setActivationState(DISABLE_DEACTIVATION);
        rb->collider_ = &c;
        c.body_ = rb;
    } else {
        if (!c.object_ || c.object_->getInternalType() != btCollisionObject::CO_COLLISION_OBJECT)
            c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setCollisionShape(c.shape_.get());
        // Movers and plain colliders are moved by us, never by the solver.
        flags |= c.followsRotation() ? btCollisionObject::CF_STATIC_OBJECT
                                     : btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object_->setActivationState(ISLAND_SLEEPING);
    }
    c.object_->setCollisionFlags(flags);
    c.object_->setUserPointer(&c);

    glm::quat q = c.followsRotation() ? t->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    c.syncedPosition_ = t->position();
    c.syncedRotation_ = q;
    c.object_->setWorldTransform(
        btTransform(ToBt(q), ToBt(c.syncedPosition_ + q * (c.center_ * c.syncedScale_))));

    c.physics_ = this;
    int layer = std::clamp(go->layer(), 0, kLayerCount - 1);
    int group = static_cast<int>(1u << layer);
    int mask = static_cast<int>(masks_[layer]);
    c.inGrid_ = !c.followsRotation() && !c.isTrigger_;
    if (c.inGrid_) {
        c.gridPlace_ = movers_->Insert(c.object_.get(), layer);
    } else if (c.body_) {
        world_->addRigidBody(static_cast<btRigidBody*>(c.object_.get()), group, mask);
        bodies_.push_back(&c);
        c.body_->ApplySettings();
    } else {
        world_->addCollisionObject(c.object_.get(), group, mask);
    }
    if (!c.inGrid_) scenery_->Insert(c.object_.get());
    if (c.isTrigger_ && !c.inGrid_) triggers_.push_back(&c);

    c.joinedTransform_ = t;
    c.nextOnTransform_ = t->colliders_;
    t->colliders_ = &c;
    t->SetTracked(true);
    c.joinedIndex_ = joined_.size();
    joined_.push_back(&c);
    ++colliderCount_;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.inGrid_) {
        movers_->Remove(c.object_.get());
    } else {
        scenery_->Remove(c.object_.get());
        world_->removeCollisionObject(c.object_.get());
    }
    c.inGrid_ = false;
    // Read from Bullet: SetTrigger changes the flag before the collider leaves.
    if (!c.object_->hasContactResponse()) std::erase(triggers_, &c);
    if (Transform* t = c.joinedTransform_) {
        for (Collider** link = &t->colliders_; *link; link = &(*link)->nextOnTransform_)
            if (*link == &c) {
                *link = c.nextOnTransform_;
                break;
            }
        if (!t->colliders_) t->SetTracked(false);
    }
    Collider* last = joined_.back();
    joined_[c.joinedIndex_] = last;
    last->joinedIndex_ = c.joinedIndex_;
    joined_.pop_back();
    if (c.body_) {
        std::erase(bodies_, &c);
        c.body_->collider_ = nullptr;
        c.body_ = nullptr;
    }
    // No exit is reported for a collider that leaves; its pairs are simply forgotten.
    auto involves = [&c](const TriggerPair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(touchingBefore_, involves);
    std::erase_if(touching_, involves);
    // The object and the shape stay with the collider for its next join.
    c.physics_ = nullptr;
    c.joinedTransform_ = nullptr;
    c.nextOnTransform_ = nullptr;
    --colliderCount_;
}

void PhysicsWorld::ReshapeIfScaled(Collider& c, const glm::vec3& scale) {
    if (scale == c.syncedScale_) return;
    c.syncedScale_ = scale;
    // Contact algorithms cached for the old size or shape must go with it.
    if (btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
    if (!c.ResizeShape(*c.shape_, scale)) {
        c.shape_ = c.CreateShape(scale);
        c.object_->setCollisionShape(c.shape_.get());
    }
    if (c.body_ && !c.body_->isKinematic_) {
        auto* body = static_cast<btRigidBody*>(c.object_.get());
        btVector3 inertia(0, 0, 0);
        c.shape_->calculateLocalInertia(1.0f / body->getInvMass(), inertia);
        body->setMassProps(1.0f / body->getInvMass(), inertia);
        body->updateInertiaTensor();
    }
}

void PhysicsWorld::SyncPose(Collider& c) {
    Transform* t = c.transform();
    glm::vec3 p = t->position();
    glm::quat q = c.followsRotation() ? t->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 s = t->lossyScale();
    // Before UpdateBounds, which measures the shape the collider has by then.
    ReshapeIfScaled(c, s);
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    btTransform pose(ToBt(q), ToBt(p + q * (c.center_ * s)));
    c.object_->setWorldTransform(pose);
    if (queryLog_) queryLog_->Pose(c.object_.get(), pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // transform. Setting both alike makes a pushed move a jump without speed.
    if (c.body_) static_cast<btRigidBody*>(c.object_.get())->setInterpolationWorldTransform(pose);
    UpdateBounds(c);
}

void PhysicsWorld::UpdateBounds(Collider& c) {
    if (c.inGrid_) {
        movers_->Update(c.gridPlace_, c.object_.get(), c.shape_.get());
    } else {
        world_->updateSingleAabb(c.object_.get());
        scenery_->Update(c.object_.get());
    }
}

void PhysicsWorld::SyncTransforms() {
    World* world = World::TryCurrent();
    if (!world) return;
    std::vector<Transform*>& changes = world->trackedChanges();
    // By index: a collider that rebuilds its shape may queue more changes while we walk.
    for (size_t i = 0; i < changes.size(); ++i) {
        Transform* t = changes[i];
        t->ClearTrackedChange();
        for (Collider* c = t->colliders_; c; c = c->nextOnTransform_) {
            // For a mover this compares the synced rotation with itself, so turning it alone
            // pushes nothing.
            glm::quat q = c->followsRotation() ? t->rotation() : c->syncedRotation_;
            if (t->position() == c->syncedPosition_ && q == c->syncedRotation_ &&
                t->lossyScale() == c->syncedScale_)
                continue;  // moved by us (a mover's Move, a body's step): Bullet has it already
            SyncPose(*c);
        }
    }
    changes.clear();
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // Without bodies, or with dt at zero, only the simulation is skipped; triggers are still
    // collected and reported.
    if (!bodies_.empty() && dt > 0.0f) {
        // maxSubSteps 0: exactly one step of dt, whatever dt is.
        world_->stepSimulation(dt, 0);
        WriteBackBodies();
    }
    CollectTriggerPairs();
    DispatchTriggers();
}

void PhysicsWorld::WriteBackBodies() {
    for (Collider* c : bodies_) {
        if (c->body_->isKinematic_) continue;
        const btTransform& pose = c->object_->getWorldTransform();
        glm::quat q = ToGlm(pose.getRotation());
        Transform* t = c->transform();
        // Undoes the centre offset: an object at (8, 0, 0) with the rotated offset (-2, 0, 0) puts
        // the transform back at (10, 0, 0).
        t->SetPositionAndRotation(ToGlm(pose.getOrigin()) - q * (c->center_ * c->syncedScale_), q);
        // Read back from the transform rather than reused, because SyncTransforms compares exactly
        // and a rounded difference would look like a new move.
        c->syncedPosition_ = t->position();
        c->syncedRotation_ = t->rotation();
        // The trigger queries that follow in this step must find the body at its new place.
        scenery_->Update(c->object_.get());
    }
}

// What each trigger touches: the colliders in the scenery grid and the movers under its box whose shapes
// sink into it.
void PhysicsWorld::CollectTriggerPairs() {
    touching_.clear();
    const uint32_t moverLayers = movers_->layers();
    for (Collider* t : triggers_) {
        btCollisionObject* trigger = t->object_.get();
        btVector3 lo, hi;
        trigger->getCollisionShape()->getAabb(trigger->getWorldTransform(), lo, hi);
        // The trigger lies in this grid itself, hence the first test. Other triggers are found as
        // well, so two triggers can touch.
        scenery_->Query(lo, hi, [&](btCollisionObject* other, const btVector3&, const btVector3&) {
            if (other != trigger && PairWanted(*trigger, *other) && SinksInto(trigger, other))
                AddTouching(t, ColliderOf(other));
        });
        int layer = t->gameObject()->layer();
        // Skips the mover grid when no mover can matter: movers on layer 3 only (bit 8) against a
        // row holding layers 1 and 2 (6) give 0.
        if (!ValidLayer(layer) || (masks_[layer] & moverLayers) == 0) continue;
        movers_->Query(lo, hi, [&](btCollisionObject* mover) {
            if (PairWanted(*trigger, *mover) && SinksInto(trigger, mover)) AddTouching(t, ColliderOf(mover));
        });
    }
    // Two triggers that touch find each other, so their pair comes up twice. Sorting brings the
    // copies together for unique and gives DispatchTriggers the order its merge relies on.
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
}

void PhysicsWorld::AddTouching(Collider* a, Collider* b) {
    // Ids 9 and 4 are stored as 4 and 9 whichever side found the other, so the pair compares equal
    // from step to step.
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    touching_.push_back({a->GetInstanceID(), b->GetInstanceID(), a, b});
}

// Boxes, capsules and balls in closed form; any other pair as Bullet's contact test finds it.
bool PhysicsWorld::SinksInto(btCollisionObject* a, btCollisionObject* b) {
    switch (exact::Overlap(*a, *b)) {
        case exact::Answer::Hit:
            return true;
        case exact::Answer::Miss:
            return false;
        case exact::Answer::Unknown:
            break;
    }
    struct Inside : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Negative distance means real overlap; shapes that merely touch at 0 do not count.
            if (cp.getDistance() < 0) inside = true;
            return 0;
        }
        bool inside = false;
    } inside;
    // Tests the two objects directly, without the broadphase, so it also serves movers, which
    // Bullet's world does not hold.
    world_->contactPairTest(a, b, inside);
    return inside.inside;
}

void PhysicsWorld::DispatchTriggers() {
    // Pairs first, hooks after: a hook may disable or destroy either side, which edits the pair lists.
    events_.clear();
    // Merges two sorted lists. With (1,2), (3,4) now and (1,2), (2,5) before, the result is Stay
    // for (1,2), Exit for (2,5) and Enter for (3,4).
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < touchingBefore_.size()) {
        if (j == touchingBefore_.size() || (i < touching_.size() && touching_[i] < touchingBefore_[j])) {
            events_.push_back({touching_[i].a, touching_[i].b, TriggerPhase::Enter});
            ++i;
        } else if (i == touching_.size() || touchingBefore_[j] < touching_[i]) {
            events_.push_back({touchingBefore_[j].a, touchingBefore_[j].b, TriggerPhase::Exit});
            ++j;
        } else {
            events_.push_back({touching_[i].a, touching_[i].b, TriggerPhase::Stay});
            ++i;
            ++j;
        }
    }
    // Done before the hooks run, so a collider removed by one is erased from the list the next
    // step compares with, and no late Exit follows.
    std::swap(touching_, touchingBefore_);
    touching_.clear();
    // Add and Remove never touch events_, so hooks that make colliders join or leave do not
    // disturb this walk.
    for (const TriggerEvent& e : events_) {
        Deliver(e.a, e.b, e.phase);
        Deliver(e.b, e.a, e.phase);
    }
    events_.clear();
}

void PhysicsWorld::Deliver(const Ref<Collider>& self, const Ref<Collider>& other, TriggerPhase phase) {
    // Every component of the object hears it, enabled or not. Re-read everything after each hook: it may have
    // destroyed either side or changed the component list.
    for (size_t k = 0;; ++k) {
        Collider* s = self.Get();
        Collider* o = other.Get();
        if (!s || !o) return;
        const auto& components = s->gameObject()->components();
        if (k >= components.size()) return;
        Component* c = components[k].get();
        // A destroyed component can still be in the list; it gets no hook.
        if (c->IsDestroyed()) continue;
        // Caught per component, so one throwing hook does not keep the remaining components or
        // events from being served. Only exceptions derived from std::exception are stopped here.
        try {
            switch (phase) {
                case TriggerPhase::Enter:
                    c->OnTriggerEnter(*o);
                    break;
                case TriggerPhase::Stay:
                    c->OnTriggerStay(*o);
                    break;
                case TriggerPhase::Exit:
                    c->OnTriggerExit(*o);
                    break;
            }
        } catch (const std::exception& ex) {
            Log::Error("Physics", std::string("a trigger hook threw: ") + ex.what());
        }
    }
}

}  // namespace engine

#pragma once
// PhysicsWorld: the engine's physics service over Bullet. The App owns one, created after the World; it is
// the current one from construction to destruction. Each fixed step the App calls
//     world.RunFixedUpdates(); physics.Step(Time::fixedDeltaTime());
// Step pushes moved transforms to Bullet, advances the rigid bodies, writes their poses back and reports
// trigger enter / stay / exit to the components of both objects.
//
// Layers 0-31 come from GameObject::layer(); a symmetric matrix says which layer pairs collide. Queries
// (Physics.h) and character movers read the matrix too.
//
// Character movers are not in Bullet's broadphase: they live in a grid of their own (MoverGrid.h), so the
// rays and sweeps that look for ground and obstacles never walk the field of runners, and a field of
// thousands joins in no time. Queries whose layer mask takes in a mover's layer look at the grid too. A
// dynamic RigidBody is not pushed by movers.
//
// Each step every trigger finds what sinks into it through the two grids (boxes, capsules and balls tested in
// closed form, ExactQueries.h); Bullet's broadphase holds only the pairs its solver needs (a dynamic body and
// a solid), so with no dynamic body Bullet does no work in a step at all.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class MoverGrid;
class SceneryGrid;
struct QueryLog;
class Transform;

struct PhysicsSettings {
    // The region the level lives in (world units). Objects outside still work, only less efficiently.
    glm::vec3 worldMin{-2000.0f, -500.0f, -2000.0f};
    glm::vec3 worldMax{2000.0f, 2000.0f, 100000.0f};
    // Sweep-and-prune is the faster broadphase for up to a few thousand movers; the dynamic tree beyond.
    bool sweepAndPrune = true;
    // Colliders the sweep-and-prune broadphase can hold at once.
    int maxColliders = 65536;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

class PhysicsWorld {
  public:
    static constexpr int kLayerCount = 32;

    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    static PhysicsWorld* TryCurrent();

    // Symmetric: (a, b) and (b, a) change together. Pairs already touching keep touching until they part.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Bit L set when layer L collides with `layer`.
    uint32_t CollisionMask(int layer) const;
    // Counts the changes of which layers collide, from a start of each world's own: no two worlds share a
    // count, so what was kept for one never passes for another.
    uint64_t collisionMatrixChanges() const { return matrixChanges_; }

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    // One fixed step of `dt` seconds (the App passes Time::fixedDeltaTime()).
    void Step(float dt);
    // Pushes transforms changed since the last call to Bullet. Queries and Step call it; so can tools.
    void SyncTransforms();

    int colliderCount() const { return colliderCount_; }
    // Mover steps resolved without asking Bullet (on flat ground or in the open air), since the world was
    // made.
    long long unsweptMoves() const { return unsweptMoves_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }
    const btDiscreteDynamicsWorld& bullet() const { return *world_; }
    // The character movers, outside Bullet's broadphase.
    MoverGrid& movers() { return *movers_; }
    const MoverGrid& movers() const { return *movers_; }
    // Everything else, as the queries and the triggers find it.
    SceneryGrid& scenery() { return *scenery_; }

    // While set, every query and pose push is written to `log` (QueryLog.h); null stops it.
    void SetQueryLog(QueryLog* log) { queryLog_ = log; }
    QueryLog* queryLog() const { return queryLog_; }

  private:
    friend class Collider;
    friend class CharacterMover;
    struct Filter;
    struct TriggerPair {
        uint64_t idA, idB;  // instance ids, idA < idB: a stable order from run to run
        Collider* a;
        Collider* b;
        bool operator<(const TriggerPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
        bool operator==(const TriggerPair& o) const { return idA == o.idA && idB == o.idB; }
    };
    enum class TriggerPhase : uint8_t { Enter, Stay, Exit };
    struct TriggerEvent {
        Ref<Collider> a, b;
        TriggerPhase phase;
    };

    void Add(Collider& c);
    void Remove(Collider& c);
    void SyncPose(Collider& c);
    void ReshapeIfScaled(Collider& c, const glm::vec3& scale);
    void WriteBackBodies();
    void UpdateBounds(Collider& c);
    void CollectTriggerPairs();
    void AddTouching(Collider* a, Collider* b);
    bool SinksInto(btCollisionObject* a, btCollisionObject* b);
    void DispatchTriggers();
    static void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, TriggerPhase phase);
    // Both detect collisions, lie on different objects and on layers that collide.
    bool PairWanted(const btCollisionObject& a, const btCollisionObject& b) const;
    // A pair Bullet's solver needs: a dynamic body and a solid (no trigger), wanted.
    bool SolverPairWanted(const btCollisionObject& a, const btCollisionObject& b) const;

    uint32_t masks_[kLayerCount];
    uint64_t matrixChanges_ = 0;
    glm::vec3 gravity_;
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    int colliderCount_ = 0;
    long long unsweptMoves_ = 0;
    QueryLog* queryLog_ = nullptr;
    std::vector<Collider*> joined_;  // every collider in the world (Collider::joinedIndex_ is its place)
    std::vector<Collider*> bodies_;  // colliders moved by a dynamic RigidBody
    std::unique_ptr<MoverGrid> movers_;
    std::unique_ptr<SceneryGrid> scenery_;
    std::vector<Collider*> triggers_;  // the triggers in the scenery grid
    std::vector<TriggerPair> touching_, touchingBefore_;
    std::vector<TriggerEvent> events_;
};

}  // namespace engine

#pragma once
// BulletReplay: the floor a race frame's physics is measured against. It copies every object of the game's
// physics world (shapes, poses, collision groups), the character movers of its grid included, into a bare
// Bullet collision world, all in Bullet's own dynamic-tree broadphase rebuilt balanced (the way a plain
// Bullet game holds its runners), and replays a QueryLog there with Bullet's plain closest-hit callbacks: the
// same rays, sweeps, overlap tests and pose updates, with none of the engine around them.

#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/QueryLog.h"

namespace engine {
class PhysicsWorld;
}

namespace bench_support {

class BulletReplay {
  public:
    // Copies the objects of `source` as they stand now (box, sphere and capsule shapes).
    explicit BulletReplay(const engine::PhysicsWorld& source);
    ~BulletReplay();
    BulletReplay(const BulletReplay&) = delete;
    BulletReplay& operator=(const BulletReplay&) = delete;

    // Runs every record of `log` in order; returns how many hit something (so the work cannot be dropped).
    int Replay(const engine::QueryLog& log);
    // Puts every object back where the copy found it, so the next replay starts from the same state.
    void Rewind();

    int objectCount() const { return static_cast<int>(objects_.size()); }
    // Records of the last replay whose object was not in the copy (made after it): skipped.
    int skipped() const { return skipped_; }

  private:
    struct Twin {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        btTransform start;
    };
    btCollisionObject* Find(const btCollisionObject* original);
    void Copy(const btCollisionObject& original, int group, int mask);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    std::vector<Twin> objects_;
    std::unordered_map<const btCollisionObject*, btCollisionObject*> byOriginal_;
    int skipped_ = 0;
};

}  // namespace bench_support

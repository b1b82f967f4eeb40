// The scenery grid: a query finds exactly the colliders whose boxes overlap it, each once, whatever their
// size (tiles over many cells, rails the length of the track) and however they moved or left.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/SceneryGrid.h"

using namespace engine;

namespace {

// Bullet's object keeps a raw pointer to its shape, so the piece owns both. The flag mirrors
// whether the piece should be in the grid.
struct Piece {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
    bool in = false;
};

// Replacing the shape frees the old one, so the object is pointed at the new one straight away.
// The grid is not told: for a piece already in it, the caller must call Update next.
void Shape(Piece& p, const btVector3& half, const btVector3& at) {
    p.shape = std::make_unique<btBoxShape>(half);
    p.object->setCollisionShape(p.shape.get());
    p.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
}

// The comparisons are inclusive, so boxes that just touch count as overlapping, and the grid must
// agree.
bool BoxesOverlap(const btCollisionObject& o, const btVector3& lo, const btVector3& hi) {
    btVector3 a, b;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), a, b);
    return a.x() <= hi.x() && b.x() >= lo.x() && a.y() <= hi.y() && b.y() >= lo.y() && a.z() <= hi.z() &&
           b.z() >= lo.z();
}

TEST(SceneryGrid, FindsExactlyTheCollidersUnderAQueryWhateverTheirSize) {
    SceneryGrid grid(8.0f, 128);
    // A fixed seed, so a failing round and query come up again on the next run.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-30, 30), z(0, 2000), unit(0, 1);
    // These are half extents: about 10% rails 1800 long, 30% tiles of 28 by 20, and the rest 1 to
    // 5 wide.
    auto half = [&] {
        float r = unit(rng);
        if (r < 0.1f) return btVector3(0.3f, 1, 900);   // a rail
        if (r < 0.4f) return btVector3(14, 0.25f, 10);  // a ground tile
        return btVector3(0.5f + unit(rng) * 2, 1, 0.5f + unit(rng) * 2);
    };
    std::vector<Piece> pieces(200);
    for (int round = 0; round < 30; ++round) {
        for (Piece& p : pieces) {
            // One draw decides. A piece outside joins below 0.6. A piece inside leaves below 0.15,
            // gets a new size and place up to 0.3, moves with its size kept up to 0.5, and
            // otherwise stays.
            float act = unit(rng);
            if (!p.in && act < 0.6f) {
                Shape(p, half(), {x(rng), 0, z(rng)});
                grid.Insert(p.object.get());
                p.in = true;
            } else if (p.in && act < 0.15f) {
                grid.Remove(p.object.get());
                p.in = false;
            } else if (p.in && act < 0.5f) {
                // Moved, or made another size (a wide one may become small and back).
                Shape(p, act < 0.3f ? half() : p.shape->getHalfExtentsWithMargin(), {x(rng), 0, z(rng)});
                grid.Update(p.object.get());
            }
        }
        int live =
            static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](auto& p) { return p.in; }));
        ASSERT_EQ(grid.size(), live);
        for (int q = 0; q < 30; ++q) {
            btVector3 lo(x(rng), -0.5f, z(rng));
            // Each fifth query may be up to 3000 long, more than the whole field, so long boxes
            // are tried as well as local ones.
            btVector3 hi = lo + btVector3(unit(rng) * 40, 1.5f, unit(rng) * (q % 5 == 0 ? 3000 : 40));
            std::vector<const btCollisionObject*> found;
            grid.Query(lo, hi,
                       [&](btCollisionObject* o, const btVector3&, const btVector3&) { found.push_back(o); });
            // The reference answer comes from testing each piece directly, without cells.
            std::vector<const btCollisionObject*> expected;
            for (Piece& p : pieces)
                if (p.in && BoxesOverlap(*p.object, lo, hi)) expected.push_back(p.object.get());
            // The order of reports is not part of the contract, so both lists are sorted.
            // Duplicates stay in, so a collider reported twice makes the lists differ.
            std::sort(found.begin(), found.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(found, expected) << "round " << round << ", query " << q;
        }
    }
}

}  // namespace

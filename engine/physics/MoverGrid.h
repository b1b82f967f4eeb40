#pragma once
// MoverGrid: the character movers of a PhysicsWorld, kept out of Bullet's broadphase (inside engine/physics
// only). A field of thousands of runners in the tree that every ray and sweep walks makes each query pay for
// the whole field, and inserting them one by one into the broadphase takes seconds. Here each mover sits in
// one square cell over x and z (the cell of its box's centre), in a list hashed by the cell: joining, leaving
// and moving cost the same whatever the field's size, and allocate nothing once the entry table has grown.
//
// A query widens its box by the largest mover's half size, visits the cells under it and hands over each
// mover whose own box overlaps the query's. Queries whose layer mask holds no mover's layer skip the grid.
// The lists grow with the field: at least two for each mover.

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/GridCells.h"

namespace engine {

class MoverGrid {
  public:
    explicit MoverGrid(float cellSize = 4.0f, int bucketCount = 4096);

    // `object` must have its shape and pose set; it stays in the grid until Remove. Its place in the grid,
    // which stays the same until then.
    int Insert(btCollisionObject* object, int layer);
    void Remove(btCollisionObject* object);
    // After the object's pose or shape changed.
    void Update(btCollisionObject* object);
    // The same, for the object Insert gave `place`, whose shape is `shape` (read without reading the object's
    // own index and shape).
    void Update(int place, btCollisionObject* object, const btCollisionShape* shape);

    // Bit L set while a mover on layer L is held (the layer each mover had when it joined).
    uint32_t layers() const { return layers_; }
    int size() const { return live_; }

    // Calls visit(btCollisionObject*) once for each mover whose box overlaps [lo, hi], or
    // visit(btCollisionObject*, boxLo, boxHi) with the mover's box. `visit` must not change the grid.
    template <class Visit>
    void Query(const btVector3& lo, const btVector3& hi, Visit&& visit);

    // Every mover, in a fixed order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Entry& e : entries_)
            if (e.object) visit(static_cast<const btCollisionObject*>(e.object));
    }

  private:
    struct Entry {
        btCollisionObject* object = nullptr;  // null while the entry is free
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        int bucket = -1;
        int prev = -1, next = -1;  // in the bucket's list, or the free list (next only)
        int layer = 0;
        uint32_t stamp = 0;  // the last query that visited it
    };

    int CellOf(float v) const { return cells_.CellOf(v); }
    int Bucket(int cx, int cz) const { return cells_.Bucket(cx, cz); }
    void Place(int index, const btCollisionShape& shape);
    void Link(int index, int bucket);
    void Unlink(int index);
    // Twice the buckets, every mover linked again: a list holds about one mover's cell however large the
    // field grows, so a query looks at as few movers of other cells with ten thousand as with a hundred.
    void Grow();
    template <class Visit>
    static void Visit1(Visit& visit, Entry& e) {
        if constexpr (std::is_invocable_v<Visit&, btCollisionObject*, const btVector3&, const btVector3&>)
            visit(e.object, e.lo, e.hi);
        else
            visit(e.object);
    }
    static bool Overlaps(const Entry& e, const btVector3& lo, const btVector3& hi) {
        return GridCells::BoxesOverlap(e.lo, e.hi, lo, hi);
    }

    GridCells cells_;
    std::vector<int> heads_;
    std::vector<Entry> entries_;
    int freeHead_ = -1;
    int live_ = 0;
    int layerCounts_[32] = {};
    uint32_t layers_ = 0;
    float reachX_ = 0.0f, reachZ_ = 0.0f;  // the largest half size of any mover so far
    uint32_t stamp_ = 0;
};

template <class Visit>
void MoverGrid::Query(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    if (live_ == 0) return;
    if (++stamp_ == 0) {
        for (Entry& e : entries_)
            e.stamp = 0;
        stamp_ = 1;
    }
    int x0 = CellOf(lo.x() - reachX_), x1 = CellOf(hi.x() + reachX_);
    int z0 = CellOf(lo.z() - reachZ_), z1 = CellOf(hi.z() + reachZ_);
    double cells = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
    if (cells > double(live_) || cells > double(heads_.size())) {
        // A box larger than the field (a long ray): every mover is a candidate anyway.
        for (Entry& e : entries_)
            if (e.object && Overlaps(e, lo, hi)) Visit1(visit, e);
        return;
    }
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx)
            for (int i = heads_[static_cast<size_t>(Bucket(cx, cz))]; i >= 0;) {
                Entry& e = entries_[static_cast<size_t>(i)];
                i = e.next;
                // Cells that share a bucket list the same movers: each is looked at once.
                if (e.stamp == stamp_) continue;
                e.stamp = stamp_;
                if (Overlaps(e, lo, hi)) Visit1(visit, e);
            }
}

}  // namespace engine

#pragma once
// SceneryGrid: the colliders in Bullet's broadphase (ground, obstacles, rails, triggers, bodies) as the
// queries find them (inside engine/physics only). Each sits in every square cell over x and z that its box
// covers; one whose box covers very many cells (a rail the length of the track) is kept in a short list that
// every query looks at. A query visits the cells under its own box and hands over each collider whose box
// overlaps it, once: a ray or sweep in the open meets nothing and costs a few cell lookups, whatever the size
// of the level, where a tree walk pays for the tree's depth on every query.

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/GridCells.h"

namespace engine {

class SceneryGrid {
  public:
    explicit SceneryGrid(float cellSize = 8.0f, int bucketCount = 8192);

    // `object` must have its shape and pose set.
    void Insert(btCollisionObject* object);
    void Remove(btCollisionObject* object);
    // After the object's pose or shape changed.
    void Update(btCollisionObject* object);

    int size() const { return live_; }

    // Calls visit(btCollisionObject*, boxLo, boxHi) once for each collider whose box overlaps [lo, hi].
    // `visit` must not change the grid.
    template <class Visit>
    void Query(const btVector3& lo, const btVector3& hi, Visit&& visit);

  private:
    // Beyond this many cells a collider goes to the list every query looks at.
    static constexpr int kMostCells = 64;

    struct Entry {
        btCollisionObject* object = nullptr;  // null while free
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // the cells it sits in
        int firstSlot = -1;                    // its slots, chained
        bool wide = false;
        uint32_t stamp = 0;
        int nextFree = -1;
    };
    struct Slot {
        int entry = -1;
        int prev = -1, next = -1;  // in the bucket's list
        int bucket = -1;
        int nextOfEntry = -1;  // the entry's next slot, or the free list
    };

    int CellOf(float v) const { return cells_.CellOf(v); }
    int Bucket(int cx, int cz) const { return cells_.Bucket(cx, cz); }
    void Place(int index);
    // Puts the entry into each of its cells' lists.
    void LinkCells(int index);
    void Unplace(int index);
    // Twice the buckets, every collider linked again: a list holds about one cell's colliders however long
    // the track grows, so a query looks at as few colliders of other cells as on a short one.
    void Grow();
    static bool Overlaps(const Entry& e, const btVector3& lo, const btVector3& hi) {
        return GridCells::BoxesOverlap(e.lo, e.hi, lo, hi);
    }

    GridCells cells_;
    std::vector<int> heads_;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    std::vector<int> wide_;
    int freeEntry_ = -1;
    int freeSlot_ = -1;
    int live_ = 0;
    uint32_t stamp_ = 0;
};

template <class Visit>
void SceneryGrid::Query(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    if (live_ == 0) return;
    if (++stamp_ == 0) {
        for (Entry& e : entries_)
            e.stamp = 0;
        stamp_ = 1;
    }
    for (int i : wide_) {
        Entry& e = entries_[static_cast<size_t>(i)];
        e.stamp = stamp_;
        if (Overlaps(e, lo, hi)) visit(e.object, e.lo, e.hi);
    }
    int x0 = CellOf(lo.x()), x1 = CellOf(hi.x()), z0 = CellOf(lo.z()), z1 = CellOf(hi.z());
    double cells = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
    if (cells > double(heads_.size())) {
        // A box larger than the grid (a long ray): look at every collider.
        for (Entry& e : entries_)
            if (e.object && e.stamp != stamp_ && Overlaps(e, lo, hi)) visit(e.object, e.lo, e.hi);
        return;
    }
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx)
            for (int s = heads_[static_cast<size_t>(Bucket(cx, cz))]; s >= 0;) {
                const Slot& slot = slots_[static_cast<size_t>(s)];
                s = slot.next;
                Entry& e = entries_[static_cast<size_t>(slot.entry)];
                if (e.stamp == stamp_) continue;
                e.stamp = stamp_;
                if (Overlaps(e, lo, hi)) visit(e.object, e.lo, e.hi);
            }
}

}  // namespace engine

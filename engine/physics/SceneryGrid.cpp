/*
 * Sorts colliders into buckets of grid cells, each bucket a doubly linked list of slots that
 * starts in heads_. A slot ties one entry to one cell, and an entry's slots are also chained
 * together, so Unplace can unlink them without searching. Insert writes the entry's index into the
 * object's user index, which Remove and Update use to find the entry again, so other code must
 * leave that index alone. Links are indexes, not pointers, because the vectors can move their
 * contents as they grow.
 */
#include "engine/physics/SceneryGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

// heads_ is sized from cells_, not from the argument, which works because cells_ is declared
// first.
SceneryGrid::SceneryGrid(float cellSize, int bucketCount)
    : cells_(cellSize, bucketCount), heads_(cells_.BucketCount(), -1) {}

void SceneryGrid::Unplace(int index) {
    Entry& e = entries_[static_cast<size_t>(index)];
    if (e.wide) {
        std::erase(wide_, index);
        e.wide = false;
    }
    for (int s = e.firstSlot; s >= 0;) {
        Slot& slot = slots_[static_cast<size_t>(s)];
        int next = slot.nextOfEntry;
        // A slot without a predecessor is the first of its bucket, so the bucket's head has to
        // move on instead.
        if (slot.prev >= 0)
            slots_[static_cast<size_t>(slot.prev)].next = slot.next;
        else
            heads_[static_cast<size_t>(slot.bucket)] = slot.next;
        if (slot.next >= 0) slots_[static_cast<size_t>(slot.next)].prev = slot.prev;
        slot = Slot{};
        // A free slot reuses nextOfEntry as its free list link, which is why the entry's next slot
        // was read before the reset.
        slot.nextOfEntry = freeSlot_;
        freeSlot_ = s;
        s = next;
    }
    e.firstSlot = -1;
    e.x0 = e.z0 = 0;
    e.x1 = e.z1 = -1;
}

void SceneryGrid::Place(int index) {
    btVector3 lo, hi;
    {
        const Entry& e = entries_[static_cast<size_t>(index)];
        e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), lo, hi);
    }
    int x0 = CellOf(lo.x()), x1 = CellOf(hi.x()), z0 = CellOf(lo.z()), z1 = CellOf(hi.z());
    {
        Entry& e = entries_[static_cast<size_t>(index)];
        e.lo = lo;
        e.hi = hi;
        // The box is refreshed even when the cells stay the same, since Query tests against it;
        // only the relinking is skipped. A new entry is neither wide nor linked, so it always goes
        // on to be placed.
        bool sameCells = e.x0 == x0 && e.x1 == x1 && e.z0 == z0 && e.z1 == z1;
        if (sameCells && (e.wide || e.firstSlot >= 0)) return;
    }
    Unplace(index);
    Entry& placed = entries_[static_cast<size_t>(index)];
    placed.x0 = x0;
    placed.x1 = x1;
    placed.z0 = z0;
    placed.z1 = z1;
    // Counted in double because the product of two large int ranges could overflow. 8 by 8 cells
    // give 64 and are still linked; 100 by 1 give 100 and go to wide_.
    double cells = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
    if (cells > kMostCells) {
        placed.wide = true;
        wide_.push_back(index);
        return;
    }
    LinkCells(index);
}

void SceneryGrid::LinkCells(int index) {
    const Entry& cells = entries_[static_cast<size_t>(index)];
    const int x0 = cells.x0, x1 = cells.x1, z0 = cells.z0, z1 = cells.z1;
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            int s;
            if (freeSlot_ >= 0) {
                s = freeSlot_;
                freeSlot_ = slots_[static_cast<size_t>(s)].nextOfEntry;
            } else {
                s = static_cast<int>(slots_.size());
                slots_.emplace_back();
            }
            int bucket = Bucket(cx, cz);
            Entry& e = entries_[static_cast<size_t>(index)];
            // This reference is taken only now, because emplace_back above may have moved the
            // slots.
            Slot& slot = slots_[static_cast<size_t>(s)];
            slot.entry = index;
            slot.bucket = bucket;
            slot.prev = -1;
            slot.next = heads_[static_cast<size_t>(bucket)];
            if (slot.next >= 0) slots_[static_cast<size_t>(slot.next)].prev = s;
            heads_[static_cast<size_t>(bucket)] = s;
            slot.nextOfEntry = e.firstSlot;
            e.firstSlot = s;
        }
}

void SceneryGrid::Insert(btCollisionObject* object) {
    int index;
    if (freeEntry_ >= 0) {
        index = freeEntry_;
        freeEntry_ = entries_[static_cast<size_t>(index)].nextFree;
    } else {
        index = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    // A reused entry must lose its old stamp and links. Stamp 0 never equals the stamp of a
    // running query, so the entry is not mistaken for one already visited.
    entries_[static_cast<size_t>(index)] = Entry{};
    entries_[static_cast<size_t>(index)].object = object;
    object->setUserIndex(index);
    ++live_;
    Place(index);
    // Counts slots, free ones included, not colliders: with 8192 buckets the grid grows once there
    // are 4097 slots.
    if (slots_.size() * 2 > heads_.size()) Grow();
}

void SceneryGrid::Grow() {
    cells_.SetBucketCount(static_cast<int>(heads_.size() * 2));
    heads_.assign(cells_.BucketCount(), -1);
    slots_.clear();
    freeSlot_ = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.firstSlot = -1;
        // The stored cell ranges are used again and only the buckets are worked out anew; wide
        // entries own no slots and stay in wide_.
        if (e.object && !e.wide) LinkCells(static_cast<int>(i));
    }
}

void SceneryGrid::Remove(btCollisionObject* object) {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    // The index may be left from elsewhere, so the entry must point back to this very object
    // before it is touched.
    if (entries_[static_cast<size_t>(index)].object != object) return;
    Unplace(index);
    Entry& e = entries_[static_cast<size_t>(index)];
    e.object = nullptr;
    e.nextFree = freeEntry_;
    freeEntry_ = index;
    --live_;
    object->setUserIndex(-1);
}

void SceneryGrid::Update(btCollisionObject* object) {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    if (entries_[static_cast<size_t>(index)].object != object) return;
    Place(index);
}

}  // namespace engine

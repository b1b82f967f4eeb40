/*
 * Keeps movers in a slot table and threads a doubly linked list for each hash bucket through it,
 * with slot numbers as links so the table may reallocate. Insert writes the slot number into the
 * object's user index, which Remove and the one-argument Update read back to find the entry.
 * Placing an entry refreshes its box and relinks it only when its bucket changes.
 */
#include "engine/physics/MoverGrid.h"

#include <algorithm>

namespace engine {

MoverGrid::MoverGrid(float cellSize, int bucketCount)
    : cells_(cellSize, bucketCount), heads_(cells_.BucketCount(), -1) {}

void MoverGrid::Link(int index, int bucket) {
    Entry& e = entries_[static_cast<size_t>(index)];
    int& head = heads_[static_cast<size_t>(bucket)];
    e.bucket = bucket;
    e.prev = -1;
    e.next = head;
    if (head >= 0) entries_[static_cast<size_t>(head)].prev = index;
    head = index;
}

void MoverGrid::Unlink(int index) {
    Entry& e = entries_[static_cast<size_t>(index)];
    // Bucket -1 marks an entry that is in no list, such as one just inserted, so Place can unlink
    // without checking first.
    if (e.bucket < 0) return;
    if (e.prev >= 0)
        entries_[static_cast<size_t>(e.prev)].next = e.next;
    else
        heads_[static_cast<size_t>(e.bucket)] = e.next;
    if (e.next >= 0) entries_[static_cast<size_t>(e.next)].prev = e.prev;
    e.bucket = e.prev = e.next = -1;
}

void MoverGrid::Place(int index, const btCollisionShape& shape) {
    Entry& e = entries_[static_cast<size_t>(index)];
    shape.getAabb(e.object->getWorldTransform(), e.lo, e.hi);
    // The reach only grows, even after Remove. Query widens its box by it, so a value below a held
    // mover's half size could skip that mover's cell.
    reachX_ = std::max(reachX_, 0.5f * (e.hi.x() - e.lo.x()));
    reachZ_ = std::max(reachZ_, 0.5f * (e.hi.z() - e.lo.z()));
    int bucket = Bucket(CellOf(0.5f * (e.lo.x() + e.hi.x())), CellOf(0.5f * (e.lo.z() + e.hi.z())));
    if (bucket == e.bucket) return;
    Unlink(index);
    Link(index, bucket);
}

void MoverGrid::Grow() {
    cells_.SetBucketCount(static_cast<int>(heads_.size() * 2));
    heads_.assign(cells_.BucketCount(), -1);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.object || e.bucket < 0) continue;  // free, or not placed yet
        e.bucket = -1;
        Link(static_cast<int>(i),
             Bucket(CellOf(0.5f * (e.lo.x() + e.hi.x())), CellOf(0.5f * (e.lo.z() + e.hi.z()))));
    }
}

int MoverGrid::Insert(btCollisionObject* object, int layer) {
    int index;
    if (freeHead_ >= 0) {
        index = freeHead_;
        // The free link must be read before the reset below wipes it.
        freeHead_ = entries_[static_cast<size_t>(index)].next;
    } else {
        index = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<size_t>(index)];
    e = Entry{};
    e.object = object;
    e.layer = std::clamp(layer, 0, 31);
    object->setUserIndex(index);
    if (layerCounts_[e.layer]++ == 0) layers_ |= 1u << e.layer;
    ++live_;
    // Growing before Place means the new entry still has bucket -1 and is linked once, under the
    // new mask. With 4096 lists, the 2049th mover triggers it.
    if (static_cast<size_t>(live_) * 2 > heads_.size()) Grow();
    Place(index, *object->getCollisionShape());
    return index;
}

void MoverGrid::Remove(btCollisionObject* object) {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    Entry& e = entries_[static_cast<size_t>(index)];
    // An index in range proves nothing by itself; the slot must also name this object.
    if (e.object != object) return;
    Unlink(index);
    if (--layerCounts_[e.layer] == 0) layers_ &= ~(1u << e.layer);
    --live_;
    e.object = nullptr;
    e.next = freeHead_;
    freeHead_ = index;
    object->setUserIndex(-1);
}

void MoverGrid::Update(btCollisionObject* object) {
    Update(object->getUserIndex(), object, object->getCollisionShape());
}

void MoverGrid::Update(int place, btCollisionObject* object, const btCollisionShape* shape) {
    if (place < 0 || place >= static_cast<int>(entries_.size())) return;
    if (entries_[static_cast<size_t>(place)].object != object) return;
    Place(place, *shape);
}

}  // namespace engine

#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ExactQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryFilter.h"
#include "engine/physics/QueryLog.h"
#include "engine/physics/SceneryGrid.h"
#include "engine/physics/WorldQueries.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

constexpr int kSlidePasses = 4;
constexpr float kTiny = 1e-6f;

// One Move's sweeps: collide and slide, step-up probes and pushing out of overlaps.
class Slider {
  public:
    Slider(PhysicsWorld& world, btCollisionObject& self, const QueryFilter& filter, float skin,
           float minWalkY, QueryLog* log)
        : world_(world),
          self_(self),
          shape_(static_cast<const btConvexShape*>(self.getCollisionShape())),
          filter_(filter),
          skin_(skin),
          minWalkY_(minWalkY),
          log_(log) {}

    struct Hit {
        bool hit = false;
        float fraction = 1.0f;
        btVector3 normal{0, 0, 0};
        btVector3 point{0, 0, 0};
    };

    Hit Sweep(const btVector3& from, const btVector3& to) const {
        SweepQuery query(from, to, filter_, true);
        if (log_) log_->Sweep(&self_, from, to, filter_.layerMask);
        queries::Sweep(world_, shape_, from, to, query);
        if (!query.hasHit()) return {};
        return {true, query.m_closestHitFraction, query.m_hitNormalWorld.normalized(), query.m_hitPointWorld};
    }

    bool Walkable(const btVector3& n) const { return n.y() >= minWalkY_; }

    // Moves `pos` by `motion`, sliding along at most two planes and along their crease.
    void Slide(btVector3& pos, btVector3 motion) {
        btVector3 planes[2];
        int planeCount = 0;
        for (int pass = 0; pass < kSlidePasses; ++pass) {
            float len = motion.length();
            if (len < kTiny) return;
            Hit h = Sweep(pos, pos + motion);
            if (!h.hit) {
                pos += motion;
                return;
            }
            // A sweep that starts touching reports nothing useful: push out of the overlap and try again.
            if (h.fraction * len < kTiny && !recovered_) {
                recovered_ = true;
                if (PushOut(pos)) {
                    --pass;
                    continue;
                }
            }
            btVector3 dir = motion / len;
            float advance = std::max(0.0f, h.fraction * len - skin_);
            pos += dir * advance;
            motion -= dir * advance;
            Note(h.normal);
            motion = AlongPlane(motion, h.normal);
            if (planeCount == 2) return;
            if (planeCount == 1 && motion.dot(planes[0]) < -kTiny) {
                // Caught between two planes: only the line where they meet is left.
                btVector3 crease = planes[0].cross(h.normal);
                if (crease.length2() < kTiny) return;
                crease.normalize();
                motion = crease * motion.dot(crease);
            }
            planes[planeCount++] = h.normal;
        }
    }

    // Pushes `pos` out of whatever the capsule sinks into; true when it moved.
    bool PushOut(btVector3& pos) {
        bool moved = false;
        for (int i = 0; i < 3; ++i) {
            self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
            PenetrationQuery query(filter_);
            if (log_) log_->Contact(&self_, pos, filter_.layerMask);
            queries::Contact(world_, &self_, query);
            if (query.count == 0 || query.push.length2() < kTiny * kTiny) break;
            pos += query.push + query.push.normalized() * (skin_ * 0.5f);
            moved = true;
        }
        return moved;
    }

    void Note(const btVector3& n) {
        if (Walkable(n))
            flags = flags | CollisionFlags::Below;
        else if (n.y() < -0.5f)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
    }

    CollisionFlags flags = CollisionFlags::None;

  private:
    // What is left of `motion` after the plane of `n` stops it. A slope too steep to walk acts as a wall:
    // it may not lift the mover.
    btVector3 AlongPlane(btVector3 motion, const btVector3& n) const {
        float into = motion.dot(n);
        if (into < 0) motion -= n * into;
        if (!Walkable(n) && n.y() > 0 && motion.y() > 0) motion.setY(0);
        return motion;
    }

    PhysicsWorld& world_;
    btCollisionObject& self_;
    const btConvexShape* shape_;
    QueryFilter filter_;
    float skin_;
    float minWalkY_;
    QueryLog* log_;
    bool recovered_ = false;
};

float Horizontal2(const btVector3& v) {
    return v.x() * v.x() + v.z() * v.z();
}

// A box lying level (turned about y by quarter turns at most): its box is its shape, its top is flat.
bool LevelBox(const btCollisionObject& o) {
    if (o.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btMatrix3x3& basis = o.getWorldTransform().getBasis();
    constexpr float kSquare = 1e-5f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            float v = std::abs(basis[r][c]);
            if (v > kSquare && v < 1.0f - kSquare) return false;
        }
    return std::abs(basis[1][1]) >= 1.0f - kSquare;
}

// Whether the rectangle [lo, hi] over x and z lies wholly on the union of `count` boxes' tops: every cell
// that their edges cut it into lies on one of them. Boxes meeting edge to edge (tiles in a row) leave no gap;
// a seam narrower than a thousandth of a unit is no gap either.
bool Covered(const btVector3& lo, const btVector3& hi, const btVector3* boxLo, const btVector3* boxHi,
             int count) {
    constexpr float kSeam = 1e-3f;
    constexpr int kMostCuts = 2 + 2 * 8;
    float xs[kMostCuts], zs[kMostCuts];
    int nx = 0, nz = 0;
    xs[nx++] = lo.x();
    xs[nx++] = hi.x();
    zs[nz++] = lo.z();
    zs[nz++] = hi.z();
    for (int i = 0; i < count; ++i) {
        for (float x : {boxLo[i].x(), boxHi[i].x()})
            if (x > lo.x() && x < hi.x()) xs[nx++] = x;
        for (float z : {boxLo[i].z(), boxHi[i].z()})
            if (z > lo.z() && z < hi.z()) zs[nz++] = z;
    }
    std::sort(xs, xs + nx);
    std::sort(zs, zs + nz);
    for (int i = 0; i + 1 < nx; ++i)
        for (int j = 0; j + 1 < nz; ++j) {
            const float x = 0.5f * (xs[i] + xs[i + 1]), z = 0.5f * (zs[j] + zs[j + 1]);
            bool on = false;
            for (int k = 0; k < count && !on; ++k)
                on = x >= boxLo[k].x() - kSeam && x <= boxHi[k].x() + kSeam && z >= boxLo[k].z() - kSeam &&
                     z <= boxHi[k].z() + kSeam;
            if (!on) return false;
        }
    return true;
}

// Flat ground: when the mover's footprint stays on the level tops of boxes at one height from start to end
// (one box or several edge to edge), and nothing else in reach comes near the capsule on the way it takes,
// the motion meets a plane. The sweeps would stop the capsule a skin short of it along the motion and slide
// the rest along it; that is done here in closed form (and written down as the sweeps it stands for, so a
// floor replay sees the same queries). False: ask Bullet.
bool MoveOverFlatGround(PhysicsWorld& physics, const btCollisionObject& self, const btCollisionShape* shape,
                        const QueryFilter& filter, float skin, const btVector3& start,
                        const btVector3& motion, btVector3& pos, CollisionFlags& flags) {
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    const float radius = capsule->getRadius();
    const float bottom = start.y() - capsule->getHalfHeight() - radius;
    const btVector3 end = start + motion;
    btVector3 lo, hi, lo2, hi2;
    capsule->getAabb(btTransform(btQuaternion::getIdentity(), start), lo, hi);
    capsule->getAabb(btTransform(btQuaternion::getIdentity(), end), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    const btVector3 slack(skin + 0.05f, skin + 0.05f, skin + 0.05f);
    lo -= slack;
    hi += slack;
    bool crowd = false;
    if (physics.movers().layers() & filter.layerMask)
        physics.movers().Query(lo, hi, [&](btCollisionObject* o) { crowd |= filter.Accepts(o); });
    if (crowd) return false;
    // What it can reach: few boxes.
    constexpr int kMost = 8;
    const btCollisionObject* boxes[kMost];
    btVector3 boxLo[kMost], boxHi[kMost];
    int count = 0;
    bool other = false;
    physics.scenery().Query(
        lo, hi, [&](btCollisionObject* o, const btVector3& boxMin, const btVector3& boxMax) {
            if (other || !filter.Accepts(o)) return;
            if (count == kMost || o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
                other = true;
                return;
            }
            boxes[count] = o;
            boxLo[count] = boxMin;
            boxHi[count] = boxMax;
            ++count;
        });
    if (other) return false;

    // The floor: the level boxes at the height of the one under the start, which must hold the whole
    // footprint from start to end. Every other box is an obstacle.
    const btVector3 footLo(std::min(start.x(), end.x()) - radius, 0, std::min(start.z(), end.z()) - radius);
    const btVector3 footHi(std::max(start.x(), end.x()) + radius, 0, std::max(start.z(), end.z()) + radius);
    constexpr float kSameHeight = 1e-4f;
    int under = -1;
    for (int i = 0; i < count && under < 0; ++i)
        if (LevelBox(*boxes[i]) && start.x() >= boxLo[i].x() && start.x() <= boxHi[i].x() &&
            start.z() >= boxLo[i].z() && start.z() <= boxHi[i].z())
            under = i;
    if (count > 0 && under < 0) return false;
    const bool supported = count > 0;
    const float top = supported ? boxHi[under].y() : 0.0f;
    btVector3 floorLo[kMost], floorHi[kMost];
    const btCollisionObject* obstacles[kMost];
    int floors = 0, obstacleCount = 0;
    for (int i = 0; i < count; ++i) {
        if (LevelBox(*boxes[i]) && std::abs(boxHi[i].y() - top) <= kSameHeight) {
            floorLo[floors] = boxLo[i];
            floorHi[floors] = boxHi[i];
            ++floors;
        } else {
            obstacles[obstacleCount++] = boxes[i];
        }
    }
    if (supported && !Covered(footLo, footHi, floorLo, floorHi, floors)) return false;
    if (supported && bottom < top) return false;  // sunk into it: the sweeps push it out

    // The way it takes: down to the plane (where a sweep would meet it), back a skin, and along it.
    const float len = motion.length();
    if (len < kTiny) {
        pos = start;
        return true;
    }
    const float gap = bottom - top;
    const bool meets = supported && motion.y() < 0 && gap + motion.y() <= 0;
    btVector3 contact = end, onPlane = start, rest(0, 0, 0);
    const btVector3 dir = motion / len;
    if (meets) {
        const float along = gap / -motion.y() * len;
        const float advance = std::max(0.0f, along - skin);
        contact = start + dir * along;
        onPlane += dir * advance;
        rest = motion - dir * advance;
        rest.setY(std::max(0.0f, rest.y()));  // what the plane leaves of the motion
    }
    // An obstacle the capsule comes near on that way would stop or turn it: the sweeps decide then.
    for (int i = 0; i < obstacleCount; ++i)
        if (exact::SweepMayTouch(*capsule, start, contact, *obstacles[i]) ||
            (meets && exact::SweepMayTouch(*capsule, onPlane, onPlane + rest, *obstacles[i])))
            return false;

    QueryLog* log = physics.queryLog();
    if (log) log->Sweep(&self, start, end, filter.layerMask);
    if (!meets) {
        pos = end;
        return true;
    }
    pos = onPlane;
    flags = flags | CollisionFlags::Below;
    if (rest.length() < kTiny) return true;
    if (log) log->Sweep(&self, pos, pos + rest, filter.layerMask);
    pos += rest;
    return true;
}

}  // namespace

std::unique_ptr<btCollisionShape> CharacterMover::CreateShape(const glm::vec3& scale) const {
    return MakeUprightCapsule(radius_, height_, scale);
}

bool CharacterMover::ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    ResizeUprightCapsule(shape, radius_, height_, scale);
    return true;
}

void CharacterMover::SetDetectCollisions(bool detect) {
    if (detectCollisions_ == detect) return;
    detectCollisions_ = detect;
    Rejoin();  // the broadphase pairs change with it
}

void CharacterMover::SetHeight(float height) {
    height_ = height;
    RebuildShape();
}

void CharacterMover::SetRadius(float radius) {
    radius_ = radius;
    RebuildShape();
}

uint32_t CharacterMover::CollisionMaskNow() {
    const uint64_t layers = GameObject::layerChanges();
    const uint64_t matrix = physics_->collisionMatrixChanges();
    if (maskKept_.layerChanges != layers || maskKept_.matrixChanges != matrix)
        maskKept_ = {layers, matrix, physics_->CollisionMask(gameObject()->layer())};
    return maskKept_.mask;
}

void CharacterMover::PrefetchMoveReads() const {
    if (object_) PrefetchLines(object_.get(), 0, 128);  // its world transform
    if (shape_) PrefetchLines(shape_.get(), 0, 128);
}

CollisionFlags CharacterMover::Move(const glm::vec3& delta) {
    if (!physics_) return CollisionFlags::None;
    // Queries must see this frame's poses, this mover's own teleports included.
    physics_->SyncTransforms();
    PhysicsWorld& world = *physics_;
    const btVector3 start = object_->getWorldTransform().getOrigin();
    QueryFilter filter{CollisionMaskNow(), false, object_.get()};
    float minWalkY = std::cos(std::clamp(slopeLimit_, 0.0f, 90.0f) * math::kDeg2Rad) - 1e-4f;
    bool wasGrounded = isGrounded();

    btVector3 pos = start;
    CollisionFlags flags = CollisionFlags::None;
    // The shape as the collider holds it: the same as the object's, without reading the object for it.
    if (MoveOverFlatGround(world, *object_, shape_.get(), filter, skinWidth_, start, ToBt(delta), pos,
                           flags)) {
        ++physics_->unsweptMoves_;
    } else {
        Slider slide(world, *object_, filter, skinWidth_, minWalkY, physics_->queryLog());
        slide.Slide(pos, ToBt(delta));
        flags = slide.flags;
    }

    // Blocked on the ground: see whether lifting by the step offset clears the obstacle.
    btVector3 horizontal(delta.x, 0, delta.z);
    bool onGround = wasGrounded || HasFlag(flags, CollisionFlags::Below);
    if (HasFlag(flags, CollisionFlags::Sides) && onGround && stepOffset_ > 0 && delta.y <= 0 &&
        horizontal.length2() > kTiny * kTiny) {
        Slider step(world, *object_, filter, skinWidth_, minWalkY, physics_->queryLog());
        btVector3 p = start;
        Slider::Hit up = step.Sweep(p, p + btVector3(0, stepOffset_, 0));
        float rise = up.hit ? std::max(0.0f, up.fraction * stepOffset_ - skinWidth_) : stepOffset_;
        p.setY(p.y() + rise);
        step.Slide(p, horizontal);
        float drop = rise + std::max(0.0f, -delta.y) + skinWidth_;
        Slider::Hit down = step.Sweep(p, p - btVector3(0, drop, 0));
        // It may land on the ledge's edge, as long as that edge is no higher than the step offset.
        const auto* capsule = static_cast<const btCapsuleShape*>(object_->getCollisionShape());
        float feet = start.y() - capsule->getHalfHeight() - capsule->getRadius();
        bool landed =
            down.hit && down.normal.y() > kTiny && down.point.y() <= feet + stepOffset_ + skinWidth_;
        if (landed && Horizontal2(p - start) > Horizontal2(pos - start) + kTiny) {
            p.setY(p.y() - std::max(0.0f, down.fraction * drop - skinWidth_));
            pos = p;
            flags = step.flags | CollisionFlags::Below;
        }
    }

    object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    if (QueryLog* log = physics_->queryLog()) log->Pose(object_.get(), object_->getWorldTransform());
    physics_->UpdateBounds(*this);
    Transform* t = transform();
    glm::vec3 moved = ToGlm(pos) - center() * syncedScale_;
    // Bullet has this pose already; a transform shared with other colliders still tells them.
    if (t->colliders_ == this && !nextOnTransform_)
        t->SetPositionFromPhysics(moved);
    else
        t->SetPosition(moved);
    syncedPosition_ = t->position();

    float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? ToGlm(pos - start) / dt : glm::vec3(0.0f);
    flags_ = flags;
    return flags;
}

}  // namespace engine

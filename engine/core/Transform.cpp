/*
 * Keeps a tree of local poses and works out world poses when they are read. Pose setters store
 * local values, converting world input through the parent first, and end in MarkDirty, which
 * raises a per-thread change count and queues the tracked transforms of the subtree with the
 * World. Matrix and rotation reads go through UpdateWorld, which brings the ancestors up to date
 * first and recomputes only if the local pose or the parent's version changed. Re-parenting keeps
 * child lists, tracked counts, scene and active state in step with the new place in the tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Changes to any transform (of this thread's worlds) so far: a transform brought up to date since the last
// one needs no look at its parents.
thread_local uint64_t g_changes = 1;
}  // namespace

// The copy starts with dirty_ set and checkedAt_ at 0, while g_changes is at least 1, so its first
// read computes the world pose without a MarkDirty. Tracking, reporting and watching are not
// carried over.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
    if (tracked_ && trackedQueued_)
        if (World* w = World::TryCurrent()) w->ForgetTracked(this);
}

void Transform::MarkDirty() {
    // Only this transform is marked: a child finds out when it is read, from its parent's version.
    dirty_ = true;
    // Outdates the checkedAt_ stamp of the thread's transforms, so the next read of a descendant
    // looks at its parents again instead of returning early.
    ++g_changes;
    if (reportsToParent_ && parent_) ++parent_->childChanges_;
    if (trackedInSubtree_ > 0) QueueTrackedInSubtree();
}

void Transform::QueueTrackedInSubtree() {
    QueueIfTracked();
    // The count includes this transform, so a tracked one with a count of 1, or an untracked one
    // with 0, has nothing to find further down and the walk stops.
    if (trackedInSubtree_ == (tracked_ ? 1 : 0)) return;  // nothing tracked below
    for (Transform* c : children_)
        if (c->trackedInSubtree_ > 0) c->QueueTrackedInSubtree();
}

// The flag keeps a transform from being queued twice: further changes pass it over until
// ClearTrackedChange resets it.
void Transform::QueueIfTracked() {
    if (!tracked_ || trackedQueued_) return;
    trackedQueued_ = true;
    if (World* w = World::TryCurrent()) w->OnTransformTracked(this);
}

// Adds to this transform and each ancestor, so a whole subtree can be counted in or out with one
// call on its parent.
void Transform::AddTrackedCount(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->trackedInSubtree_ += delta;
}

namespace {

// translate(p) * mat4_cast(q) * scale(s), built directly: every term the three products add besides these
// is a zero, so the values are the same.
glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    glm::mat3 r = glm::mat3_cast(q);
    // Scale multiplies the columns, not the rows, so a child is stretched along its own axes
    // before it is turned.
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                     glm::vec4(p, 1.0f));
}

// The origin of a child at local position p: the last column of parent * local, as WorldMatrix adds it.
glm::vec4 ChildOrigin(const glm::mat4& parent, const glm::vec3& p) {
    // Float sums depend on their order. UpdateWorld and ChildPosition both add the terms here,
    // which is what makes their results agree to the bit.
    return parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
}

// The world rotation of a child, as UpdateWorld works it out.
glm::quat ChildWorldRotation(const glm::quat& parent, const glm::quat& local, bool unturned) {
    return unturned ? glm::normalize(parent) : glm::normalize(parent * local);
}

// parent * local for a local matrix as LocalMatrix builds it, in the order glm's product adds its terms,
// without the terms that the zeros of the local matrix's last row make zero.
glm::mat4 WorldMatrix(const glm::mat4& parent, const glm::mat4& local) {
    glm::mat4 m;
    for (int c = 0; c < 3; ++c)
        m[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2];
    m[3] = ChildOrigin(parent, glm::vec3(local[3]));
    return m;
}

}  // namespace

void Transform::UpdateWorld() const {
    // A read costs one comparison while nothing moves. After a change anywhere, each transform
    // read walks up its parents once and is stamped again.
    if (checkedAt_ == g_changes) return;  // nothing anywhere changed since this one was brought up to date
    if (!parent_) {
        if (dirty_) {
            world_ = LocalMatrix(localPosition_, localRotation_, localScale_);
            worldRotation_ = localRotation_;
            ++worldVersion_;
        }
    } else {
        parent_->UpdateWorld();
        // The parent is current by now, so its version can be trusted for the comparison. If it
        // was recomputed twice since the last read, going from 4 to 6, this child still recomputes
        // only once.
        if (dirty_ || parentVersion_ != parent_->worldVersion_) {
            bool unturned = Unturned();
            if (unturned) {
                // Only moved from its parent (a probe, a seat): the products with the identity are the
                // parent's own columns.
                world_ = parent_->world_;
                world_[3] = ChildOrigin(parent_->world_, localPosition_);
            } else {
                world_ =
                    WorldMatrix(parent_->world_, LocalMatrix(localPosition_, localRotation_, localScale_));
            }
            worldRotation_ = ChildWorldRotation(parent_->worldRotation_, localRotation_, unturned);
            parentVersion_ = parent_->worldVersion_;
            ++worldVersion_;
        }
    }
    // Stamped even when nothing was recomputed, so that a change elsewhere in the world costs this
    // transform one check, not one for every read.
    dirty_ = false;
    checkedAt_ = g_changes;
}

// The comparison is exact: a rotation that is only nearly the identity takes the full matrix
// product.
bool Transform::Unturned() const {
    return localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f);
}

Transform::LocalPose Transform::localPose() const {
    return {localPosition_, localRotation_, Unturned()};
}
glm::vec3 Transform::ChildPosition(const LocalPose& child) const {
    return glm::vec3(ChildOrigin(localToWorldMatrix(), child.position));
}
glm::quat Transform::ChildRotation(const LocalPose& child) const {
    return ChildWorldRotation(rotation(), child.rotation, child.unturned);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalised on the way in, so rounding errors do not build up when Rotate multiplies onto the
    // stored value again and again.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation_);
}
// Stored as a quaternion, so the angles may read back in another form: -90 about y comes back as
// 270.
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    // This call has to come first: it may raise worldVersion_, which the checks below compare with
    // the version the inverse was made from.
    const glm::mat4& world = localToWorldMatrix();
    if (!inverse_) inverse_ = std::make_unique<Inverse>(Inverse{glm::inverse(world), worldVersion_});
    if (inverse_->version != worldVersion_) *inverse_ = {glm::inverse(world), worldVersion_};
    return inverse_->matrix;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
void Transform::SetPosition(const glm::vec3& p) {
    // With an unturned, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
    // (2, 0, 0). A root stores the position as it is.
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}
void Transform::SetPositionFromPhysics(const glm::vec3& p) {
    bool queued = trackedQueued_;
    trackedQueued_ = true;  // so that QueueIfTracked passes this one over
    SetPosition(p);
    // Puts back the earlier flag instead of clearing it, so a change that was already queued stays
    // pending.
    trackedQueued_ = queued;
}
glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
void Transform::SetRotation(const glm::quat& q) {
    // Taking the parent's turn off on the left makes parent * local give q again: under a parent
    // turned 90 about y, a world turn of 90 is stored as the identity.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::Euler(degrees));
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_) {
        SetLocalPositionAndRotation(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)),
                                    glm::inverse(parent_->rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}
// Multiplies the scales axis by axis up to the root and ignores rotations, so it is not the exact
// stretch when a turned child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

glm::vec3 Transform::forward() const {
    return Forward(rotation());
}
// A quarter turn about y has y and w near 0.7071, which gives (1, 0, 0): +z turns toward +x.
glm::vec3 Transform::Forward(const glm::quat& q) {
    // q * (0, 0, 1) without the terms the zeros of (0, 0, 1) make zero: the same values.
    return {(q.y * q.w + q.z * q.x) * 2.0f, (-(q.x * q.w) + q.z * q.y) * 2.0f,
            1.0f + (-(q.x * q.x) - q.y * q.y) * 2.0f};
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
void Transform::SetForward(const glm::vec3& direction) {
    SetRotation(math::LookRotation(direction));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
// Applies rotation only, so the length of d is kept; TransformPoint also applies scale and
// position.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
void Transform::Translate(const glm::vec3& worldDelta) {
    SetPosition(position() + worldDelta);
}
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes; on the left it would turn
    // about the parent's.
    SetLocalRotation(localRotation_ * math::Euler(eulerDegrees));
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(math::LookRotation(target - position(), worldUp));
}

void Transform::DetachFromParent() {
    if (watched_ || (parent_ && parent_->watched_)) ++watchedHierarchyChanges_;
    if (!parent_) return;
    if (reportsToParent_) ++parent_->childChanges_;
    // The ancestors lose the count of the whole subtree, and this must happen while parent_ still
    // leads to them.
    if (trackedInSubtree_) parent_->AddTrackedCount(-trackedInSubtree_);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    if (GameObject* go = gameObject()) go->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values and the active state are read before detaching, since both depend on the old
    // parent.
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    bool wasActive = gameObject() && gameObject()->activeInHierarchy();
    if (newParent && newParent->watched_) ++watchedHierarchyChanges_;
    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        if (trackedInSubtree_) newParent->AddTrackedCount(trackedInSubtree_);
    }
    if (GameObject* go = gameObject()) go->RefreshActiveInHierarchy();
    if (keepWorld) {
        if (newParent) {
            localPosition_ = glm::vec3(newParent->worldToLocalMatrix() * glm::vec4(p, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * r);
            // A world scale of 2 under a parent whose scale multiplies out to 4 is stored as 0.5.
            localScale_ = s / newParent->lossyScale();
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    // Needed even without keepWorld: the new parent's version may happen to equal the stored
    // parentVersion_, and only dirty_ then forces the recomputation.
    MarkDirty();
    if (GameObject* go = gameObject()) {
        if (World* w = go->world_) {
            // The object takes over its new parent's scene; one that becomes a root stays in the
            // scene it was in.
            if (newParent && newParent->gameObject()->scene() != go->scene())
                w->SetSceneRecursive(go, newParent->gameObject()->scene());
            bool isActive = go->activeInHierarchy();
            // Runs last, once parent, pose and scene are settled, and only if the move really
            // changed the active state. Templates are left out.
            if (!go->isTemplate() && wasActive != isActive) {
                if (isActive)
                    w->ActivateHierarchy(go);
                else
                    w->DeactivateHierarchy(go);
            }
        }
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    if (watched_) ++watchedHierarchyChanges_;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the erase, so the index counts the list without this transform: as one of
    // three siblings, SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Goes down one level for each name and takes the first match in sibling order, without
// backtracking if a later name is not found below it. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject()->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as its own child, and gives false for a null ancestor.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetTracked(bool tracked) {
    if (tracked_ == tracked) return;
    tracked_ = tracked;
    // tracked_ is set before this, because QueueIfTracked passes over a transform that is not
    // tracked. A newly tracked one is queued at once, without waiting for a change.
    AddTrackedCount(tracked ? 1 : -1);
    if (tracked) {
        QueueIfTracked();
    } else if (trackedQueued_) {
        if (World* w = World::TryCurrent()) w->ForgetTracked(this);
        trackedQueued_ = false;
    }
}

}  // namespace engine

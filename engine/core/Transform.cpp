#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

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
    // A clean transform has clean parents, so a dirty one's subtree is dirty already; only tracked
    // transforms below still need to hear of the change.
    if (dirty_ && trackedInSubtree_ == 0) return;
    dirty_ = true;
    QueueIfTracked();
    for (Transform* c : children_)
        if (!c->dirty_ || c->trackedInSubtree_ > 0) c->MarkDirty();
}

void Transform::QueueIfTracked() {
    if (!tracked_ || trackedQueued_) return;
    trackedQueued_ = true;
    if (World* w = World::TryCurrent()) w->OnTransformTracked(this);
}

void Transform::AddTrackedCount(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->trackedInSubtree_ += delta;
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation_);
}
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
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}
glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
void Transform::SetRotation(const glm::quat& q) {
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
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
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
    SetLocalRotation(localRotation_ * math::Euler(eulerDegrees));
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(math::LookRotation(target - position(), worldUp));
}

void Transform::DetachFromParent() {
    if (watched_ || (parent_ && parent_->watched_)) ++watchedHierarchyChanges_;
    if (!parent_) return;
    if (trackedInSubtree_) parent_->AddTrackedCount(-trackedInSubtree_);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    GameObject::HierarchyChanged();
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    bool wasActive = gameObject() && gameObject()->activeInHierarchy();
    if (newParent && newParent->watched_) ++watchedHierarchyChanges_;
    DetachFromParent();
    parent_ = newParent;
    GameObject::HierarchyChanged();
    if (newParent) {
        newParent->children_.push_back(this);
        if (trackedInSubtree_) newParent->AddTrackedCount(trackedInSubtree_);
    }
    if (keepWorld) {
        if (newParent) {
            localPosition_ = glm::vec3(newParent->worldToLocalMatrix() * glm::vec4(p, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * r);
            localScale_ = s / newParent->lossyScale();
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    MarkDirty();
    if (GameObject* go = gameObject()) {
        if (World* w = go->world_) {
            if (newParent && newParent->gameObject()->scene() != go->scene())
                w->SetSceneRecursive(go, newParent->gameObject()->scene());
            bool isActive = go->activeInHierarchy();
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
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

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

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetTracked(bool tracked) {
    if (tracked_ == tracked) return;
    tracked_ = tracked;
    AddTrackedCount(tracked ? 1 : -1);
    if (tracked) {
        QueueIfTracked();
    } else if (trackedQueued_) {
        if (World* w = World::TryCurrent()) w->ForgetTracked(this);
        trackedQueued_ = false;
    }
}

}  // namespace engine

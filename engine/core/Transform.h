#pragma once
// Transform: position, rotation and scale of a GameObject, local to its parent, and the ordered list of its
// children. Euler angles are degrees, applied z about Z, then x about X, then y about Y; they read back in
// [0, 360). World values are cached and recomputed when read after the transform or a parent changed: a
// change marks only the transform itself, and a read compares the cache with its parent's (a version number),
// so moving a root with many children costs the same as moving a leaf.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class Collider;

class Transform final : public Component {
  public:
    Transform() = default;
    // Copies the local position, rotation and scale only; Instantiate rebuilds parent and children.
    Transform(const Transform& other);
    ~Transform() override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Transform>(*this); }

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 lossyScale() const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const;  // world +z of this transform
    // +z turned by `rotation`, as forward() works it out.
    static glm::vec3 Forward(const glm::quat& rotation);
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(const glm::vec3& direction);

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    void Translate(const glm::vec3& worldDelta);
    // Turns by Euler degrees about the local axes.
    void Rotate(const glm::vec3& eulerDegrees);
    // Faces `target`; +y stays as near to `worldUp` as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by name, or a path of names separated by '/' ("Mesh/idle/Geometry").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // A child's local pose, kept by a holder that reads the child's world pose from this transform's without
    // touching the child (thousands of animals' probes, every frame). ChildPosition and ChildRotation give
    // what the child's own position() and rotation() would read, to the bit.
    struct LocalPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool unturned = true;  // rotation identity and scale one: the child is only moved from its parent
    };
    LocalPose localPose() const;
    glm::vec3 ChildPosition(const LocalPose& child) const;
    glm::quat ChildRotation(const LocalPose& child) const;
    // A holder of children's local poses asks them to report: a reporting child's change of its local pose
    // and its leaving this transform (re-parented or destroyed) each add one to this transform's
    // childChanges().
    void SetReportsToParent(bool reports) { reportsToParent_ = reports; }
    uint32_t childChanges() const { return childChanges_; }

    // Change tracking for the physics layer: a tracked transform is queued in the World once it changes.
    void SetTracked(bool tracked);
    bool tracked() const { return tracked_; }
    bool trackedChangePending() const { return trackedQueued_; }
    void ClearTrackedChange() { trackedQueued_ = false; }
    // SetPosition for the physics layer when it has moved this transform's only collider itself: tracked
    // transforms below hear of the change, this one is not queued (the physics layer knows already).
    void SetPositionFromPhysics(const glm::vec3& p);

    // Change counting for the interface, which walks its trees again only after one changed: a watched
    // transform (one that carries an interface element) counts each change of its parent or of its place
    // among its siblings, and its leaving the hierarchy when destroyed; so does any transform that joins or
    // leaves a watched parent.
    void SetWatched(bool watched) { watched_ = watched; }
    static uint64_t watchedHierarchyChanges() { return watchedHierarchyChanges_; }

  private:
    friend class World;
    friend class PhysicsWorld;
    friend class CharacterMover;
    void MarkDirty();
    void QueueTrackedInSubtree();
    void QueueIfTracked();
    void AddTrackedCount(int delta);
    void UpdateWorld() const;
    bool Unturned() const;
    void DetachFromParent();

    // worldToLocalMatrix as of worldVersion_ `version`: made on the first call (a parent whose children are
    // placed in world coordinates every frame), so the others carry no room for it.
    struct Inverse {
        glm::mat4 matrix;
        uint32_t version;
    };

    // The hierarchy's own bookkeeping, which a frame of the field seldom reads, sits beside the Component
    // base, which it seldom reads either.
    std::vector<Transform*> children_;
    Collider* colliders_ = nullptr;  // the physics layer's colliders following this transform (a list)
    mutable std::unique_ptr<Inverse> inverse_;
    bool watched_ = false;

    // What UpdateWorld and the reads of the world values touch comes last, together and in the order they
    // use it (the parent, the marks of change and the local pose, which a setter writes; the world matrix;
    // the world rotation and the local scale): the field's thousands of transforms are read every frame from
    // memory no cache holds, and every line a read touches is a line fetched. (Aligning this part to a cache
    // line touched fewer lines in a cache simulation but measured slower.)
    Transform* parent_ = nullptr;
    mutable uint64_t checkedAt_ = 0;      // the count of changes anywhere when world_ was last known current
    mutable uint32_t worldVersion_ = 0;   // counts the recomputations of world_
    mutable uint32_t parentVersion_ = 0;  // the parent's worldVersion_ that world_ was computed from
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    int trackedInSubtree_ = 0;   // tracked transforms in this subtree, this one included
    mutable bool dirty_ = true;  // the local values changed since world_ was computed
    bool tracked_ = false;
    bool trackedQueued_ = false;
    bool reportsToParent_ = false;
    uint32_t childChanges_ = 0;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    static inline uint64_t watchedHierarchyChanges_ = 0;
};

}  // namespace engine

#pragma once
// World: owns every scene, game object and template, runs the component hooks and carries out Instantiate
// and Destroy. One World is current at a time (the App's, or a test's); game code reaches it through the
// free functions below, which read like the engine calls the behaviour is written in.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameHookList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // Scenes. New objects without a parent go into the scene being built, else the active scene.
    Scene& CreateScene(int buildIndex, std::string name);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    // The scene of objects that survive single loads.
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;
    Scene* FindScene(int buildIndex) const;
    // Destroys every object of the scene at once (OnDisable, OnDestroy) and forgets the scene.
    void UnloadScene(Scene& scene);
    // While building: objects created without a parent go into this scene.
    void SetBuildTarget(Scene* scene) { buildTarget_ = scene; }

    // Objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // A template: a hierarchy outside every scene. No hook runs on it or on its components.
    GameObject* CreateTemplate(std::string name);
    // Deep copy of a template or a live object, placed under `parent` (or at the root of the scene new
    // objects go into). Copies keep the original's own active flags; internal Refs point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Destroyed at the end of this frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroyed now.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Moves a root object (and its children) into the scene that survives single loads.
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // An active object by name, or by a path from a root ("Canvas/Panels/Game").
    GameObject* Find(std::string_view pathOrName) const;
    std::vector<GameObject*> rootObjects(const Scene& scene) const;
    size_t objectCount() const { return objects_.size(); }
    // Entries of the list the start pass walks: the components that have not started, and a few slots of
    // forgotten ones between compactions.
    size_t unstartedListSize() const { return unstarted_.size(); }
    // Components that run `hook` (a Component::FrameHook) in the next frame: started, enabled, on an active
    // object, and not pausing the hook.
    size_t runningCount(unsigned hook) const { return HookList(hook).size(); }

    // Frame steps, called by the App in the order of docs/frame-order.md.
    void RunFixedUpdates();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void FlushDestroys();

    // Transforms with tracking on that changed since the last TakeTrackedChanges.
    std::vector<Transform*>& trackedChanges() { return trackedChanges_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    GameObject* NewObject(std::string name, Scene* scene);
    Scene* SceneForNewRoot() const;
    void Register(Component* c);
    void Unregister(Component* c);
    // Lists `c` for the frame hooks it runs now and unlists it from the rest; called whenever it starts, is
    // enabled or disabled, its object's activity in the hierarchy changes, or it is destroyed.
    void Relist(Component* c);
    FrameHookList& HookList(unsigned hook) { return hookLists_[HookIndex(hook)]; }
    const FrameHookList& HookList(unsigned hook) const { return hookLists_[HookIndex(hook)]; }
    static size_t HookIndex(unsigned hook) {
        return hook == Component::kUpdateHook ? 0 : hook == Component::kLateUpdateHook ? 1 : 2;
    }
    void ActivateHierarchy(GameObject* root);    // Awake / OnEnable for what became active
    void DeactivateHierarchy(GameObject* root);  // OnDisable for what became inactive
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void SetSceneRecursive(GameObject* object, Scene* scene);
    GameObject* CopyHierarchy(const GameObject& original, Transform* parent, Scene* scene);
    void OnTransformTracked(Transform* t);
    void ForgetTracked(Transform* t);
    void ForgetUnstarted(Component* c);
    void CompactUnstarted();
    // The scratch list of the hierarchy walk at `depth` (hooks may activate or deactivate objects in turn).
    std::vector<Ref<Component>>& PendingHooks(size_t depth);
    std::vector<GameObject*>& WalkStack(size_t depth);
    // Calls `hook` on every started, enabled component of an active object whose class overrides `frameHook`,
    // in registration order.
    template <class Hook>
    void ForEachRunnable(unsigned frameHook, Hook hook);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* activeScene_ = nullptr;
    Scene* buildTarget_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    uint64_t nextRunOrder_ = 1;  // the registration order of the next component
    // The components that run Update, LateUpdate and FixedUpdate now (HookIndex).
    FrameHookList hookLists_[3];
    std::vector<Component*> unstarted_;  // registered components that have not started, in creation order
    size_t unstartedHoles_ = 0;          // forgotten entries of unstarted_, null until compacted
    bool runningStarts_ = false;
    // Reused by ActivateHierarchy / DeactivateHierarchy, one pair per nesting depth, so that waking and
    // putting objects to sleep allocates nothing once the lists have grown. (A deque: a nested walk may add a
    // depth while an outer one holds its lists.)
    std::deque<std::vector<Ref<Component>>> pendingHooks_;
    std::deque<std::vector<GameObject*>> walkStacks_;
    size_t hierarchyWalkDepth_ = 0;
    std::vector<GameObject*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<Transform*> trackedChanges_;
    bool tearingDown_ = false;
};

// The engine calls as game code writes them.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent = nullptr) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* object) {
    World::Current().Destroy(object);
}
inline void Destroy(Component* component) {
    World::Current().Destroy(component);
}
inline void DestroyImmediate(GameObject* object) {
    World::Current().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(GameObject* object) {
    World::Current().DontDestroyOnLoad(object);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& object : objects_) {
        if (object->isTemplate() || object->destroyQueued_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (T* c = object->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& object : objects_) {
        if (object->isTemplate() || object->destroyQueued_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (T* c : object->GetComponents<T>())
            out.push_back(c);
    }
    return out;
}

}  // namespace engine

/*
 * Creates, copies and destroys object hierarchies and runs the component hooks at each stage.
 * Instantiate copies a tree, registers its components and wakes the active ones; RunStarts then
 * marks components as started, and Relist puts them on the per-hook lists that the frame passes
 * walk. Destroy only queues, FlushDestroys drains the queues, and DestroyNow and
 * DestroyComponentNow do the removal. The pending and unstarted lists hold plain pointers, so
 * their entries have to go before the owning vectors free what they point to.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// Instantiate points this at its own context for the length of the copy. CopyHierarchy
// dereferences it without a check, so it must be set first.
detail::CloneContext* detail::CloneContext::active = nullptr;

namespace {

// The frame hooks a component may have, each with a list of its own.
constexpr unsigned kFrameHooks[] = {Component::kUpdateHook, Component::kLateUpdateHook,
                                    Component::kFixedUpdateHook};

World* g_current = nullptr;

// A hook that throws is logged and skipped; the frame goes on.
template <class Fn>
void SafeCall(Component* c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        std::string name = c->gameObject() ? c->gameObject()->name() : std::string("?");
        Log::Error("World",
                   "exception in " + std::string(hook) + " of a component on '" + name + "': " + e.what());
    } catch (...) {
        std::string name = c->gameObject() ? c->gameObject()->name() : std::string("?");
        Log::Error("World",
                   "unknown exception in " + std::string(hook) + " of a component on '" + name + "'");
    }
}

// Appends in pre-order, parents before children, with the root first. It does not clear the list,
// so a caller that collects twice has to empty it in between, as DestroyNow does.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->transform()->children())
        CollectSubtree(child->gameObject(), out);
}

// Marks one level of a hierarchy walk; the walk's scratch lists are emptied (their storage kept) on the way
// out.
class HierarchyWalk {
  public:
    // The caller picks its lists at the current depth before building this. Raising the depth
    // afterwards sends a walk started from inside a hook to the next pair of lists.
    HierarchyWalk(size_t& depth, std::vector<Ref<Component>>& pending, std::vector<GameObject*>& stack)
        : depth_(depth), pending_(pending), stack_(stack) {
        ++depth_;
    }
    ~HierarchyWalk() {
        pending_.clear();
        stack_.clear();
        --depth_;
    }
    HierarchyWalk(const HierarchyWalk&) = delete;
    HierarchyWalk& operator=(const HierarchyWalk&) = delete;

  private:
    size_t& depth_;
    std::vector<Ref<Component>>& pending_;
    std::vector<GameObject*>& stack_;
};

}  // namespace

// The newest World becomes the current one. The persistent scene gets build index -1, which keeps
// CreateScene from making it the active scene.
World::World() {
    g_current = this;
    persistent_ = &CreateScene(-1, "DontDestroyOnLoad");
    persistent_->isLoaded = true;
    trackedChanges_.reserve(1024);
}

World::~World() {
    tearingDown_ = true;
    // Scene objects first (their hooks may still look at templates), then the templates.
    for (Scene* scene : loadedScenes())
        UnloadScene(*scene);
    // The persistent scene loses its objects here but keeps its record. Templates belong to no
    // scene, so no UnloadScene call reaches them and they last until objects_ is cleared.
    UnloadScene(*persistent_);
    objects_.clear();
    if (g_current == this) g_current = nullptr;
}

// Needs a living World, since the pointer is dereferenced unchecked; TryCurrent returns null
// instead.
World& World::Current() {
    return *g_current;
}
World* World::TryCurrent() {
    return g_current;
}

Scene& World::CreateScene(int buildIndex, std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->handle = nextSceneHandle_++;
    scene->buildIndex = buildIndex;
    scene->name = std::move(name);
    scenes_.push_back(std::move(scene));
    // Each Scene has its own heap allocation, so this reference survives growth of scenes_ and
    // stays valid until UnloadScene erases the scene.
    Scene& s = *scenes_.back();
    if (!activeScene_ && buildIndex >= 0) activeScene_ = &s;
    return s;
}

// Returns a separate list, which lets the destructor unload scenes while UnloadScene erases from
// scenes_.
std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.get() != persistent_) out.push_back(s.get());
    return out;
}

Scene* World::FindScene(int buildIndex) const {
    for (auto& s : scenes_)
        if (s->buildIndex == buildIndex && s.get() != persistent_) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene& scene) {
    std::vector<GameObject*> roots = rootObjects(scene);
    for (GameObject* root : roots)
        if (!root->IsDestroyed()) DestroyNow(root);
    if (&scene == persistent_) return;
    if (activeScene_ == &scene) activeScene_ = nullptr;
    if (buildTarget_ == &scene) buildTarget_ = nullptr;
    // The scene is freed here, so the reference must not be used below. Erasing before the search
    // also keeps the unloaded scene from being picked as the new active one.
    std::erase_if(scenes_, [&scene](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    // The oldest remaining scene takes over. If only the persistent scene is left, activeScene_
    // stays null and SceneForNewRoot falls back to the persistent one.
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (s.get() != persistent_) {
                activeScene_ = s.get();
                break;
            }
    }
}

std::vector<GameObject*> World::rootObjects(const Scene& scene) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->scene_ == &scene && !o->transform_->parent()) out.push_back(o.get());
    return out;
}

Scene* World::SceneForNewRoot() const {
    if (buildTarget_) return buildTarget_;
    if (activeScene_) return activeScene_;
    return persistent_;
}

// Every object gets its transform here, as the first entry of components_. No hook runs and
// nothing is registered; Instantiate does that for its copies.
GameObject* World::NewObject(std::string name, Scene* scene) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene)));
    GameObject* go = objects_.back().get();
    auto transform = std::make_unique<Transform>();
    go->transform_ = transform.get();
    transform->BindTo(go);
    go->components_.push_back(std::move(transform));
    return go;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    // A child takes its parent's scene, so a child created under a template has a null scene and
    // belongs to the template too.
    Scene* scene = parent ? parent->gameObject()->scene() : SceneForNewRoot();
    GameObject* go = NewObject(std::move(name), scene);
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->RefreshActiveInHierarchy();
    }
    return go;
}

GameObject* World::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr);
}

void World::Register(Component* c) {
    if (c == c->gameObject_->transform_ || dynamic_cast<Transform*>(c)) return;  // transforms have no hooks
    // The hook mask is stored once, so the Leave calls in Unregister match the Join calls made
    // here even if frameHooks() were to answer differently later.
    c->frameHooks_ = c->frameHooks();
    c->registeredSize_ = static_cast<uint32_t>(c->frameReadSize());
    c->registered_ = true;
    c->runOrder_ = nextRunOrder_++;
    for (unsigned hook : kFrameHooks)
        if (c->frameHooks_ & hook) HookList(hook).Join();
    // The slot is the component's index in unstarted_, which lets ForgetUnstarted clear the entry
    // without a search. CompactUnstarted has to keep it in step.
    c->unstartedSlot_ = static_cast<int>(unstarted_.size());
    unstarted_.push_back(c);
}

void World::Unregister(Component* c) {
    if (!c->registered_) return;
    // Cleared before Relist, which then wants no hooks and takes the component off every list it
    // is on. In the other order a running component would stay listed.
    c->registered_ = false;
    Relist(c);
    for (unsigned hook : kFrameHooks)
        if (c->frameHooks_ & hook) HookList(hook).Leave();
    ForgetUnstarted(c);
}

void World::Relist(Component* c) {
    bool runs = c->registered_ && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_;
    unsigned wanted = runs ? c->frameHooks_ & ~c->pausedHooks_ : 0u;
    // The XOR leaves just the hooks whose state differs. With Update listed and both Update and
    // LateUpdate wanted, only the LateUpdate bit remains, so the component is added to that one
    // list and its Update entry is untouched.
    unsigned changed = wanted ^ c->listedHooks_;
    if (changed == 0) return;
    for (unsigned hook : kFrameHooks) {
        if (!(changed & hook)) continue;
        if (wanted & hook)
            HookList(hook).Add(c, c->runOrder_);
        else
            HookList(hook).Remove(c, c->runOrder_);
    }
    c->listedHooks_ = wanted;
}

void World::EnableComponent(Component* c) {
    if (c->enableHookActive_) return;
    // Set before the hook runs, so an enable requested from inside OnEnable does nothing. The flag
    // also pairs the hooks: DisableComponent calls OnDisable only after an OnEnable.
    c->enableHookActive_ = true;
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::DisableComponent(Component* c) {
    if (!c->enableHookActive_) return;
    c->enableHookActive_ = false;
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

std::vector<Ref<Component>>& World::PendingHooks(size_t depth) {
    if (pendingHooks_.size() <= depth) pendingHooks_.resize(depth + 1);
    return pendingHooks_[depth];
}

std::vector<GameObject*>& World::WalkStack(size_t depth) {
    if (walkStacks_.size() <= depth) walkStacks_.resize(depth + 1);
    return walkStacks_[depth];
}

void World::ActivateHierarchy(GameObject* root) {
    // Snapshot first: hooks may add objects and components, which run their own hooks as they are added.
    size_t depth = hierarchyWalkDepth_;
    std::vector<Ref<Component>>& pending = PendingHooks(depth);
    std::vector<GameObject*>& stack = WalkStack(depth);
    HierarchyWalk walk(hierarchyWalkDepth_, pending, stack);
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skipping an object here also skips its whole subtree, because its children are never
        // pushed.
        if (!go->activeSelf_) continue;
        for (auto& c : go->components_)
            pending.emplace_back(c.get());
        // Children are pushed last to first so that the first is popped first. For a root A with
        // children B and C the stack receives C, then B, and the order is A, B, C.
        auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    // By index: a nested walk uses the lists of the next depth, never these.
    for (size_t i = 0; i < pending.size(); ++i) {
        const Ref<Component>& ref = pending[i];
        Component* c = ref.Get();
        // An earlier hook in this pass may have destroyed the component or switched its object
        // off, so both are checked again just before its own hooks run.
        if (!c || !c->gameObject_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            SafeCall(c, "Awake", [c] { c->Awake(); });
        }
        // Awake may have destroyed the component, so the reference is tested again before enabled_
        // is read. A component that is disabled still gets Awake, but not OnEnable.
        if (ref && c->enabled_) EnableComponent(c);
    }
}

void World::DeactivateHierarchy(GameObject* root) {
    size_t depth = hierarchyWalkDepth_;
    std::vector<Ref<Component>>& pending = PendingHooks(depth);
    std::vector<GameObject*>& stack = WalkStack(depth);
    HierarchyWalk walk(hierarchyWalkDepth_, pending, stack);
    stack.push_back(root);
    // Unlike ActivateHierarchy, this walk also enters inactive objects. DisableComponent ignores
    // components whose OnEnable is not in effect, so no OnDisable runs twice.
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (auto& c : go->components_)
            pending.emplace_back(c.get());
        auto& kids = go->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    for (size_t i = 0; i < pending.size(); ++i)
        if (Component* c = pending[i].Get()) DisableComponent(c);
}

void World::SetSceneRecursive(GameObject* object, Scene* scene) {
    object->scene_ = scene;
    for (Transform* child : object->transform_->children())
        SetSceneRecursive(child->gameObject(), scene);
}

GameObject* World::CopyHierarchy(const GameObject& original, Transform* parent, Scene* scene) {
    // Maps each original object, transform and component to its copy; Instantiate uses the map to
    // redirect references.
    auto& copies = detail::CloneContext::active->copies;
    GameObject* copy = NewObject(original.name_, scene);
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->activeSelf_ = original.activeSelf_;
    copies[&original] = copy;
    for (auto& c : original.components_) {
        // NewObject has already given the copy a transform, so only the local pose is carried
        // over. Cloning it as well would leave the object with two.
        if (c.get() == original.transform_) {
            Transform* t = copy->transform_;
            t->localPosition_ = original.transform_->localPosition_;
            t->localRotation_ = original.transform_->localRotation_;
            t->localScale_ = original.transform_->localScale_;
            copies[original.transform_] = t;
            continue;
        }
        std::unique_ptr<Component> clone = c->Clone();
        clone->BindTo(copy);
        copies[c.get()] = clone.get();
        copy->components_.push_back(std::move(clone));
    }
    copy->ForgetLookups();
    if (parent) {
        copy->transform_->parent_ = parent;
        parent->children_.push_back(copy->transform_);
    }
    copy->RefreshActiveInHierarchy();  // its children are copied after it, under what it is now
    for (Transform* child : original.transform_->children())
        CopyHierarchy(*child->gameObject(), copy->transform_, scene);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : SceneForNewRoot();
    detail::CloneContext context;
    detail::CloneContext* outer = detail::CloneContext::active;
    detail::CloneContext::active = &context;
    GameObject* copy = CopyHierarchy(original, parent, scene);
    detail::CloneContext::active = outer;

    // Done before any hook runs. A reference to a child inside the copied tree is found in the map
    // and moved to the copied child; one to an object outside the tree is not found and keeps its
    // target.
    for (auto& p : context.pending) {
        auto it = context.copies.find(p.source);
        if (it != context.copies.end()) p.rebind(p.ref, it->second);
    }
    if (!scene) return copy;  // copied into a template: stays inert

    std::vector<GameObject*> created;
    // Components on inactive objects are registered too. They wait in the unstarted list until
    // they have been woken and enabled.
    CollectSubtree(copy, created);
    for (GameObject* go : created)
        for (auto& c : go->components_)
            Register(c.get());
    copy->transform_->MarkDirty();
    if (copy->activeInHierarchy()) ActivateHierarchy(copy);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    // Placed before any hook runs, so Awake already sees the final pose.
    Scene* scene = parent ? parent->gameObject()->scene() : SceneForNewRoot();
    // A copy inside a template runs no hooks, so it can be placed after the copy without touching
    // the original's flag.
    if (!scene) {
        GameObject* copy = Instantiate(original, parent);
        copy->transform_->SetPositionAndRotation(position, rotation);
        return copy;
    }
    bool wasActive = original.activeSelf_;
    auto& source = const_cast<GameObject&>(original);
    // The copy is made inactive, so that no hook runs before it is placed. Only its own flag is read while
    // the original's is flipped and no hook runs meanwhile, so the original's activity in the hierarchy is
    // left as it was.
    source.activeSelf_ = false;
    GameObject* copy = nullptr;
    // The original's flag has to be restored on failure too, or a failed copy would leave the
    // original switched off.
    try {
        copy = Instantiate(original, parent);
    } catch (...) {
        source.activeSelf_ = wasActive;
        throw;
    }
    source.activeSelf_ = wasActive;
    copy->transform_->SetPositionAndRotation(position, rotation);
    copy->activeSelf_ = wasActive;
    copy->RefreshActiveInHierarchy();
    if (wasActive && copy->activeInHierarchy()) ActivateHierarchy(copy);
    return copy;
}

void World::Destroy(GameObject* object) {
    // A second request for the same object is dropped, so it is queued once. Until the flush its
    // hooks may still run, while Find already passes over it.
    if (!object || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    pendingObjectDestroys_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    // An object cannot do without its transform, so destroying the transform destroys the whole
    // object.
    if (dynamic_cast<Transform*>(component)) {
        Destroy(component->gameObject());
        return;
    }
    component->destroyQueued_ = true;
    pendingComponentDestroys_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (object && !object->IsDestroyed()) DestroyNow(object);
}

void World::DestroyImmediate(Component* component) {
    if (!component || component->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(component)) {
        DestroyImmediate(component->gameObject());
        return;
    }
    DestroyComponentNow(component);
}

void World::DestroyNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    bool live = !object->isTemplate();
    if (live) {
        // OnDisable runs across the whole subtree before the first OnDestroy.
        for (GameObject* go : subtree)
            for (auto& c : go->components_)
                DisableComponent(c.get());
        for (GameObject* go : subtree)
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                // Only components that had Awake get OnDestroy, and clearing the flag first keeps
                // it to one call.
                if (c->awoken_) {
                    c->awoken_ = false;
                    SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
                }
            }
    }
    // OnDestroy may have re-parented or created children; collect again.
    subtree.clear();
    CollectSubtree(object, subtree);
    object->transform_->DetachFromParent();
    for (GameObject* go : subtree) {
        go->destroyQueued_ = true;
        for (auto& c : go->components_) {
            Unregister(c.get());
            c->ReleaseLife();
        }
        go->ForgetLookups();
        go->ReleaseLife();
    }
    // Both queues are filtered while the objects still exist, because the tests read through the
    // stored pointers. The last erase frees the objects.
    std::erase_if(pendingObjectDestroys_, [](GameObject* g) { return g->IsDestroyed(); });
    std::erase_if(pendingComponentDestroys_,
                  [](Component* c) { return c->IsDestroyed() || c->gameObject()->IsDestroyed(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
}

void World::DestroyComponentNow(Component* c) {
    DisableComponent(c);
    if (c->awoken_) {
        c->awoken_ = false;
        SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    Unregister(c);
    std::erase(pendingComponentDestroys_, c);
    // Read before the erase, which frees the component and leaves c dangling.
    GameObject* owner = c->gameObject_;
    std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    owner->ForgetLookups();
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->isTemplate()) return;
    // Given a child, this moves the entire hierarchy it belongs to, from the root down.
    Transform* root = object->transform_->root();
    SetSceneRecursive(root->gameObject(), persistent_);
}

GameObject* World::Find(std::string_view pathOrName) const {
    // For "Canvas/Panels/Game" the slash is at 6: a root named "Canvas" is looked for, and
    // "Panels/Game" is resolved from its transform. Without a slash, an active object at any depth
    // may match.
    size_t slash = pathOrName.find('/');
    std::string_view first = pathOrName.substr(0, slash);
    for (auto& o : objects_) {
        if (o->isTemplate() || o->destroyQueued_ || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) {
            if (o->name_ == pathOrName) return o.get();
            continue;
        }
        if (o->transform_->parent() || o->name_ != first) continue;
        if (Transform* t = o->transform_->Find(pathOrName.substr(slash + 1)))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

template <class Hook>
void World::ForEachRunnable(unsigned frameHook, Hook hook) {
    HookList(frameHook).ForEach([&hook](Component* c) {
        // Relist keeps this condition true for listed components, so the frame passes do no
        // filtering of their own.
        assert(c->registered_ && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_);
        hook(c);
    });
}

void World::RunFixedUpdates() {
    ForEachRunnable(Component::kFixedUpdateHook,
                    [](Component* c) { SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
}

void World::RunStarts() {
    // Only the components that have not started are walked, in creation order; components that start
    // meanwhile (added by a Start) start in this pass too.
    runningStarts_ = true;
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        // Components not yet ready keep their slot and are tried again in the next pass.
        if (!c || c->started_ || !c->awoken_ || !c->enabled_) continue;
        if (!c->gameObject_->activeInHierarchy()) continue;
        // The slot is given up before Start runs, so a Start that destroys its own component finds
        // nothing left to forget.
        c->started_ = true;
        unstarted_[i] = nullptr;
        c->unstartedSlot_ = -1;
        ++unstartedHoles_;
        Relist(c);
        SafeCall(c, "Start", [c] { c->Start(); });
    }
    runningStarts_ = false;
    CompactUnstarted();
}

void World::ForgetUnstarted(Component* c) {
    // Nulled by its slot, not erased: RunStarts may be walking the list when a Start destroys something. The
    // list is compacted once half of it is holes, so it stays short however long no frame runs.
    if (c->unstartedSlot_ < 0) return;
    unstarted_[static_cast<size_t>(c->unstartedSlot_)] = nullptr;
    c->unstartedSlot_ = -1;
    ++unstartedHoles_;
    // With 5 entries, 2 holes are kept (4 is not above 5) and the third triggers compaction (6
    // is). During RunStarts it is put off, as moving entries would upset the index.
    if (!runningStarts_ && unstartedHoles_ * 2 > unstarted_.size()) CompactUnstarted();
}

void World::CompactUnstarted() {
    if (unstartedHoles_ == 0) return;
    // Order is kept but indices shift: A, null, B becomes A, B, and B's slot goes from 2 to 1.
    std::erase(unstarted_, nullptr);
    for (size_t i = 0; i < unstarted_.size(); ++i)
        unstarted_[i]->unstartedSlot_ = static_cast<int>(i);
    unstartedHoles_ = 0;
}

void World::RunUpdates() {
    ForEachRunnable(Component::kUpdateHook,
                    [](Component* c) { SafeCall(c, "Update", [c] { c->Update(); }); });
}

void World::RunLateUpdates() {
    ForEachRunnable(Component::kLateUpdateHook,
                    [](Component* c) { SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); }); });
}

void World::FlushDestroys() {
    // Destroying may queue more (OnDestroy destroying others): keep going until nothing is left.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        if (!pendingComponentDestroys_.empty()) {
            Component* c = pendingComponentDestroys_.back();
            // Popped before the destroy, since hooks may add to the queue meanwhile. Components go
            // before objects, and the last one queued goes first.
            pendingComponentDestroys_.pop_back();
            if (!c->IsDestroyed()) DestroyComponentNow(c);
            continue;
        }
        GameObject* go = pendingObjectDestroys_.back();
        pendingObjectDestroys_.pop_back();
        if (!go->IsDestroyed()) DestroyNow(go);
    }
}

void World::OnTransformTracked(Transform* t) {
    trackedChanges_.push_back(t);
}

void World::ForgetTracked(Transform* t) {
    // Removes every entry for the transform, as OnTransformTracked appends without looking for
    // duplicates.
    std::erase(trackedChanges_, t);
}

}  // namespace engine

/*
 * Builds scenes in the current World from builders registered under a build index. The async calls
 * only queue a request; ProcessPendingLoads later carries the requests out in the order they were
 * made and completes their operations. LoadSceneNow goes through the same Build at once and leaves
 * the queue alone. Builders are looked up when a load is carried out, so one may be registered
 * after the request.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct BuilderEntry {
    std::string name;
    SceneManager::Builder build;
};

struct PendingOp {
    bool unload;
    int buildIndex;
    LoadSceneMode mode;
    AsyncOperationPtr operation;
};

struct State {
    std::map<int, BuilderEntry> builders;
    std::vector<PendingOp> pending;
};

State& S() {
    static State state;
    return state;
}

// The lookup comes before any unloading, so a Single load of an unknown index returns null and
// leaves the loaded scenes in place.
Scene* Build(int buildIndex, LoadSceneMode mode) {
    auto it = S().builders.find(buildIndex);
    if (it == S().builders.end()) {
        Log::Error("SceneManager", "no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    World& world = World::Current();
    if (mode == LoadSceneMode::Single)
        for (Scene* scene : world.loadedScenes())
            world.UnloadScene(*scene);
    Scene& scene = world.CreateScene(buildIndex, it->second.name);
    // An additive scene becomes the active one only when there is none.
    if (mode == LoadSceneMode::Single || !world.activeScene()) world.SetActiveScene(&scene);
    world.SetBuildTarget(&scene);
    // A builder works on a copy of its entry: it may register builders itself.
    SceneManager::Builder build = it->second.build;
    build(scene);
    world.SetBuildTarget(nullptr);
    // Set only after the builder has returned, so code run by the builder still sees the scene as
    // not loaded by this function.
    scene.isLoaded = true;
    return &scene;
}

}  // namespace

void SceneManager::RegisterBuilder(int buildIndex, std::string name, Builder builder) {
    S().builders[buildIndex] = BuilderEntry{std::move(name), std::move(builder)};
}

void SceneManager::ClearBuilders() {
    S().builders.clear();
}

bool SceneManager::HasBuilder(int buildIndex) {
    return S().builders.count(buildIndex) > 0;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    S().pending.push_back({false, buildIndex, mode, op});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // The mode is a filler here; the unload branch does not read it.
    S().pending.push_back({true, buildIndex, LoadSceneMode::Additive, op});
    return op;
}

Scene* SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    return Build(buildIndex, mode);
}

Scene* SceneManager::GetActiveScene() {
    return World::Current().activeScene();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    return World::Current().FindScene(buildIndex);
}

std::vector<int> SceneManager::LoadedBuildIndices() {
    std::vector<int> out;
    for (Scene* s : World::Current().loadedScenes())
        out.push_back(s->buildIndex);
    return out;
}

int SceneManager::sceneCount() {
    return static_cast<int>(World::Current().loadedScenes().size());
}

void SceneManager::ProcessPendingLoads() {
    if (S().pending.empty()) return;
    // The queue is emptied before the work starts, so requests made by a builder wait for the next
    // call and do not disturb this loop.
    auto ops = std::move(S().pending);
    S().pending.clear();
    for (auto& op : ops) {
        if (op.unload) {
            if (Scene* scene = World::Current().FindScene(op.buildIndex))
                World::Current().UnloadScene(*scene);
        } else {
            Build(op.buildIndex, op.mode);
        }
        // Completed even when the index had no builder or no loaded scene, so a routine waiting on
        // the operation is released; completion alone does not prove that a scene was loaded.
        op.operation->Complete();
    }
}

// Drops the queued requests without completing their operations; registered builders stay until
// ClearBuilders.
void SceneManager::Reset() {
    S().pending.clear();
}

}  // namespace engine

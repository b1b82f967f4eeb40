#pragma once
// SceneManager: scenes by build index, built by builder functions that content/ registers. Loads are
// asynchronous: a load asked for in one frame completes on the next frame's load step, then reports through
// its AsyncOperation. A single load replaces every loaded scene; objects marked to survive loads stay.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    // Content registers how each scene is built; the builder creates the scene's objects.
    static void RegisterBuilder(int buildIndex, std::string name, Builder builder);
    static void ClearBuilders();
    static bool HasBuilder(int buildIndex);

    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(int buildIndex);
    // Builds the scene now, in this frame (start-up and tests).
    static Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static std::vector<int> LoadedBuildIndices();
    static int sceneCount();

    // Frame loop: completes the loads and unloads asked for before this frame.
    static void ProcessPendingLoads();
    static void Reset();
};

}  // namespace engine

// Scene loads complete on the next frame's load step; single loads keep only the objects that survive loads.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Registers two builders that each create one named object, so a test can tell from World::Find
// which scenes are loaded. Loads and unloads requested with the Async calls wait until
// ProcessPendingLoads runs, while LoadSceneNow takes effect before it returns. The builders are
// static state shared between tests, so the fixture clears them before and after each one.
struct SceneFixture : ::testing::Test {
    SceneFixture() {
        SceneManager::ClearBuilders();
        SceneManager::Reset();
        SceneManager::RegisterBuilder(0, "Boot", [](Scene&) { World::Current().CreateGameObject("boot"); });
        SceneManager::RegisterBuilder(1, "Race", [](Scene&) { World::Current().CreateGameObject("race"); });
    }
    ~SceneFixture() override { SceneManager::ClearBuilders(); }
    World world;
};

}  // namespace

TEST_F(SceneFixture, AdditiveLoadCompletesOnTheNextLoadStep) {
    SceneManager::LoadSceneNow(0);
    bool completed = false;
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    // The callback fires inside ProcessPendingLoads, not here.
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(world.Find("race"), nullptr);
    SceneManager::ProcessPendingLoads();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1}));
    // The builder never names its scene, yet its object lands in the one being loaded and not in
    // the active scene.
    EXPECT_EQ(world.Find("race")->scene()->buildIndex, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 0);  // additive leaves the active scene
}

TEST_F(SceneFixture, SingleLoadReplacesScenesButKeepsSurvivors) {
    SceneManager::LoadSceneNow(0);
    SceneManager::LoadSceneNow(1, LoadSceneMode::Additive);
    GameObject* keeper = world.CreateGameObject("keeper");
    world.DontDestroyOnLoad(keeper);
    // The reload makes another object named "boot", so only a Ref can show that the old one is
    // gone.
    Ref<GameObject> boot(world.Find("boot"));
    SceneManager::LoadSceneAsync(0, LoadSceneMode::Single);
    SceneManager::ProcessPendingLoads();
    EXPECT_FALSE(boot);  // the old boot scene's object is gone; a new one was built
    EXPECT_NE(world.Find("boot"), nullptr);
    EXPECT_EQ(world.Find("race"), nullptr);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_EQ(SceneManager::LoadedBuildIndices(), (std::vector<int>{0}));
}

TEST_F(SceneFixture, UnloadAndUnknownIndex) {
    SceneManager::LoadSceneNow(0);
    SceneManager::LoadSceneNow(1, LoadSceneMode::Additive);
    auto op = SceneManager::UnloadSceneAsync(1);
    SceneManager::ProcessPendingLoads();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.Find("race"), nullptr);
    LogCapture log;
    auto bad = SceneManager::LoadSceneAsync(7, LoadSceneMode::Additive);
    SceneManager::ProcessPendingLoads();
    // An operation that fails still completes; otherwise code waiting for it would never go on.
    EXPECT_TRUE(bad->isDone());
    EXPECT_TRUE(log.HasError("build index 7"));
}

// The ground tool: copies of one tile laid end to end down the track.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/PlatformController.h"
#include "tests/game/GameFixture.h"

namespace {

// Checks the tool that copies a base tile into a row under its own object. The fixture builds a
// ground at z = 100 with a 10 by 1 by 20 tile as its child, and both tests call CreatePlatform and
// read the row back through platforms(). No frame is run in between, so the row has to be laid,
// replaced or cleared by the time the call returns.
class Platforms : public GameFixture {
  protected:
    Platforms() {
        auto& world = engine::World::Current();
        ground = world.CreateGameObject("Ground");
        ground->transform()->SetPosition({0, 0, 100});
        platforms = ground->AddComponent<PlatformController>();
        tile = world.CreateGameObject("Tile", ground->transform());
        tile->transform()->SetLocalPosition({1, -0.5f, 5});
        // 10 across x, 20 along z: the tool steps by the mesh's x extent.
        tile->AddComponent<engine::MeshRenderer>(engine::MeshShapes::Box({10, 1, 20}), nullptr);
        platforms->basePlatform = tile;
        platforms->ofsetX = 0.5f;
        platforms->startPlatformCount = 4;
    }
    engine::GameObject* ground = nullptr;
    engine::GameObject* tile = nullptr;
    PlatformController* platforms = nullptr;
};

TEST_F(Platforms, LaysTheTilesEndToEndByTheMeshsXExtentAndTheGap) {
    platforms->CreatePlatform();
    const auto& laid = platforms->platforms();
    ASSERT_EQ(laid.size(), 4u);
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(laid[i]);
        EXPECT_NE(laid[i].Get(), tile);
        EXPECT_TRUE(laid[i]->activeSelf());
        EXPECT_EQ(laid[i]->transform()->parent(), ground->transform());
        glm::vec3 p = laid[i]->transform()->position();
        EXPECT_FLOAT_EQ(p.x, 1);
        EXPECT_FLOAT_EQ(p.y, -0.5f);
        // The tile's local z of 5 under the ground's 100 puts the first copy at 105. The step is
        // the 10 of the x extent plus the gap of 0.5, so the four stand at 105, 115.5, 126 and
        // 136.5.
        EXPECT_FLOAT_EQ(p.z, 105 + 10.5f * static_cast<float>(i));
    }
    EXPECT_FALSE(tile->activeSelf()) << "the tile copied is put away";

    // Laying again replaces the row; Clear takes it away at once.
    engine::Ref<engine::GameObject> first = laid.front();
    // The Ref has to be taken before this call: it turns false once the old copy is destroyed.
    platforms->CreatePlatform();
    EXPECT_EQ(platforms->platforms().size(), 4u);
    EXPECT_FALSE(first);
    engine::Ref<engine::GameObject> second = platforms->platforms().front();
    platforms->Clear();
    EXPECT_TRUE(platforms->platforms().empty());
    EXPECT_FALSE(second);
}

TEST_F(Platforms, WithoutATileNothingIsLaidAndTheToolSaysWhy) {
    platforms->basePlatform = nullptr;
    engine::LogCapture log;
    platforms->CreatePlatform();
    EXPECT_TRUE(platforms->platforms().empty());
    EXPECT_TRUE(log.HasError("Ground"));
}

}  // namespace

// The obstacle probes: which probe reports, what it sees through, and which way a free animal swerves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "animals/AnimalRaycaster.h"
#include "engine/core/Math.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;
using Vexhollow::AnimalRaycaster;
using Vexhollow::IDirection;
using Vexhollow::RayDirection;

namespace {

// One bird at the origin facing +z. Its probes start at chest height just ahead of it: right and left half a
// unit beside the middle one, all three looking straight on, in that hierarchy order.
class Probes : public RaceSceneFixture {
  protected:
    Probes() {
        Ground();
        animal = Animal({0, 0, 0});
        Frames(1);  // the prober registers
        prober = animal->animalRaycaster.Get();
    }
    // A point `distance` along the probe on `side`.
    glm::vec3 Along(IDirection side, float distance) const {
        for (auto& p : prober->directions)
            if (p->direction == side)
                return p->transform()->position() + p->transform()->forward() * distance;
        return {};
    }
    engine::GameObject* Post(const glm::vec3& at, const std::string& tag = "Block") {
        return Obstacle(at, {0.4f, 2, 0.4f}, tag);
    }
    bool Ask(engine::GameObject*& hit, RayDirection*& probe, const std::vector<std::string>& tags) {
        return prober->Raycaster(hit, probe, 5, &tags);
    }

    MountAnimalController* animal = nullptr;
    AnimalRaycaster* prober = nullptr;
};

TEST_F(Probes, TheProberRegistersWithItsAnimalAndIsOnWhileTheAnimalIsFree) {
    ASSERT_TRUE(prober);
    EXPECT_TRUE(prober->isActive);
    ASSERT_EQ(prober->directions.size(), 3u);
    EXPECT_EQ(prober->directions[0]->direction, IDirection::right);
    EXPECT_EQ(prober->directions[2]->direction, IDirection::middle);
    EXPECT_FLOAT_EQ(prober->directionDistance, 5);
}

TEST_F(Probes, TheFirstProbeInOrderWinsEvenWhenALaterOneSeesANearerObstacle) {
    engine::GameObject* far = Post(Along(IDirection::right, 4));
    Post(Along(IDirection::middle, 1.5f));
    engine::GameObject* hit = nullptr;
    RayDirection* probe = nullptr;
    ASSERT_TRUE(Ask(hit, probe, {"Block"}));
    EXPECT_EQ(hit, far);
    EXPECT_EQ(probe->direction, IDirection::right);
}

TEST_F(Probes, ANearerUnlistedObjectHidesAListedObstacleBehindIt) {
    Post(Along(IDirection::middle, 1.5f), "Fence");
    Post(Along(IDirection::middle, 3.5f));
    engine::GameObject* hit = nullptr;
    RayDirection* probe = nullptr;
    EXPECT_FALSE(Ask(hit, probe, {"Block"}));
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(probe, nullptr);
    EXPECT_TRUE(Ask(hit, probe, {"Block", "Fence"}));  // listed, the fence itself counts
}

TEST_F(Probes, NothingIsFoundWithoutTagsOrBeyondTheProbeLength) {
    Post(Along(IDirection::middle, 2));
    engine::GameObject* hit = nullptr;
    RayDirection* probe = nullptr;
    EXPECT_FALSE(Ask(hit, probe, {}));
    EXPECT_FALSE(prober->Raycaster(hit, probe, 1, nullptr));
}

// A prober works its probes' rays out from its own pose and what it kept of theirs at Start: a probe turned,
// moved, or moved to another parent since must aim its ray where it points now.
TEST_F(Probes, AProbeTurnedOrMovedAfterStartAimsItsRayWhereItPointsNow) {
    engine::GameObject* hit = nullptr;
    RayDirection* probe = nullptr;
    EXPECT_FALSE(Ask(hit, probe, {"Block"}));  // nothing in sight yet
    RayDirection* middle = prober->directions[2].Get();
    engine::Transform* t = middle->transform();
    auto seen = [&](const char* step) {
        engine::GameObject* post = Post(Along(IDirection::middle, 3));
        EXPECT_TRUE(Ask(hit, probe, {"Block"})) << step;
        EXPECT_EQ(hit, post) << step;
        EXPECT_EQ(probe, middle) << step;
        engine::DestroyImmediate(post);
    };
    t->SetLocalEulerAngles({0, 90, 0});  // looks toward +x
    seen("turned");
    t->SetLocalEulerAngles({0, 0, 0});
    t->SetLocalPosition({-4, 0, 0});  // far beside the body, looking straight on
    seen("moved");
    engine::GameObject* aside = engine::World::Current().CreateGameObject("Aside", level->transform());
    aside->transform()->SetPosition({10, 1, 0});
    t->SetParent(aside->transform(), false);  // the same local pose, now beside another object
    seen("moved to another parent");
}

TEST_F(Probes, TheYawTurnsAwayFromTheSideThatSawTheObstacle) {
    EXPECT_FLOAT_EQ(AnimalRaycaster::TurnAwayFrom(IDirection::right), -30);
    EXPECT_FLOAT_EQ(AnimalRaycaster::TurnAwayFrom(IDirection::left), 30);
    std::set<float> middle;
    for (int i = 0; i < 40; ++i)
        middle.insert(AnimalRaycaster::TurnAwayFrom(IDirection::middle));
    EXPECT_EQ(middle, (std::set<float>{-80, 80}));
}

TEST_F(Probes, AFreeAnimalSwervesAwayFromWhatItsLeftProbeSeesDuringARaceOnly) {
    Post(Along(IDirection::left, 2.5f));
    Frames(3);
    EXPECT_NEAR(animal->transform()->eulerAngles().y, 0, 1e-3f);  // no race yet
    StartRace();
    Frames(3);
    float heading = engine::math::DeltaAngle(0, animal->transform()->eulerAngles().y);
    EXPECT_GT(heading, 1);  // toward +x, away from the left
}

TEST_F(Probes, AFreeAnimalSwervesFromARailButNotFromAnythingElseItSees) {
    // The bird copied from the content's template: a rail beside the track turns it away, a plain wall does
    // not.
    for (const char* tag : {"Rail", "Untagged"}) {
        MountAnimalController* bird = Animal({20, 0, 0});
        Frames(1);
        engine::Transform* right = bird->animalRaycaster->directions[0]->transform();
        glm::vec3 ahead = right->position() + right->forward() * 2.5f;
        engine::GameObject* wall = Obstacle({ahead.x, 1, ahead.z}, {0.4f, 2, 0.4f}, tag);
        StartRace();
        Frames(3);
        float heading = engine::math::DeltaAngle(0, bird->transform()->eulerAngles().y);
        if (std::string(tag) == "Rail")
            EXPECT_LT(heading, -1) << "turns toward -x, away from the rail on its right";
        else
            EXPECT_NEAR(heading, 0, 1e-3f) << tag;
        engine::DestroyImmediate(bird->gameObject());
        engine::DestroyImmediate(wall);
    }
}

TEST_F(Probes, ARiddenAnimalsProberIsOffButStillAnswersQueries) {
    PlayerMovement* bot = Rider(true, {10, 0, 0});
    MountAnimalController* ridden = bot->mountAnimal.Get();
    Frames(1);
    // A starting animal registers its prober after the join, so that one stays on; a landing switches it off.
    EXPECT_TRUE(ridden->animalRaycaster->isActive);
    ridden->ExitPlayer();
    ridden->JoinPlayer(bot);
    EXPECT_FALSE(ridden->animalRaycaster->isActive);
    engine::GameObject* hit = nullptr;
    RayDirection* probe = nullptr;
    engine::GameObject* post =
        Obstacle(ridden->transform()->position() + glm::vec3(0, 0.75f, 3), {1, 2, 0.4f});
    std::vector<std::string> tags{"Block"};
    EXPECT_TRUE(ridden->animalRaycaster->Raycaster(hit, probe, 5, &tags));
    EXPECT_EQ(hit, post);
}

}  // namespace

// The animal field sleeps far from the race: where the stretch of awake track reaches, and how sleepers
// stand, catch up and wake where they would have run to.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "animals/MountAnimalController.h"
#include "content/CameraRig.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/AwakeStretch.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tests/game/GameFixture.h"

using namespace Dustvane::Script;

TEST(AwakeStretch, ReachesBehindAndAheadOfRidersAndOverWhatTheCameraSees) {
    struct Case {
        const char* what;
        std::vector<float> riders;
        bool camera;
        float cameraZ;
        float fromZ, toZ;
    };
    const float ahead = AwakeStretch::kAheadRiderLeaps * 30;
    const Case cases[] = {
        {"one rider", {100}, false, 0, 100 - AwakeStretch::kBehindRider, 100 + ahead},
        {"riders spread out", {100, 20, 60}, false, 0, 20 - AwakeStretch::kBehindRider, 100 + ahead},
        {"camera sees further than the riders reach",
         {100},
         true,
         87,
         100 - AwakeStretch::kBehindRider,
         87 + 160},
        {"camera behind every rider", {300}, true, 100, 100 - AwakeStretch::kBehindCamera, 300 + ahead},
    };
    for (const Case& c : cases) {
        AwakeStretch s;
        for (float z : c.riders)
            s.AddRider(z, 30);
        if (c.camera) s.AddCamera(c.cameraZ, 160);
        EXPECT_FLOAT_EQ(s.fromZ, c.fromZ) << c.what;
        EXPECT_FLOAT_EQ(s.toZ, c.toZ) << c.what;
    }
    AwakeStretch nobody;
    EXPECT_TRUE(nobody.empty());
    EXPECT_FALSE(nobody.Contains(0));
    EXPECT_FALSE(nobody.Overlaps(-1000, 1000));
}

namespace {

class FollowCameraSight : public GameFixture {};

}  // namespace

// The race camera looks down the track: nothing lower than it that lies behind its own place is on the
// screen, whatever the window's shape and at the top of a leap too, so an animal kBehindCamera behind it is
// out of sight with room to spare (the sleeping field and the animals' resting looks rely on it).
TEST_F(FollowCameraSight, ShowsNothingOfTheFieldBehindItsOwnPlace) {
    content::RegisterCameraTemplates();
    engine::GameObject* copy =
        engine::Instantiate(*engine::Resources::LoadTemplate(content::kCameraTemplate));
    auto* camera = copy->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    for (float height : {9.0f, 15.0f}) {
        copy->transform()->SetPosition({0, height, 100});
        for (float aspect : {9.0f / 16.0f, 1.0f, 16.0f / 9.0f, 21.0f / 9.0f}) {
            int seenAhead = 0;
            for (float x = -40; x <= 40; x += 4)
                for (float y = 0; y <= 3; y += 1)
                    for (float z = 100 - 20; z <= 100 + 20; z += 1) {
                        glm::vec3 v = camera->WorldToViewportPoint({x, y, z}, aspect);
                        bool seen = v.z > camera->nearClip && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
                        if (z <= 100)
                            EXPECT_FALSE(seen)
                                << "(" << x << ", " << y << ", " << z << ") from a camera at height "
                                << height << ", aspect " << aspect;
                        else
                            seenAhead += seen ? 1 : 0;
                    }
            EXPECT_GT(seenAhead, 0) << "the test looks where the camera does";
        }
    }
}

namespace {

// The race fixture's four riders at z = 0, a finish line far away and free animals placed by hand.
class SleepingField : public RaceFixture {
  protected:
    SleepingField() { level->finishPosition->SetPosition({0, 0, 5000}); }

    MountAnimalController* AddAnimal(float z) {
        engine::GameObject* go = engine::World::Current().CreateGameObject("Animal", level->transform());
        go->transform()->SetPosition({0, 0, z});
        auto* animal = go->AddComponent<MountAnimalController>();
        level->mountAnimalList.push_back(animal);
        return animal;
    }
    static float Z(const MountAnimalController* a) { return a->transform()->position().z; }
    static bool Awake(const MountAnimalController* a) {
        return !a->asleep() && a->gameObject()->activeSelf();
    }
};

}  // namespace

TEST_F(SleepingField, FarAnimalsStandStillAndWakeWhereTheyWouldHaveRunBy) {
    MountAnimalController* near = AddAnimal(40);
    MountAnimalController* far = AddAnimal(300);
    MountAnimalController* behind = AddAnimal(-100);
    MountAnimalController* ridden = AddAnimal(500);
    ridden->isFull = true;
    Frames(2);
    EXPECT_TRUE(Awake(near));
    EXPECT_TRUE(far->asleep());
    EXPECT_FALSE(far->gameObject()->activeSelf());
    EXPECT_TRUE(behind->asleep());
    EXPECT_TRUE(Awake(ridden));

    Seconds(2);
    EXPECT_FLOAT_EQ(Z(far), 300);  // a sleeper stands where it fell asleep
    EXPECT_GT(Z(near), 55);        // the awake one ran on at 10 units a second

    // The stretch reaches the sleeper's spot but not where it would be running by now: it moves on there and
    // sleeps on, so nobody sees it standing.
    float runningBefore = far->runningZ();
    EXPECT_NEAR(runningBefore, 300 + 10 * 2, 0.5f);
    for (int i = 0; i < 4; ++i)
        MoveTo(i, runningBefore - 1 - AwakeStretch::kAheadRiderLeaps * 30);
    Frames(1);
    EXPECT_TRUE(far->asleep());
    EXPECT_NEAR(Z(far), runningBefore, 0.5f);

    // Once the stretch reaches that place, the animal wakes there and runs on.
    for (int i = 0; i < 4; ++i)
        MoveTo(i, Z(far) - 20);
    Frames(1);
    ASSERT_TRUE(Awake(far));
    float woke = Z(far);
    Seconds(1);
    EXPECT_NEAR(Z(far) - woke, 10, 0.5f);
}

TEST_F(SleepingField, DeadAndFinishedRidersHoldNothingAwakeButTheCameraDoes) {
    MountAnimalController* animal = AddAnimal(150);
    for (int i = 0; i < 4; ++i)
        MoveTo(i, 100);
    Frames(1);
    ASSERT_TRUE(Awake(animal));

    for (int i = 0; i < 3; ++i)
        Rider(i)->Die();
    Rider(3)->SetFinished(true);
    Frames(1);
    EXPECT_TRUE(animal->asleep());

    engine::GameObject* eye = engine::World::Current().CreateGameObject("Camera");
    eye->AddComponent<engine::Camera>();
    eye->transform()->SetPosition({0, 11, animal->runningZ() - 100});
    Frames(1);
    EXPECT_TRUE(Awake(animal));
}

TEST_F(SleepingField, WithTheSleepingFieldOffTheWholeFieldRunsAndSleepersWakeWhereTheyWouldBe) {
    MountAnimalController* far = AddAnimal(300);
    Frames(2);
    ASSERT_TRUE(far->asleep());
    Seconds(1);
    float running = far->runningZ();
    level->letFarAnimalsSleep = false;
    MountAnimalController* behind = AddAnimal(-100);
    Frames(1);
    EXPECT_TRUE(Awake(far));
    EXPECT_TRUE(Awake(behind));
    EXPECT_NEAR(Z(far), running, 0.5f);
    Seconds(1);
    EXPECT_TRUE(Awake(far));
    EXPECT_TRUE(Awake(behind));
}

TEST_F(SleepingField, TheFieldSleepsThroughTheCountdownAndItsClockStartsWithTheRace) {
    levels->isGameStart = false;  // the countdown: the riders are seated and nothing runs yet
    MountAnimalController* near = AddAnimal(40);
    MountAnimalController* far = AddAnimal(300);
    MountAnimalController* farther = AddAnimal(600);
    Frames(1);
    EXPECT_TRUE(Awake(near));
    EXPECT_TRUE(far->asleep());
    EXPECT_TRUE(farther->asleep());
    Seconds(2);
    EXPECT_FLOAT_EQ(Z(near), 40);

    // Should the stretch reach a sleeper before the start, it wakes where it stands.
    for (int i = 0; i < 4; ++i)
        MoveTo(i, 280);
    Frames(1);
    ASSERT_TRUE(Awake(far));
    EXPECT_FLOAT_EQ(Z(far), 300);
    for (int i = 0; i < 4; ++i)
        MoveTo(i, 0);

    // The race starts: a sleeper has run nowhere during the countdown, and runs from now on.
    Seconds(1);
    levels->isGameStart = true;
    Frames(1);
    EXPECT_TRUE(farther->asleep());
    EXPECT_NEAR(farther->runningZ(), 600, 0.5f);
    Seconds(1);
    EXPECT_NEAR(farther->runningZ(), 610, 0.5f);
    for (int i = 0; i < 4; ++i)
        MoveTo(i, farther->runningZ() - 20);
    Frames(1);
    ASSERT_TRUE(Awake(farther));
    EXPECT_NEAR(Z(farther), 610, 0.5f);
}

TEST_F(SleepingField, DuringTheCountdownAFieldOfThousandsFallsAsleepOverSeveralFrames) {
    levels->isGameStart = false;
    const int perFrame = LevelController::kCountdownSleepsPerFrame;
    std::vector<MountAnimalController*> field;
    for (int i = 0; i < perFrame + perFrame / 2; ++i)
        field.push_back(AddAnimal(1000.0f + static_cast<float>(i)));
    auto asleep = [&] {
        return std::count_if(field.begin(), field.end(),
                             [](const MountAnimalController* a) { return a->asleep(); });
    };
    Frames(1);
    EXPECT_EQ(asleep(), perFrame);
    Frames(1);
    EXPECT_EQ(asleep(), static_cast<long>(field.size()));
}

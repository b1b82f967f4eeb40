// The rideable animal: speeds, the ride clock with its warning and wild hops, and requested turns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animals/AnimalRaycaster.h"
#include "animals/MountAnimalController.h"
#include "content/AnimalLegPose.h"
#include "engine/core/Math.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/AwakeStretch.h"
#include "game/GameFlowPorts.h"
#include "game/LevelController.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;

namespace {

float Heading(const MountAnimalController* a) {
    return engine::math::DeltaAngle(0, a->transform()->eulerAngles().y);
}

// A hop sets an upward speed; landing only stops the fall (the speed goes back up to 0).
bool Hopped(const MountAnimalController* a, float lastSpeed) {
    return a->verticalSpeed() > 0 && a->verticalSpeed() > lastSpeed + 0.5f;
}

class Animals : public RaceSceneFixture {
  protected:
    Animals() { Ground(); }
};

TEST_F(Animals, AFreeAnimalRunsAtTheBaseSpeedAndARiddenOneFaster) {
    MountAnimalController* free = Animal({0, 0, 0});
    PlayerMovement* bot = Rider(true, {5, 0, 0});
    MountAnimalController* ridden = bot->mountAnimal.Get();
    Frames(1);
    EXPECT_FLOAT_EQ(free->moveSpeed(), 10);
    EXPECT_FLOAT_EQ(ridden->moveSpeed(), 15);
    ridden->JoinPlayer(bot);  // again: starts from the base speed, not from the ridden one
    EXPECT_FLOAT_EQ(ridden->moveSpeed(), 15);

    StartRace();
    Seconds(1);
    EXPECT_NEAR(free->transform()->position().z, 10, 0.5f);
    EXPECT_NEAR(ridden->transform()->position().z, 15, 0.5f);
    EXPECT_NEAR(free->transform()->position().y, 0, 0.1f);  // gravity holds it on the ground
    EXPECT_TRUE(free->animator()->GetBool("Run"));
    EXPECT_TRUE(ridden->animator()->GetBool("Run2"));
    EXPECT_FALSE(ridden->animator()->GetBool("Run"));
}

// Notes the sound effects asked for.
struct HeardEffects : engine::Behaviour<HeardEffects, GameFlowPorts> {
    std::vector<std::string> effects;
    void PlaySoundEffect(const std::string& key) override { effects.push_back(key); }
};

// The moment the self player's animal turns wild is heard, once, however many hops follow; a bot's is silent.
TEST_F(Animals, TheSelfPlayerHearsItsAnimalTurnWild) {
    auto* heard = game->gameObject()->AddComponent<HeardEffects>();
    game->flowPorts = heard;
    PlayerMovement* self = Rider(false, {0, 0, 0});
    Rider(true, {6, 0, 0});
    Frames(1);
    StartRace();
    Seconds(5.9f);
    EXPECT_TRUE(heard->effects.empty());
    Seconds(0.2f);
    EXPECT_TRUE(self->mountAnimal->isRideTimeOut());
    EXPECT_EQ(heard->effects, std::vector<std::string>{"Wild"});
    Seconds(5);  // two more hops
    EXPECT_EQ(heard->effects, std::vector<std::string>{"Wild"});
}

// Across the line the animal slows to a stop with its rider seated, and turns wild no more.
TEST_F(Animals, AFinishedRidersAnimalSlowsToAStop) {
    PlayerMovement* bot = Rider(true, {0, 0, 0});
    MountAnimalController* animal = bot->mountAnimal.Get();
    Frames(1);
    StartRace();
    Seconds(1);
    bot->SetFinished(true);
    const float crossed = animal->transform()->position().z;
    Seconds(3);
    const float stopped = animal->transform()->position().z;
    EXPECT_FLOAT_EQ(animal->moveSpeed(), 0);
    EXPECT_GT(stopped, crossed + 5) << "it slows down, it does not stop dead";
    EXPECT_LT(stopped, crossed + 15);
    Seconds(8);  // long past its wild time
    EXPECT_NEAR(animal->transform()->position().z, stopped, 1e-3f);
    EXPECT_FALSE(animal->isRideTimeOut());
    EXPECT_EQ(bot->mountAnimal.Get(), animal);
    EXPECT_NEAR(bot->transform()->position().z, stopped, 0.3f) << "the rider stays in the seat";
}

// The ground holds the vertical speed at 0, so an animal that has run for a while and then runs off the end
// of the ground starts falling from rest, as one that had just landed would.
TEST_F(Animals, AnAnimalThatRunsOffAnEdgeFallsFromRest) {
    MountAnimalController* animal = Animal({0, 0, 300});  // the ground ends at z = 350
    Frames(1);
    StartRace();
    Seconds(4);
    ASSERT_NEAR(animal->transform()->position().y, 0, 0.05f);
    EXPECT_NEAR(animal->verticalSpeed(), 0, 1e-6f) << "on the ground";
    const float radius = animal->characterController->radius() * animal->transform()->lossyScale().x;
    while (animal->transform()->position().z < 350 + radius)
        Frames(1);
    // Falling from rest for n frames drops g * dt * speed * dt * n (n + 1) / 2: 0.27 units after 4.
    const float before = animal->transform()->position().y;
    Frames(4);
    const float drop = before - animal->transform()->position().y;
    EXPECT_GT(drop, 0.1f);
    EXPECT_LT(drop, 0.5f) << "a fall that starts at the speed gravity built up during the run";
}

// The dust trail shows while the animal runs: not before the race, and no more once a halt has stopped it.
TEST_F(Animals, TheDustTrailShowsWhileTheAnimalRuns) {
    PlayerMovement* bot = Rider(true, {0, 0, 0});
    MountAnimalController* animal = bot->mountAnimal.Get();
    engine::GameObject* dust = animal->transform()->Find(MountAnimalController::kDustTrailName)->gameObject();
    Frames(2);
    EXPECT_FALSE(dust->activeSelf()) << "before the race";
    StartRace();
    Frames(2);
    EXPECT_TRUE(dust->activeSelf()) << "running";
    bot->SetFinished(true);
    Frames(2);
    EXPECT_TRUE(dust->activeSelf()) << "slowing down";
    Seconds(3);
    ASSERT_FLOAT_EQ(animal->moveSpeed(), 0);
    EXPECT_FALSE(dust->activeSelf()) << "stopped";
}

namespace {

// The left leg's swing, in degrees either way of hanging straight down.
float LegSwing(const MountAnimalController* a) {
    return engine::math::DeltaAngle(0, a->transform()->Find("Mesh/LegL")->localEulerAngles().x);
}
engine::DustPuffs* Trail(const MountAnimalController* a) {
    return a->transform()
        ->Find(MountAnimalController::kDustTrailName)
        ->gameObject()
        ->GetComponent<engine::DustPuffs>();
}
int ShownPuffs(const engine::DustPuffs* trail) {
    int shown = 0;
    for (int i = 0; i < trail->aliveCount(); ++i)
        shown += trail->puff(i).shown ? 1 : 0;
    return shown;
}

}  // namespace

// What only shows rests where the camera cannot see it: far beyond its sight a free animal's legs keep still
// and its dust trail makes no puffs; a ridden animal shows wherever it is. Back in sight, the legs take the
// pose of the animator's time in that very frame and the dust runs again.
TEST_F(Animals, OutOfTheCamerasSightAFreeAnimalsLegsAndDustRest) {
    auto* track = level->AddComponent<LevelController>();  // the race's level knows the camera's sight
    track->letFarAnimalsSleep = false;
    levels->activeLevel = track;
    engine::GameObject* eye = engine::World::Current().CreateGameObject("Camera");
    eye->AddComponent<engine::Camera>()->isMain = true;
    eye->transform()->SetPosition({0, 9, -12});
    eye->transform()->SetEulerAngles({22, 0, 0});
    MountAnimalController* near = Animal({-3, 0, 20});
    MountAnimalController* far = Animal({3, 0, 250});
    MountAnimalController* ridden = Rider(true, {0, 0, 300})->mountAnimal.Get();
    ASSERT_GT(250 + 10 * 2, -12 + 160 + AwakeStretch::kSightAhead) << "far stays out of sight";
    StartRace();
    Frames(2);

    const float nearSwing = LegSwing(near), farSwing = LegSwing(far), riddenSwing = LegSwing(ridden);
    Frames(5);
    EXPECT_NE(LegSwing(near), nearSwing) << "in sight the legs swing";
    EXPECT_NE(LegSwing(ridden), riddenSwing) << "a ridden animal's legs swing out of sight too";
    EXPECT_EQ(LegSwing(far), farSwing) << "out of sight they keep still";
    Seconds(1);
    EXPECT_GT(ShownPuffs(Trail(near)), 0);
    EXPECT_GT(ShownPuffs(Trail(ridden)), 0);
    EXPECT_EQ(ShownPuffs(Trail(far)), 0) << "no dust is made where nobody sees it";
    EXPECT_TRUE(Trail(far)->resting());

    // The camera comes up behind the far animal.
    eye->transform()->SetPosition({0, 9, far->transform()->position().z - 30});
    Frames(1);
    const auto* pose = static_cast<const content::AnimalLegPose*>(far->legPose.Get());
    ASSERT_NE(pose, nullptr);
    EXPECT_NEAR(LegSwing(far), std::sin(far->animator()->time() * pose->runStride) * pose->swing, 0.01f)
        << "posed from the animator's clock at once";
    EXPECT_FALSE(Trail(far)->resting());
    Seconds(0.5f);
    EXPECT_GT(ShownPuffs(Trail(far)), 0) << "and its dust runs again";
    EXPECT_NE(LegSwing(far), farSwing);
}

TEST_F(Animals, BeforeTheRaceAnimalsStandStill) {
    MountAnimalController* free = Animal({0, 0, 0});
    Seconds(1);
    EXPECT_NEAR(free->transform()->position().z, 0, 1e-4f);
    EXPECT_FALSE(free->animator()->GetBool("Run"));
}

// With wildTimeOut 6 and wildRepeatTimeOut 2: the warning at about 4 s, the first hop at about 6 s (hiding
// the warning), then a hop about every 2 s; the rider stays seated.
TEST_F(Animals, TheRideClockWarnsThenTheAnimalTurnsWildAndHopsAtEachInterval) {
    PlayerMovement* self = Rider(false, {0, 0, 0});
    MountAnimalController* animal = self->mountAnimal.Get();
    Frames(1);
    ASSERT_TRUE(self->indicatorWarning);
    StartRace();
    float start = engine::Time::time();
    float firstWarning = -1;
    std::vector<float> hops;
    float lastSpeed = animal->verticalSpeed();
    for (int i = 0; i < 60 * 11; ++i) {
        Frames(1);
        float t = engine::Time::time() - start;
        if (firstWarning < 0 && self->indicatorWarning->activeSelf()) firstWarning = t;
        if (Hopped(animal, lastSpeed)) {
            hops.push_back(t);
            EXPECT_FALSE(self->indicatorWarning->activeSelf()) << "a hop hides the warning";
        }
        lastSpeed = animal->verticalSpeed();
        EXPECT_TRUE(self->mountAnimal) << "the rider is not thrown";
    }
    EXPECT_NEAR(firstWarning, 4, 0.05f);
    ASSERT_GE(hops.size(), 3u);
    EXPECT_NEAR(hops[0], 6, 0.05f);
    EXPECT_TRUE(animal->isRideTimeOut());
    for (size_t i = 1; i < hops.size(); ++i)
        EXPECT_NEAR(hops[i] - hops[i - 1], 2, 0.1f);
}

// A rider that leaves lets its animal run free again: back to the base speed and swerving from obstacles.
TEST_F(Animals, ALeftAnimalRunsAtTheBaseSpeedWithItsProberOn) {
    PlayerMovement* self = Rider(false, {0, 0, 0});
    MountAnimalController* animal = self->mountAnimal.Get();
    Frames(1);
    animal->JoinPlayer(self);  // a landing: ridden speed, prober off
    ASSERT_FLOAT_EQ(animal->moveSpeed(), 15);
    ASSERT_FALSE(animal->animalRaycaster->isActive);
    animal->ExitPlayer();
    EXPECT_FALSE(animal->isFull);
    EXPECT_FLOAT_EQ(animal->moveSpeed(), 10);
    EXPECT_TRUE(animal->animalRaycaster->isActive);
}

// Each join starts the ride clock again: the warning comes 4 s and the wildness 6 s after the latest join.
TEST_F(Animals, AJoinStartsTheRideClockAfresh) {
    PlayerMovement* self = Rider(false, {0, 0, 0});
    MountAnimalController* animal = self->mountAnimal.Get();
    Frames(1);
    StartRace();
    Seconds(3);
    animal->ExitPlayer();
    animal->JoinPlayer(self);
    Seconds(3.5f);  // 6.5 s into the race, 3.5 s after the join
    EXPECT_FALSE(self->indicatorWarning->activeSelf());
    EXPECT_FALSE(animal->isRideTimeOut());
    Seconds(0.6f);
    EXPECT_TRUE(self->indicatorWarning->activeSelf());
    EXPECT_FALSE(animal->isRideTimeOut());
    Seconds(2);
    EXPECT_TRUE(animal->isRideTimeOut());
}

// With a hop due every 0.1 s, far less than a hop lasts, every hop still starts from the ground: the
// intervals that fall while the animal is in the air are lost.
TEST_F(Animals, AnAnimalInTheAirDoesNotHopAgainUntilItLands) {
    settings->wildTimeOut = 1;
    settings->wildRepeatTimeOut = 0.1f;
    PlayerMovement* self = Rider(false, {0, 0, 0});
    MountAnimalController* animal = self->mountAnimal.Get();
    Frames(1);
    StartRace();
    int hops = 0;
    float lastSpeed = animal->verticalSpeed();
    float lastHeight = animal->transform()->position().y;
    for (int i = 0; i < 60 * 4; ++i) {
        Frames(1);
        if (Hopped(animal, lastSpeed)) {
            ++hops;
            EXPECT_LT(lastHeight, 0.1f) << "a hop from the air, at frame " << i;
        }
        lastSpeed = animal->verticalSpeed();
        lastHeight = animal->transform()->position().y;
    }
    EXPECT_GE(hops, 2);
}

TEST_F(Animals, AWildAnimalVeersAndShakesItsBodyAtAHop) {
    PlayerMovement* bot = Rider(true, {0, 0, 0});
    MountAnimalController* animal = bot->mountAnimal.Get();
    settings->isOpenPositionShake = true;
    settings->positionShakePower = 60;
    StartRace();
    Seconds(6.05f);
    Frames(3);
    EXPECT_GT(std::abs(Heading(animal)), 5);  // veering by ±30 over 0.2 s
    EXPECT_GT(std::abs(animal->mountObjectTransform->localPosition().x), 1e-4f);
}

TEST_F(Animals, ARequestedTurnCallsBackAfter0_2SecondsThenTurnsBackToTheTrack) {
    MountAnimalController* animal = Animal({0, 0, 0});
    StartRace();
    Frames(1);
    std::vector<bool> answers;
    animal->NewDirection({0, 30, 0}, [&](bool ok) { answers.push_back(ok); });
    Seconds(0.1f);
    EXPECT_TRUE(answers.empty());
    Seconds(0.12f);
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_NEAR(Heading(animal), 30, 0.5f);
    Seconds(0.15f);  // the 0.2 s pause before turning back
    EXPECT_NEAR(Heading(animal), 30, 0.5f);
    Seconds(0.3f);
    EXPECT_NEAR(Heading(animal), 0, 0.5f);
    EXPECT_NEAR(animal->transform()->eulerAngles().z, 1, 0.05f);  // facing the track with a one-degree roll
}

TEST_F(Animals, OnlyTheLastOfSeveralRequestsInARowCompletesAndCallsBack) {
    MountAnimalController* animal = Animal({0, 0, 0});
    StartRace();
    Frames(1);
    int calls = 0;
    for (int i = 0; i < 5; ++i) {
        animal->NewDirection({0, 10, 0}, [&](bool) { ++calls; });
        Frames(1);
    }
    Seconds(0.3f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Animals, TheSelfPlayersAnimalAnswersFalseAtOnceAndABotsAnimalTurns) {
    PlayerMovement* self = Rider(false, {0, 0, 0});
    PlayerMovement* bot = Rider(true, {5, 0, 0});
    StartRace();
    Frames(1);
    std::vector<bool> selfAnswers, botAnswers;
    self->mountAnimal->NewDirection({0, 30, 0}, [&](bool ok) { selfAnswers.push_back(ok); });
    bot->mountAnimal->NewDirection({0, 30, 0}, [&](bool ok) { botAnswers.push_back(ok); });
    EXPECT_EQ(selfAnswers, std::vector<bool>{false});
    Seconds(0.25f);
    EXPECT_NEAR(Heading(self->mountAnimal.Get()), 0, 0.5f);
    EXPECT_NEAR(Heading(bot->mountAnimal.Get()), 30, 0.5f);
    EXPECT_EQ(botAnswers, std::vector<bool>{true});
}

TEST_F(Animals, ARaceThatEndsDuringATurnGetsNoAnswerAndNoTurnBack) {
    MountAnimalController* animal = Animal({0, 0, 0});
    StartRace();
    Frames(1);
    int calls = 0;
    animal->NewDirection({0, 30, 0}, [&](bool) { ++calls; });
    Seconds(0.1f);
    EndRace();
    Seconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(Heading(animal), 30, 0.5f);
}

TEST_F(Animals, TheHighlightSwapsTheBodyMaterialAndBack) {
    MountAnimalController* animal = Animal({0, 0, 0});
    engine::MaterialPtr own = animal->meshRenderer()->material();
    animal->SetMaterial();
    EXPECT_EQ(animal->meshRenderer()->material(), settings->animalCatch);
    animal->SetDefaultMaterial();
    EXPECT_EQ(animal->meshRenderer()->material(), own);
}

}  // namespace

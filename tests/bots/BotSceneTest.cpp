// The bot controller and its three behaviours on real riders and animals in small headless race scenes: the
// leap target rule, the swerve, the decision to leave an animal (the wild-timer shortcut and the roll), the
// turn and leap, the landing, the gates on thinking, and the self player on autopilot.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "animals/AnimalRaycaster.h"
#include "animals/ManualRotate.h"
#include "bots/AvoidObstacles.h"
#include "bots/BotController.h"
#include "bots/CatchChicken.h"
#include "bots/FindNextChicken.h"
#include "content/RiderTemplates.h"
#include "engine/core/Math.h"
#include "engine/random/Random.h"
#include "engine/render/DebugDraw.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/LevelController.h"
#include "riders/DragSteering.h"
#include "riders/MountDetector.h"
#include "riders/PlayerController.h"
#include "tests/riders/RaceSceneFixture.h"

using namespace Dustvane::Script;
using Sources::Bot::BotController;
using Vexhollow::IDirection;

namespace {

// DeltaAngle folds the 0 to 360 Euler reading into a signed angle, so a turn of 30 to the left
// reads as -30 and not 330. The tests compare signs to tell left from right.
float Heading(const MountAnimalController* a) {
    return engine::math::DeltaAngle(0, a->transform()->eulerAngles().y);
}

// One bot seated on its own bird at the origin, on a level whose animal list the tests fill.
class Bots : public RaceSceneFixture {
  protected:
    // The numbers set here are the ones the tests count with: obstacles seen up to 10 away and a
    // roll that succeeds on draws up to 20. A test that needs others overwrites them in its own
    // body, since the states read the settings at each check.
    explicit Bots(const std::string& script = {}) : RaceSceneFixture(script) {
        Ground();
        activeLevel = level->AddComponent<LevelController>();
        // SelectAnimal finds its animals through the active level and returns null without one, so
        // the level is registered here for the tests that expect a target.
        levels->activeLevel = activeLevel;
        settings->botDetectTags = {"Block"};
        settings->avoidDetectDistance = 10;
        settings->findChickenPercent = 20;
        bot = Rider(true, {0, 0, 0});
        controller = bot->GetComponent<BotController>();
        Frames(1);  // the riders and probes prepare themselves
    }

    // A free animal listed in the level, at `at` exactly.
    MountAnimalController* Listed(const glm::vec3& at) {
        // Animal() alone makes an animal that the leap target rule cannot see. Listing it is what
        // makes it a candidate, so tests of the landing, which goes by the detector, use Animal()
        // directly.
        MountAnimalController* a = Animal(at);
        activeLevel->mountAnimalList.emplace_back(a);
        return a;
    }
    // The bot's state of type T.
    template <class T>
    T* State() const {
        // Searches by dynamic type, so a test does not depend on the order of the states. The
        // pointer still belongs to the machine and can be compared directly with currentState;
        // null means the machine has no such state.
        for (const auto& s : controller->stateMachine.States())
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // The two calls are separate on purpose. StartRace without StartLevel leaves the bot
    // unthinking, so a test can drive a state by hand; StartLevel without StartRace lets it think
    // while nothing moves.
    void StartBot() {
        StartRace();
        bot->StartLevel(level->transform());
    }

    LevelController* activeLevel = nullptr;
    PlayerMovement* bot = nullptr;
    BotController* controller = nullptr;
};

}  // namespace

// The controller.

TEST_F(Bots, TheBotTemplateCarriesAControllerWithItsThreeStatesInOrderAndTheSelfTemplateNone) {
    // An assertion that stops the test, because the lines below dereference the controller.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->playerMovement.Get(), bot);
    EXPECT_FALSE(controller->isStart);
    const auto& states = controller->stateMachine.States();
    // The count must be asserted before the states are indexed. The order matters as well: when an
    // obstacle and a chance to leap come together, the swerve has to win.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_NE(dynamic_cast<AvoidObstacles*>(states[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<FindNextChicken*>(states[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<CatchChicken*>(states[2].get()), nullptr);
    EXPECT_TRUE(bot->IsSteeredByBrain());

    PlayerMovement* self = Rider(false, {5, 0, 0});
    EXPECT_EQ(self->GetComponent<BotController>(), nullptr);
    EXPECT_FALSE(self->IsSteeredByBrain());
}

TEST_F(Bots, TheRidersStartLevelStartsTheControllerWhichThinksOnItsTick) {
    bot->ThrowCharacter(0);  // flying: CatchChicken wants to run on every tick
    StartBot();
    EXPECT_TRUE(controller->isStart);
    EXPECT_TRUE(controller->stateMachine.isRun());
    EXPECT_EQ(controller->stateMachine.currentState, nullptr);
    // 0.25 s is below the shortest tick of 0.3 s, so no thinking can have happened yet. The
    // further 0.3 s brings the total to 0.55 s, past the longest tick of 0.5 s, so a tick must
    // have come.
    Seconds(0.25f);
    EXPECT_EQ(controller->stateMachine.currentState, nullptr) << "the first tick comes 0.3 to 0.5 s later";
    Seconds(0.3f);
    EXPECT_EQ(controller->stateMachine.currentState, State<CatchChicken>());
}

TEST_F(Bots, ABotThatHasNotStartedOrIsDeadOrFinishedNeverThinks) {
    // The flight of 20 s outlasts the 6.6 s of this test. CatchChicken would therefore be chosen
    // at any tick, and an empty currentState can only come from the gate under test.
    bot->ThrowCharacter(20);  // a long leap: the bot is in the air for the whole test
    StartRace();
    Seconds(2);
    EXPECT_FALSE(controller->stateMachine.isRun());
    EXPECT_EQ(controller->stateMachine.currentState, nullptr) << "no StartLevel, no thinking";

    // The bot is marked dead before StartLevel, so no tick can find it alive and choose a state
    // before the check.
    bot->SetAlive(false);
    bot->StartLevel(level->transform());
    Seconds(2);
    EXPECT_EQ(controller->stateMachine.currentState, nullptr) << "a dead bot does not think";

    bot->SetAlive(true);
    bot->SetFinished(true);
    Seconds(2);
    EXPECT_EQ(controller->stateMachine.currentState, nullptr) << "a finished bot does not think";

    bot->SetFinished(false);
    // Lifting the gates is enough, without a second StartLevel; 0.6 s is longer than the longest
    // tick.
    Seconds(0.6f);
    EXPECT_EQ(controller->stateMachine.currentState, State<CatchChicken>());
}

// SelectAnimal: the leap target rule.

class Targets : public Bots {
  protected:
    Targets() {
        // The bot stands at a round position; nothing moves before the race, and the rule is asked at once.
        bot->transform()->SetPosition({0, 2, 0});
    }
    // The height 2 equals the bot's, so x and z alone make up the distance.
    MountAnimalController* Ahead(float x, float z) { return Listed({x, 2, z}); }
};

TEST_F(Targets, TheFirstQualifyingAnimalInListOrderWinsNotTheNearest) {
    // Both animals lie in the band of 10 to 30, and the farther one is listed first, so list order
    // and nearness give different answers.
    MountAnimalController* far = Ahead(0, 25);
    Ahead(0, 12);
    EXPECT_EQ(controller->SelectAnimal(), far);
}

TEST_F(Targets, TooNearTooFarBehindTakenAndDetectedAnimalsAreSkipped) {
    Ahead(0, 5);                                                        // nearer than 10
    Ahead(0, 31);                                                       // farther than jumpDistance 30
    // At 15 across it is well inside the band, so only the sign of its z offset can rule it out.
    Ahead(15, -0.01f);                                                  // slightly behind
    Ahead(0, 15)->isFull = true;                                        // carries a rider
    Ahead(0, 16)->isDetect = true;                                      // flagged
    activeLevel->mountAnimalList.emplace_back(bot->mountAnimal.Get());  // the bot's own animal: full
    activeLevel->mountAnimalList.emplace_back(nullptr);                 // a destroyed one
    EXPECT_EQ(controller->SelectAnimal(), nullptr);

    // Added last, so the search has to pass over all the rejected entries, the null one included,
    // before it reaches this one.
    MountAnimalController* ten = Ahead(0, 10);  // exactly 10 ahead: inside the band
    EXPECT_EQ(controller->SelectAnimal(), ten);
}

TEST_F(Targets, TheBandIncludesBothEndsAndCountsTheWholeDistance) {
    MountAnimalController* side = Ahead(30, 0);  // d.z = 0 counts as ahead; 30 across is at jumpDistance
    EXPECT_EQ(controller->SelectAnimal(), side);
    side->isFull = true;
    // The distance is the root of 24² + 18.01², about 30.006. Each axis alone is under 30, so a
    // rule that looked only at the forward distance would wrongly accept it.
    Ahead(24, 18.01f);  // 24 across and 18 ahead: just over 30 away
    EXPECT_EQ(controller->SelectAnimal(), nullptr);
    // The first animal is still full, so the one found now is the one at 30.006, which the wider
    // limit of 31 lets in.
    settings->jumpDistance = 31;  // read at each choice
    EXPECT_NE(controller->SelectAnimal(), nullptr);
}

TEST_F(Targets, WithoutALevelThereIsNoTarget) {
    // This animal would qualify, so the null below comes from the missing level alone.
    Ahead(0, 20);
    levels->activeLevel = nullptr;
    EXPECT_EQ(controller->SelectAnimal(), nullptr);
}

// AvoidObstacles.

TEST(AvoidObstaclesYaw, RightTurnsLeftLeftTurnsRightAndTheMiddleToEitherSideAtRandom) {
    EXPECT_FLOAT_EQ(AvoidObstacles::SwerveYaw(IDirection::right), -30);
    EXPECT_FLOAT_EQ(AvoidObstacles::SwerveYaw(IDirection::left), 30);
    // A fixed seed makes the counts repeatable. Of 400 even draws about 200 fall on each side with
    // a standard deviation of 10, so the bound of 150 leaves ample room if the seed is changed.
    engine::Random::Seed(3);
    int plus = 0, minus = 0;
    for (int i = 0; i < 400; ++i) {
        float yaw = AvoidObstacles::SwerveYaw(IDirection::middle);
        ASSERT_TRUE(yaw == 80 || yaw == -80) << yaw;
        (yaw > 0 ? plus : minus)++;
    }
    EXPECT_GT(plus, 150);
    EXPECT_GT(minus, 150);
    // The draw is an integer in [0, 2): 0 gives +80.
    engine::Random::Seed(9);
    // Reads the first draw of the seed, then seeds again so that SwerveYaw gets the same one. This
    // holds only while SwerveYaw makes its choice with its first draw.
    int draw = engine::Random::Range(0, 2);
    engine::Random::Seed(9);
    EXPECT_FLOAT_EQ(AvoidObstacles::SwerveYaw(IDirection::middle), draw == 0 ? 80 : -80);
}

TEST_F(Bots, AnObstacleSeenWithinTheBotsDistanceStartsALockedSwerveThatUnlocksWhenItCompletes) {
    auto* avoid = State<AvoidObstacles>();
    // A post 8 ahead of the left probe: beyond the animal's own 5, within the bot's 10.
    glm::vec3 probe{};
    for (auto& p : bot->mountAnimal->animalRaycaster->directions)
        if (p->direction == IDirection::left)
            probe = p->transform()->position() + p->transform()->forward() * 8.0f;
    Obstacle(probe, {0.4f, 3, 0.4f});
    // Check does more than answer: it stores the probe that saw the obstacle, and a failing Check
    // clears it to null again, as the next steps show.
    EXPECT_TRUE(avoid->Check());
    ASSERT_NE(avoid->direction(), nullptr);
    EXPECT_EQ(avoid->direction()->direction, IDirection::left);
    settings->botDetectTags = {"Tree"};  // read at each check
    EXPECT_FALSE(avoid->Check());
    EXPECT_EQ(avoid->direction(), nullptr);
    settings->botDetectTags = {"Block"};
    // The post stands 8 from the probe, so a reach of 6 falls short of it while the usual 10 does
    // not.
    settings->avoidDetectDistance = 6;
    EXPECT_FALSE(avoid->Check());
    settings->avoidDetectDistance = 10;

    StartRace();
    Frames(1);
    // The last Check failed and left no direction, so it has to succeed again before Start, which
    // turns away from what Check found.
    ASSERT_TRUE(avoid->Check());
    avoid->Start();
    EXPECT_TRUE(avoid->Lock());
    // The two waits bracket the length of the turn: still locked after 0.1 s, finished by 0.22 s.
    // Other tests wait 0.22 or 0.25 s for the same reason.
    Seconds(0.1f);
    EXPECT_TRUE(avoid->Lock());
    Seconds(0.12f);
    EXPECT_FALSE(avoid->Lock());
    EXPECT_NEAR(Heading(bot->mountAnimal.Get()), 30, 0.5f) << "away from the left: toward +x";
}

TEST_F(Bots, WhileTheBotRidesTowardAnObstacleItSwervesOnItsTickWithoutRolling) {
    settings->findChickenPercent = 100;     // a roll would always succeed
    Obstacle({0, 1, 11}, {0.6f, 2, 0.6f});  // straight ahead: the middle probe sees it
    StartBot();
    float heading = 0;
    // Steps one frame at a time and stops on the frame where the state is chosen, so the lock is
    // read before the turn can complete. The limit of 60 keeps a failure from looping forever.
    for (int i = 0; i < 60 && controller->stateMachine.currentState != State<AvoidObstacles>(); ++i)
        Frames(1);
    ASSERT_EQ(controller->stateMachine.currentState, State<AvoidObstacles>());
    EXPECT_TRUE(State<AvoidObstacles>()->Lock());
    Seconds(0.25f);
    heading = Heading(bot->mountAnimal.Get());
    // The size tells which probe decided: 80 belongs to the middle one, 30 to the sides. The side
    // it turns to is not checked here.
    EXPECT_NEAR(std::abs(heading), 80, 1.0f);
    EXPECT_FALSE(bot->isFly) << "the swerve comes first; no leap on that tick";
}

TEST(AvoidObstaclesYaw, ASwerveTurnsAwayFromTheObstaclesCentreAndDeadAheadTowardTheMiddleOfTheTrack) {
    struct Case {
        float obstacleX, riderX, size, yaw;
    };
    // With the obstacle at 5 and the rider at 3, the obstacle lies to the right, so the swerve
    // goes left, -80. When both have the same x the rider's own side decides: at 4 it turns left
    // and at -4 right, back toward 0. At exactly 0 the turn is positive.
    for (const Case& c :
         {Case{-0.6f, 0, 30, 30}, Case{0.6f, 0, 30, -30}, Case{5, 3, 80, -80}, Case{-2, -1, 80, 80},
          Case{4, 4, 80, -80}, Case{-4, -4, 30, 30}, Case{0, 0, 80, 80}})
        EXPECT_FLOAT_EQ(AvoidObstacles::SwerveAwayFrom(c.obstacleX, c.riderX, c.size), c.yaw)
            << "obstacle at " << c.obstacleX << ", rider at " << c.riderX;
}

TEST_F(Bots, AnObstacleWideEnoughForBothSidesIsSwervedFromAwayFromItsCentreNotByTheFirstProbe) {
    // Its centre lies toward −x, but it reaches past the right probe too, which is asked first.
    Obstacle({-0.6f, 1, 8}, {3, 2, 0.6f});
    StartRace();
    Frames(1);
    auto* avoid = State<AvoidObstacles>();
    ASSERT_TRUE(avoid->Check());
    // The obstacle spans x from -2.1 to 0.9. Going by the right probe alone would give -30, toward
    // the obstacle's long side, so the heading of +30 below shows that the centre decides.
    ASSERT_EQ(avoid->direction()->direction, IDirection::right);
    avoid->Start();
    Seconds(0.22f);
    EXPECT_NEAR(Heading(bot->mountAnimal.Get()), 30, 0.5f) << "toward +x, away from the obstacle";
}

TEST_F(Bots, AnObstacleStillInViewAfterACompletedSwerveGetsAnotherButNotWhileOneIsUnderWay) {
    Obstacle({0.6f, 1, 8}, {0.6f, 2, 0.6f});
    StartRace();
    Frames(1);
    auto* avoid = State<AvoidObstacles>();
    ASSERT_TRUE(avoid->Check());
    // The level was not started for this bot, so the machine does not think and the only Start and
    // Refresh calls are the ones made here. That keeps the swerve count exact.
    avoid->Start();
    EXPECT_EQ(controller->swerves, 1);
    avoid->Refresh();
    EXPECT_EQ(controller->swerves, 1) << "the first swerve is still turning";
    Seconds(0.22f);
    ASSERT_FALSE(avoid->Lock());
    // The same call that did nothing during the turn now begins a whole new swerve: the count
    // rises and the lock is taken again.
    avoid->Refresh();
    EXPECT_EQ(controller->swerves, 2);
    EXPECT_TRUE(avoid->Lock());
}

TEST_F(Bots, ALandingBringsTheNextThinkTickWithinTheSettingsLandingLook) {
    settings->botLandingLook = 0.1f;
    StartBot();
    Frames(1);
    // Without this precondition the last check would prove little, because a tick that was nearly
    // due would also have less than 0.1 s left.
    ASSERT_GT(controller->stateMachine.alarm().RemainingTime(), 0.2f) << "a tick of 0.3 to 0.5 s";
    Frames(1);
    EXPECT_GT(controller->stateMachine.alarm().RemainingTime(), 0.2f) << "riding on: nothing changes";
    // The bot has not flown at all. A change in this count is by itself enough for the controller
    // to bring the tick forward.
    ++bot->landings;  // as CatchAnimal counts a landing
    Frames(1);
    EXPECT_LE(controller->stateMachine.alarm().RemainingTime(), 0.1f);
}

// FindNextChicken: when to leave an animal.

class Leaving : public Bots {
  protected:
    Leaving() {
        find = State<FindNextChicken>();
        animal = bot->mountAnimal.Get();
        // offsetTime is a moment on the engine clock, not a duration. At 100 s ahead the wild
        // shortcut stays out of the way and only the roll decides, as long as a test runs for less
        // than about 99 s.
        animal->wildTimer.offsetTime = engine::Time::time() + 100;  // not wild any time soon
    }
    FindNextChicken* find = nullptr;
    MountAnimalController* animal = nullptr;
};

TEST_F(Leaving, AnAnimalThatTurnsWildWithinASecondIsLeftWithoutTouchingTheRollAlarm) {
    // No frame runs between this reading and the comparison below, so any difference would mean
    // that Check had touched the alarm.
    const float remaining = find->alarm().RemainingTime();
    animal->wildTimer.offsetTime = engine::Time::time() + 0.5f;
    EXPECT_TRUE(find->Check());
    EXPECT_TRUE(find->alarm().IsStart());
    EXPECT_FLOAT_EQ(find->alarm().RemainingTime(), remaining);
    animal->wildTimer.offsetTime = engine::Time::time() - 3;  // already past counts too
    EXPECT_TRUE(find->Check());
    // 1.5 s is beyond the limit of one second, so Check falls through to the roll, and that is
    // refused because its alarm is still running.
    animal->wildTimer.offsetTime = engine::Time::time() + 1.5f;
    EXPECT_FALSE(find->Check()) << "the roll alarm (1 s from the bot's creation) is not due yet";
}

TEST_F(Leaving, TheRollComesOnceASecondAndSucceedsWhenThePercentIsAtLeastTheDraw) {
    Seconds(1);  // the roll alarm started with the bot
    settings->findChickenPercent = 20;
    // A failing draw: a roll of 21 or more.
    uint64_t seed = 0;
    for (;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(0, 100) > 20) break;
    }
    // Seeding again replays the failing draw that the loop found. Check must be the next thing to
    // use the generator, so nothing that draws may be put between these two lines.
    engine::Random::Seed(seed);
    EXPECT_FALSE(find->Check());
    EXPECT_TRUE(find->alarm().IsStart());
    // A failed roll also starts the alarm again for a full second, so a bot cannot retry on each
    // tick until it succeeds.
    EXPECT_NEAR(find->alarm().RemainingTime(), 1, 1e-4f);
    // With 100 the roll itself cannot fail, so the refusal after 0.9 s comes from the alarm alone.
    // At 1.05 s the alarm is due.
    settings->findChickenPercent = 100;
    Seconds(0.9f);
    EXPECT_FALSE(find->Check()) << "the next roll comes no sooner than 1 s later";
    Seconds(0.15f);
    EXPECT_TRUE(find->Check());
}

TEST_F(Leaving, ThePercentAgainstTheDraw) {
    // Waits out the alarm that the previous roll started, and seeds only afterwards, so that
    // nothing drawn during those frames uses up the number meant for the roll.
    auto rollWith = [&](float percent, uint64_t seed) {
        settings->findChickenPercent = percent;
        Seconds(1.05f);
        engine::Random::Seed(seed);
        return find->Check();
    };
    // Gives the number that Check will draw after the same seed. The upper end is excluded, so the
    // draws run from 0 to 99, which is why 99 percent already lets each of them succeed.
    auto drawOf = [](uint64_t seed) {
        engine::Random::Seed(seed);
        return engine::Random::Range(0, 100);
    };
    uint64_t zero = 0, nonZero = 0;
    while (drawOf(zero) != 0)
        ++zero;
    while (drawOf(nonZero) == 0)
        ++nonZero;
    // The comparison is draw <= percent, so a setting of 0 still succeeds on a draw of 0, one time
    // in a hundred. Only a negative percent turns the roll off.
    EXPECT_TRUE(rollWith(0, zero)) << "0 lets the roll 0 succeed";
    EXPECT_FALSE(rollWith(0, nonZero));
    // Together with the two rolls above this makes 62 rolls of 1.05 s, about 65 s on the engine
    // clock. Many more seeds would reach the wild time set 100 s ahead, and Check would then
    // succeed without a roll.
    for (uint64_t s = 0; s < 20; ++s) {
        EXPECT_TRUE(rollWith(99, s)) << "99 lets every roll succeed";
        EXPECT_FALSE(rollWith(-1, s)) << "a negative percent lets none succeed";
        EXPECT_EQ(rollWith(35, s), drawOf(s) <= 35);
    }
}

TEST_F(Bots, WhileTheBotFliesOnlyCatchChickenWantsToRun) {
    Obstacle({0, 1, 8}, {4, 2, 0.6f});
    MountAnimalController* left = bot->mountAnimal.Get();
    left->wildTimer.offsetTime = engine::Time::time();  // wild now
    // While the bot rides, both the obstacle and the wild animal give a reason to act. The same
    // two checks fail after the throw, so the flight alone must have silenced them.
    EXPECT_TRUE(State<AvoidObstacles>()->Check());
    EXPECT_TRUE(State<FindNextChicken>()->Check());
    EXPECT_FALSE(State<CatchChicken>()->Check());
    bot->ThrowCharacter(0);
    EXPECT_FALSE(State<AvoidObstacles>()->Check());
    EXPECT_FALSE(State<FindNextChicken>()->Check());
    EXPECT_TRUE(State<CatchChicken>()->Check());
}

// FindNextChicken: the turn and the leap.

TEST_F(Bots, ASuccessfulSearchTurnsTowardTenBeyondTheTargetAndLeapsWhenTheTurnCompletes) {
    engine::DebugDraw::Clear();
    MountAnimalController* target = Listed({6, 0, 20});
    MountAnimalController* ridden = bot->mountAnimal.Get();
    StartRace();
    Frames(1);
    const glm::vec3 a = ridden->transform()->position();
    const glm::vec3 p = target->transform()->position() + glm::vec3(0, 0, 10);
    // Yaw 0 looks along +z and grows toward +x, hence x before z in atan2. For an aim point 6
    // across and about 30 ahead this is some 11.3 degrees.
    const float yaw = std::atan2(p.x - a.x, p.z - a.z) * engine::math::kRad2Deg;
    EXPECT_NEAR(FindNextChicken::YawTo(a, p), yaw, 1e-3f);
    EXPECT_GT(yaw, 0) << "toward +x";

    auto* find = State<FindNextChicken>();
    find->Start();
    EXPECT_TRUE(find->Lock());
    // Start draws two lines: a green one of unit length along the animal's heading, and a red one
    // to the aim point. The exact comparisons hold because no frame runs between taking these
    // positions and calling Start.
    if constexpr (engine::DebugDraw::kEnabled) {
        const auto& lines = engine::DebugDraw::Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].color, glm::vec3(0, 1, 0));
        EXPECT_EQ(lines[0].from, a);
        EXPECT_EQ(lines[0].to, a + glm::vec3(0, 0, 1));
        EXPECT_EQ(lines[1].color, glm::vec3(1, 0, 0));
        EXPECT_EQ(lines[1].to, p);
        EXPECT_NEAR(lines[1].until, engine::Time::time() + 5, 1e-4f);
    } else {
        EXPECT_TRUE(engine::DebugDraw::Lines().empty()) << "no debug lines in Release";
    }

    Seconds(0.1f);
    EXPECT_FALSE(bot->isFly);
    EXPECT_TRUE(find->Lock());
    // Ends on the frame of the leap, so the heading and the lock are read at the moment the turn
    // hands over to the flight.
    for (int i = 0; i < 12 && !bot->isFly; ++i)
        Frames(1);
    ASSERT_TRUE(bot->isFly) << "the leap comes when the turn completes";
    EXPECT_FALSE(find->Lock());
    EXPECT_NEAR(Heading(ridden), yaw, 0.5f);
    // Leaving has to free the animal, since a full one is skipped as a leap target. The rider
    // still remembers it as its old animal.
    EXPECT_FALSE(ridden->isFull);
    EXPECT_FLOAT_EQ(bot->jumpDuration(), settings->playerJumpDuration) << "the rider's own duration";
    EXPECT_EQ(bot->oldMountAnimal(), ridden);
    if constexpr (engine::DebugDraw::kEnabled) {
        Seconds(5);
        EXPECT_TRUE(engine::DebugDraw::Lines().empty()) << "the lines show for 5 s";
    }
}

TEST(LeapOnTrack, ATurnThatWouldCarryTheLeapOffTheTrackIsNarrowedToItsSide) {
    struct Case {
        float yaw, fromX, expectAcross;  // the leap's sideways travel after the check
    };
    // A 45-unit leap from fromX on a track whose animals lie between x -10 and 10.
    const Case cases[] = {
        {10, 0, 45 * std::sin(10 * engine::math::kDeg2Rad)},  // on the track already: unchanged
        {40, 0, 10},                                          // would end at 28.9: narrowed to the side
        {-40, 0, -10},
        {40, 8, 2},
        {-5, 10, 45 * std::sin(-5 * engine::math::kDeg2Rad)},  // toward the middle: unchanged
        {30, 12, 0},  // already beyond the side: straight on rather than farther out
    };
    for (const Case& c : cases) {
        // Sideways travel is 45 times the sine of the yaw. From 0 with yaw 40 that is 28.9, so the
        // yaw is cut to about 12.8 degrees, which gives 10. From 8 only 2 are left, about 2.5
        // degrees. From 12 no room is left, so the yaw becomes 0.
        const float yaw = FindNextChicken::KeepLeapOnTrack(c.yaw, c.fromX, 45, -10, 10);
        EXPECT_NEAR(45 * std::sin(yaw * engine::math::kDeg2Rad), c.expectAcross, 1e-3f)
            << "yaw " << c.yaw << " from " << c.fromX;
    }
}

TEST_F(Bots, TheTurnIsMeasuredFromTheCurrentHeadingSoTheLeapGoesWhereTheBotAimed) {
    MountAnimalController* target = Listed({6, 0, 20});
    MountAnimalController* ridden = bot->mountAnimal.Get();
    StartRace();
    Frames(1);
    ridden->transform()->SetEulerAngles({0, -25, 0});  // still swerving back from an obstacle
    const glm::vec3 a = ridden->transform()->position();
    // The wanted heading is some 11 degrees while the animal faces -25, so the turn must cover
    // about 36. Turning by 11 from the present heading would end near -14 and send the leap to the
    // wrong side.
    const float yaw = FindNextChicken::YawTo(a, target->transform()->position() + glm::vec3(0, 0, 10));
    State<FindNextChicken>()->Start();
    for (int i = 0; i < 30 && !bot->isFly; ++i)
        Frames(1);
    ASSERT_TRUE(bot->isFly);
    EXPECT_NEAR(Heading(ridden), yaw, 0.5f);
}

TEST_F(Bots, WithNoTargetTheSearchUnlocksAtOnceAndDoesNotSearchAgainWhileItStaysCurrent) {
    Listed({0, 0, 5});  // too near
    MountAnimalController* ridden = bot->mountAnimal.Get();
    ridden->wildTimer.offsetTime = engine::Time::time();  // wild now: Check holds on every tick
    bot->StartLevel(level->transform());  // thinking, but no race: nothing moves and the timer stays
    // Longer than the longest first tick, so the machine has chosen a state by now.
    Seconds(0.55f);
    auto* find = State<FindNextChicken>();
    ASSERT_EQ(controller->stateMachine.currentState, find);
    EXPECT_FALSE(find->Lock());
    EXPECT_NEAR(Heading(ridden), 0, 1e-3f);

    Listed({0, 0, 20});  // now there is a target, but the state only gets Refresh
    // Time for several ticks. Check holds on each of them, so the state stays current and is not
    // started again; a new search needs the machine to leave this state and come back.
    Seconds(1.5f);
    EXPECT_EQ(controller->stateMachine.currentState, find);
    EXPECT_NEAR(Heading(ridden), 0, 1e-3f) << "no second search";
    EXPECT_FALSE(bot->isFly);
}

// CatchChicken.

TEST_F(Bots, CatchChickenLandsOnTheDetectorsSelectionAndWithoutOneTheBotFliesOn) {
    StartBot();
    Frames(1);
    bot->ThrowCharacter(0);
    auto* catchState = State<CatchChicken>();
    // Called by hand so that the test need not wait for a tick.
    catchState->Update();
    EXPECT_TRUE(bot->isFly) << "nothing selected";

    // Not in the level's list and 30 away from the start: the landing asks neither, only what the
    // detector has selected.
    MountAnimalController* below = Animal({0, 0, 30});
    // No frame runs between this line and Update, so the selection cannot change before it is
    // used.
    bot->mountDetector->selectMount = below;
    catchState->Update();
    EXPECT_FALSE(bot->isFly);
    EXPECT_EQ(bot->mountAnimal.Get(), below);
}

// The self player on autopilot.

class Autopilot : public Bots {
  protected:
    Autopilot() : Bots("0.50 press 540 500\n0.70 release\n1.00 press 540 500\n") {
        // The lowest draw is 0, so -1 fails each roll. Along with the wild time of 60 s this
        // leaves the pointer script as the only thing that might make the rider leap.
        settings->findChickenPercent = -1;  // the brain never rolls a leap here
        settings->wildTimeOut = 60;
        engine::GameObject* t = engine::Resources::LoadTemplate(content::kAutopilotRiderTemplate);
        self = engine::Instantiate(*t, level->transform())->GetComponent<PlayerMovement>();
        engine::GameObject* spawn = engine::World::Current().CreateGameObject("Spawn", level->transform());
        // Placed 6 to the side of the fixture's bot, which sits at the origin.
        spawn->transform()->SetPosition({-6, 0, 0});
        self->Init(spawn->transform());
        levels->playerMovements.push_back(self);
        levels->selfPlayer = self;
        Frames(1);
    }
    PlayerMovement* self = nullptr;
};

TEST_F(Autopilot, TheSelfPlayerIsSteeredByABotBrainAndThePointerStandsAside) {
    ASSERT_NE(self->GetComponent<BotController>(), nullptr);
    // Who steers and who counts as a bot are separate questions: this rider answers yes to
    // IsSteeredByBrain and no to isBot. Code that handles steering has to ask the first.
    EXPECT_FALSE(self->isBot) << "sounds, results and the profile go as for a person";
    EXPECT_TRUE(self->IsSteeredByBrain());
    ASSERT_NE(self->GetComponent<PlayerController>(), nullptr);
    EXPECT_TRUE(self->indicatorWarning) << "the warning indicator is made as ever";
    MountAnimalController* ridden = self->mountAnimal.Get();
    ASSERT_TRUE(ridden->animalRotate);
    EXPECT_FALSE(ridden->animalRotate->isActive()) << "no drag steering";

    StartRace();
    self->StartLevel(level->transform());
    EXPECT_TRUE(self->GetComponent<BotController>()->isStart);
    // Collecting the answers in a list catches a callback that comes twice as well as one that
    // never comes.
    std::vector<bool> answers;
    ridden->NewDirection({0, 20, 0}, [&](bool ok) { answers.push_back(ok); });
    Seconds(0.3f);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "its animal turns when the brain asks";

    Seconds(1.0f);  // past the press, the release and the second press
    EXPECT_FALSE(self->GetComponent<PlayerController>()->isFirst);
    EXPECT_FALSE(self->isFly) << "a release does not leap";
    EXPECT_EQ(self->mountAnimal.Get(), ridden);
}

// Styles: the bots' values from the settings, and the self player's scripted styles.

TEST(BotStyles, OnlyTheTwoScriptedStylesHaveNamesAndTheyDifferWhereTheyShould) {
    using Sources::Bot::BotStyle;
    EXPECT_FALSE(BotStyle::Named(""));
    EXPECT_FALSE(BotStyle::Named("bot"));
    // The names are matched with their case, so a capital letter makes a style unknown.
    EXPECT_FALSE(BotStyle::Named("Skilled"));
    std::optional<BotStyle> cautious = BotStyle::Named("cautious"), skilled = BotStyle::Named("skilled");
    // Both must hold a value before the lines below dereference them.
    ASSERT_TRUE(cautious && skilled);
    EXPECT_LT(cautious->rollPercent, 0) << "a cautious player never leaps on a whim";
    EXPECT_GE(skilled->rollPercent, 100) << "a skilled one takes every chance";
    EXPECT_TRUE(cautious->leapOverObstacles && skilled->leapOverObstacles);
}

class Styles : public Bots {
  protected:
    // Runs even when an assertion ends a test early, so a style name set by one test does not stay
    // behind for the next.
    ~Styles() override { levels->playerStyle.clear(); }
};

TEST_F(Styles, TheScriptedStyleDrivesOnlyTheSelfPlayersBrainAndTheBotsFollowTheSettings) {
    // Equal ends make the think tick a fixed 0.05 s, short enough to tell apart from the default
    // range.
    settings->botThinkMin = 0.05f;
    settings->botThinkMax = 0.05f;
    settings->botLandShare = 0.25f;
    levels->playerStyle = "skilled";
    EXPECT_FLOAT_EQ(controller->Style().rollPercent, 20) << "a bot keeps the settings' percent";
    EXPECT_FLOAT_EQ(controller->Style().landShare, 0.25f);
    // Only isBot changes here, and the next call to Style already answers differently, so the
    // style is worked out anew on each call.
    bot->isBot = false;  // the same brain on the self player's rider
    EXPECT_FLOAT_EQ(controller->Style().rollPercent, Sources::Bot::BotStyle::Named("skilled")->rollPercent);
    bot->isBot = true;

    // The settings' think tick reaches the running machine: 0.05 s instead of 0.3 to 0.5.
    bot->ThrowCharacter(0);
    StartBot();
    Seconds(0.02f);
    Frames(1);  // the first tick keeps the default range; from then on the settings' range holds
    // Long enough for a first tick of up to 0.5 s, after which the alarm can only hold the short
    // interval.
    Seconds(0.55f);
    ASSERT_EQ(controller->stateMachine.currentState, State<CatchChicken>());
    EXPECT_LE(controller->stateMachine.alarm().RemainingTime(), 0.05f + 1e-4f);
}

TEST_F(Styles, ALateLandingStyleLetsThatShareOfTheLeapPassBeforeItLands) {
    // Half of a 2 s leap is 1 s. The checks fall on either side of it, at 0.9 s and at 1.1 s.
    settings->botLandShare = 0.5f;
    settings->playerJumpDuration = 2;
    StartBot();
    Frames(1);
    bot->ThrowCharacter(2);
    MountAnimalController* below = Animal({0, 0, 30});
    bot->mountDetector->selectMount = below;
    auto* catchState = State<CatchChicken>();
    Seconds(0.9f);
    // Selected again right before Update, because frames have run since the last time and the
    // detector may have changed its choice.
    bot->mountDetector->selectMount = below;
    catchState->Update();
    EXPECT_TRUE(bot->isFly) << "less than half the leap has passed";
    Seconds(0.2f);
    bot->mountDetector->selectMount = below;
    catchState->Update();
    EXPECT_FALSE(bot->isFly);
    EXPECT_EQ(bot->mountAnimal.Get(), below);
}

TEST_F(Styles, AStyleThatLeapsOverObstaclesLeapsTowardAnAnimalInsteadOfSwervingAndSwervesWithoutOne) {
    levels->playerStyle = "cautious";
    bot->isBot = false;                     // the self player's brain, in the cautious style
    Obstacle({0, 1, 11}, {0.6f, 2, 0.6f});  // straight ahead: the middle probe sees it
    // At 25 ahead this animal lies in the leap band and beyond the obstacle. It is what makes the
    // style prefer the leap.
    Listed({0, 0, 25});
    StartRace();
    Frames(1);
    auto* avoid = State<AvoidObstacles>();
    ASSERT_TRUE(avoid->Check());
    avoid->Start();
    // The lock is held through the turn before the leap, just as in a swerve, and released once
    // the bot flies.
    EXPECT_TRUE(avoid->Lock());
    for (int i = 0; i < 20 && !bot->isFly; ++i)
        Frames(1);
    EXPECT_TRUE(bot->isFly) << "over the obstacle toward the animal ahead";
    EXPECT_FALSE(avoid->Lock());
    // A leap over an obstacle is not counted as a swerve, so this tells the two ways of avoiding
    // apart.
    EXPECT_EQ(controller->swerves, 0);
}

// The obstacle and style are those of the leaping test above; only the listed animal is left out,
// so its absence alone causes the swerve.
TEST_F(Styles, WithNoAnimalToComeDownOnAStyleThatLeapsOverObstaclesSwerves) {
    levels->playerStyle = "cautious";
    bot->isBot = false;
    Obstacle({0, 1, 11}, {0.6f, 2, 0.6f});
    StartRace();
    Frames(1);
    auto* avoid = State<AvoidObstacles>();
    ASSERT_TRUE(avoid->Check());
    avoid->Start();
    Seconds(0.25f);
    EXPECT_FALSE(bot->isFly);
    EXPECT_EQ(controller->swerves, 1);
    EXPECT_NEAR(std::abs(Heading(bot->mountAnimal.Get())), 80, 1.0f);
}

TEST_F(Styles, AnObstacleTooNearForTheLeapsRiseIsSwervedFromEvenWithAnAnimalBeyondIt) {
    levels->playerStyle = "cautious";
    bot->isBot = false;
    // Placed from the constant itself, one unit inside the limit, so the test follows if the limit
    // is changed.
    Obstacle({0, 1, AvoidObstacles::kLeapOverFrom - 1}, {0.6f, 2, 0.6f});
    Listed({0, 0, 25});
    StartRace();
    Frames(1);
    auto* avoid = State<AvoidObstacles>();
    ASSERT_TRUE(avoid->Check());
    avoid->Start();
    Seconds(0.25f);
    EXPECT_FALSE(bot->isFly);
    EXPECT_EQ(controller->swerves, 1);
}

TEST_F(Styles, TheBestTargetIsTheAnimalNearestWhereTheLeapComesDownNotTheFirstInTheList) {
    levels->playerStyle = "skilled";
    bot->isBot = false;
    bot->transform()->SetPosition({0, 2, 0});
    // 54-unit leaps of 1 s: a free animal runs 10 on meanwhile, so the one nearest 44 ahead (and least aside)
    // is nearest where the leap ends. The band reaches 36.
    ASSERT_FLOAT_EQ(bot->jumpDuration(), 1);
    // Widened from 30 because the best animal is about 34 away and would otherwise be outside the
    // band.
    settings->jumpDistance = 36;
    Listed({0, 2, 12});
    Listed({8, 2, 30});
    // Measured from the point 44 ahead, this one is about 10 away, the one at (8, 30) about 16,
    // and those at 20 and 12 ahead are 24 and 32 away. The nearest to the bot is listed first, so
    // list order would choose wrongly.
    MountAnimalController* best = Listed({1, 2, 34});
    Listed({0, 2, 20});
    EXPECT_EQ(controller->SelectAnimal(), best);
    bot->isBot = true;  // the bots keep the first in the list
    EXPECT_NE(controller->SelectAnimal(), best);
}

TEST_F(Styles, TheSettingsBandAndAimReachTheBots) {
    // 6 ahead is under the usual minimum of 10 and over the lowered one of 5, so the setting alone
    // changes the answer.
    MountAnimalController* near = Listed({0, 2, 6});
    bot->transform()->SetPosition({0, 2, 0});
    EXPECT_EQ(controller->SelectAnimal(), nullptr) << "nearer than 10";
    settings->botMinLeapDistance = 5;
    EXPECT_EQ(controller->SelectAnimal(), near);

    // With 0 the aim point is the animal's own position instead of 10 beyond it, so the expected
    // yaw below is taken without the offset used in the earlier tests.
    settings->botAimBeyond = 0;
    MountAnimalController* ridden = bot->mountAnimal.Get();
    StartRace();
    Frames(1);
    const glm::vec3 a = ridden->transform()->position();
    const float yaw = FindNextChicken::YawTo(a, near->transform()->position());
    State<FindNextChicken>()->Start();
    for (int i = 0; i < 30 && !bot->isFly; ++i)
        Frames(1);
    ASSERT_TRUE(bot->isFly);
    EXPECT_NEAR(Heading(ridden), yaw, 0.5f) << "aimed at the animal itself";
}

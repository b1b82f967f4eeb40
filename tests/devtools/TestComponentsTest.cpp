// The four small test components and the curve they move along, in a headless scene.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "../riders/RaceSceneFixture.h"
#include "KeyPresser.h"
#include "content/demo/DemoScenes.h"
#include "devtools/AnimationCurve.h"
#include "devtools/RenameObject.h"
#include "devtools/Rotate.h"
#include "devtools/Sample.h"
#include "devtools/TestAnimationCurve.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempFolder.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

namespace {

// Without a parent the object is created at the root of the current world, because a null
// transform is passed on.
engine::GameObject* Create(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::World::Current().CreateGameObject(name, parent ? parent->transform() : nullptr);
}

}  // namespace

TEST(AnimationCurveTest, EvaluatesThroughItsKeysAndHoldsTheEndValues) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    // Rises from 0 to 1 and back with flat ends: a hump peaking at 0.5 s.
    AnimationCurve hump({{1, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time, value;
    };
    // The cases before 0 and after the last key check that the end values hold. Halfway between
    // two flat keys the curve is halfway between their values, so the hump gives 0.5 at both 0.25
    // and 0.75.
    for (Case c : {Case{&linear, -1, 0}, Case{&linear, 0, 0}, Case{&linear, 0.25f, 0.25f},
                   Case{&linear, 0.5f, 0.5f}, Case{&linear, 1, 1}, Case{&linear, 3, 1}, Case{&hump, 0.5f, 1},
                   Case{&hump, 0.25f, 0.5f}, Case{&hump, 0.75f, 0.5f}, Case{&hump, 2, 0}})
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "t = " << c.time;
    // The hump was given its keys in the order 1, 0, 0.5, so finding time 0 in front shows that
    // the constructor reorders them.
    EXPECT_FLOAT_EQ(hump.keys()[0].time, 0) << "keys are sorted by time";
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0) << "no keys: 0";
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(2).Evaluate(7), 2);
}

class TestComponents : public RaceSceneFixture {
  protected:
    // This initializer runs after the base fixture is built and before a test body adds its
    // components, which gives the presser the earlier place in creation order that it needs.
    KeyPresser* keys = Create("Keys")->AddComponent<KeyPresser>();
};

TEST_F(TestComponents, KeyAMovesTheObjectInAStraightLineToTheTargetAlongTheCurve) {
    engine::GameObject* target = Create("Target");
    target->transform()->SetPosition({10, 0, 20});
    engine::GameObject* mover = Create("Mover");
    mover->transform()->SetPosition({0, 1, 0});
    auto* test = mover->AddComponent<TestAnimationCurve>();
    test->animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // A height curve of 0 leaves the straight line alone to decide the position, so the y of the
    // path can be checked too.
    test->curveY = AnimationCurve::Constant(0);
    test->targetPosition = target->transform();
    Frames(10);
    EXPECT_EQ(mover->transform()->position(), glm::vec3(0, 1, 0)) << "nothing moves before A";

    keys->Press("A");
    // Press only queues the key. It is injected during the next frame, one step later than the
    // current time, and the movement counts from there.
    float start = engine::Time::time() + kDt;
    glm::vec3 from(0, 1, 0), to(10, 0, 20);
    for (int i = 0; i < 75; ++i) {
        Frames(1);
        // The cap at 1 mirrors the curve holding its end value. On the first pass t is 0, so the
        // object must still stand at its starting point in the frame of the key.
        float t = std::min(engine::Time::time() - start, 1.0f);
        glm::vec3 expected = from + (to - from) * t;
        glm::vec3 p = mover->transform()->position();
        ASSERT_NEAR(glm::distance(p, expected), 0, 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(glm::distance(mover->transform()->position(), to), 0, 1e-4f) << "there after 1 s";

    // The target is read anew every frame: the object follows it.
    target->transform()->SetPosition({-4, 0, 8});
    // No second press is needed: the finished curve still gives 1, so one frame puts the object on
    // the target's new position.
    Frames(1);
    EXPECT_NEAR(glm::distance(mover->transform()->position(), glm::vec3(-4, 0, 8)), 0, 1e-4f);
}

TEST_F(TestComponents, CurveYRaisesTheObjectThreeTimesItsValueWithoutAccumulating) {
    engine::GameObject* target = Create("Target");
    target->transform()->SetPosition({0, 0, 0});
    engine::GameObject* mover = Create("Mover");
    auto* test = mover->AddComponent<TestAnimationCurve>();
    // A constant 0 keeps the object at the start of its line, so whatever height it shows comes
    // from curveY.
    test->animationCurve = AnimationCurve::Constant(0);
    test->curveY = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    test->targetPosition = target->transform();
    Frames(1);
    keys->Press("A");
    float start = engine::Time::time() + kDt;
    float highest = 0;
    // The loop runs beyond the height curve's last key at 1 s, so the final check sees the object
    // after the hump has ended.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        highest = std::max(highest, mover->transform()->position().y);
        // Picks out the frame that falls on the peak, within a small tolerance because the time is
        // a float. The curve gives 1 there, and 3 * 1 = 3.
        if (std::abs(engine::Time::time() - start - 0.5f) < 1e-4f) {
            EXPECT_NEAR(mover->transform()->position().y, 3, 1e-4f) << "3 units at the peak";
        }
    }
    // The maximum over the run also bounds the height from above: adding each frame's height to
    // the last would climb far beyond 3.
    EXPECT_NEAR(highest, 3, 1e-3f);
    EXPECT_NEAR(mover->transform()->position().y, 0, 1e-4f) << "down again: the heights did not add up";
}

TEST_F(TestComponents, PressingAAgainRestartsFromWhereTheObjectStands) {
    engine::GameObject* target = Create("Target");
    target->transform()->SetPosition({0, 0, 10});
    engine::GameObject* mover = Create("Mover");
    auto* test = mover->AddComponent<TestAnimationCurve>();
    test->animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    test->targetPosition = target->transform();
    Frames(1);
    keys->Press("A");
    Seconds(0.5f);
    float halfway = mover->transform()->position().z;
    // The tolerance allows for the key's own frame, which is spent at 0 along the curve. With 1/60
    // s frames, 30 frames reach 29/60 of the way, about 4.83.
    EXPECT_NEAR(halfway, 5, 0.2f);
    keys->Press("A");
    Frames(1);
    // The second press takes the current position as the new start. Had the first start been kept,
    // the object would jump back to z = 0 here.
    EXPECT_NEAR(mover->transform()->position().z, halfway, 1e-4f) << "starts over at 0 along the curve";
    // Slightly more than the curve's 1 s, to make up for the frame in which the restart stands at
    // 0.
    Seconds(1.1f);
    EXPECT_NEAR(mover->transform()->position().z, 10, 1e-4f);
}

TEST_F(TestComponents, WithoutATargetTheMoverSaysSoAndOnlyRises) {
    int errors = 0;
    int listener =
        engine::Log::AddListener([&](engine::LogLevel level, std::string_view tag, std::string_view) {
            // Filtering by tag keeps errors logged by other parts of the scene out of the count.
            errors += level == engine::LogLevel::Error && tag == "TestAnimationCurve" ? 1 : 0;
        });
    engine::GameObject* mover = Create("Mover");
    mover->transform()->SetPosition({2, 0, 5});
    auto* test = mover->AddComponent<TestAnimationCurve>();
    test->animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    test->curveY = AnimationCurve::Constant(0.5f);
    Frames(1);
    keys->Press("A");
    Seconds(0.5f);
    // The listener holds a reference to the local errors counter, so it has to be removed before
    // the test returns.
    engine::Log::RemoveListener(listener);
    // One message for the whole half second: the missing target is not reported again in each
    // frame of the movement.
    EXPECT_EQ(errors, 1);
    // The height is 3 * 0.5 = 1.5 above the start, while x and z stay at 2 and 5 as there is no
    // line to follow.
    EXPECT_NEAR(glm::distance(mover->transform()->position(), glm::vec3(2, 1.5f, 5)), 0, 1e-4f);
}

TEST_F(TestComponents, RotateSpinsAboutTheObjectsOwnAxesByEulerAnglesTimesSpeedPerSecond) {
    engine::GameObject* parent = Create("Tilted");
    // The tilt sets the spinner's own up apart from the world's up, so a spin about the world axis
    // would not show as 45 degrees of local y.
    parent->transform()->SetEulerAngles({0, 0, 90});
    engine::GameObject* spinner = Create("Spinner", parent);
    spinner->transform()->SetLocalEulerAngles({0, 0, 0});
    auto* rotate = spinner->AddComponent<Rotate>();
    rotate->eulerAngles = {0, 45, 0};
    rotate->speed = 2;
    Seconds(0.5f);
    // 45 degrees per second at speed 1: 90 per second at speed 2, so 45 about its own up in half a second.
    EXPECT_NEAR(spinner->transform()->localEulerAngles().y, 45, 1e-2f);

    engine::GameObject* still = Create("Still");
    still->AddComponent<Rotate>()->eulerAngles = {0, 90, 0};  // speed 0 unless the scene sets it
    Seconds(0.5f);
    EXPECT_NEAR(glm::length(still->transform()->localEulerAngles()), 0, 1e-4f);
}

TEST_F(TestComponents, RenameObjectPrefixesActiveDescendantsNamedOtherwiseThanItsObject) {
    engine::GameObject* root = Create("Herd");
    engine::GameObject* a = Create("Bird", root);
    engine::GameObject* same = Create("Herd", root);
    engine::GameObject* deep = Create("Leg", a);
    engine::GameObject* sleeping = Create("Sleeper", root);
    engine::GameObject* underSleeping = Create("Child", sleeping);
    // Child is not switched off itself. It is inactive through its parent, and the renamer has to
    // pass over it as well.
    sleeping->SetActive(false);
    auto* rename = root->AddComponent<RenameObject>();
    Frames(1);  // before its first frame
    struct Case {
        engine::GameObject* object;
        const char* name;
    };
    for (Case c : {Case{root, "Herd"}, Case{a, "run:Bird"}, Case{same, "Herd"}, Case{deep, "run:Leg"},
                   Case{sleeping, "Sleeper"}, Case{underSleeping, "Child"}})
        EXPECT_EQ(c.object->name(), c.name);
    // The names already prefixed still differ from "Herd", so a second pass treats them like fresh
    // ones.
    rename->Rename();
    EXPECT_EQ(a->name(), "run:run:Bird") << "each call adds the prefix again";
    EXPECT_EQ(root->name(), "Herd");
}

// A tiny interface: a panel registry with "Game" and "Menu" panels and a popup registry with "notification".
class SampleShortcuts : public RaceSceneFixture {
  protected:
    SampleShortcuts() {
        keys = Create("Keys")->AddComponent<KeyPresser>();
        engine::GameObject* canvas = Create("Canvas");
        // The canvas stays inactive while it is built, because startPanel and the Ids are assigned
        // after their components are added. It is switched on once everything is wired.
        canvas->SetActive(false);
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* panels = Create("Panels", canvas);
        panels->AddComponent<engine::ui::RectTransform>();
        registry = panels->AddComponent<UGPanel>();
        registry->startPanel = "Menu";
        for (const char* id : {"Game", "Menu"}) {
            engine::GameObject* go = Create(id, panels);
            go->AddComponent<engine::ui::RectTransform>();
            go->AddComponent<engine::ui::CanvasGroup>();
            go->AddComponent<UGPanelChild>()->Id = id;
        }
        engine::GameObject* popups = Create("Popups", canvas);
        popups->AddComponent<engine::ui::RectTransform>();
        popups->AddComponent<UGPopup>();
        engine::GameObject* note = Create("Notification", popups);
        note->AddComponent<engine::ui::RectTransform>();
        note->AddComponent<engine::ui::CanvasGroup>();
        notification = note->AddComponent<UGPopupChild>();
        notification->Id = "notification";
        // Created after Keys, so the shortcut component sees a pressed key in the same frame.
        Create("Sample")->AddComponent<Sample>();
        canvas->SetActive(true);
        // Gives the registry time to bring up its start panel, which the tests rely on as their
        // starting state.
        Frames(2);
    }

    // Gives an empty string when no panel is active, so a comparison fails with a readable message
    // instead of following a null pointer.
    std::string ActivePanel() const {
        UGPanelChild* active = registry->activePanel.Get();
        return active ? active->Id : "";
    }
    bool NotificationOpened() const { return UGPopup::activePopup.Get() == notification; }

    KeyPresser* keys = nullptr;
    UGPanel* registry = nullptr;
    UGPopupChild* notification = nullptr;
};

TEST_F(SampleShortcuts, UDoesNothingUnlessGameIsTheActivePanel) {
    ASSERT_EQ(ActivePanel(), "Menu");
    keys->Press("U");
    // One frame more than the key needs, so a popup opening a frame late would be noticed too.
    Frames(2);
    EXPECT_FALSE(NotificationOpened());
}

TEST_F(SampleShortcuts, AOpensTheGamePanelAndThenUOpensTheNotification) {
    keys->Press("A");
    // A single frame is enough for the switch, and U depends on it: the shortcut works while Game
    // is the active panel.
    Frames(1);
    EXPECT_EQ(ActivePanel(), "Game");
    keys->Press("U");
    Frames(1);
    EXPECT_TRUE(NotificationOpened());
}

// The demo scene that carries the test components (`herdhop --demo devtools`), driven by an input script.
TEST(DevtoolsDemoTest, KeyASendsTheCrateToTheMarkerTheSpinnerTurnsAndTheHerdIsRenamed) {
    // The process id keeps test processes that run side by side from overwriting one another's
    // script.
    std::filesystem::path script = test_support::ProcessTempFolder().path() /
                                   ("herd_devtools_demo_input_" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // App is given the path.
    std::ofstream(script) << "0.5 key A\n";
    engine::AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.inputScript = script.string();
    engine::App app(options);
    engine::SceneManager::LoadSceneNow(content::demo::RegisterDemo("devtools"));
    engine::World& world = app.world();
    // At 1/60 s a frame this is 0.5 s, about when the scripted key arrives, so the position read
    // next is still that of the crate before its journey.
    for (int i = 0; i < 30; ++i)
        app.Frame();
    engine::GameObject* crate = world.Find("Crate");
    ASSERT_TRUE(crate);
    glm::vec3 start = crate->transform()->position();
    for (int i = 0; i < 150; ++i)
        app.Frame();  // A at 0.5 s, then the 1.5 s curve
    glm::vec3 target = world.Find("Target")->transform()->position();
    EXPECT_NEAR(glm::distance(crate->transform()->position(), target), 0, 1e-3f);
    // Shows that the crate had a real distance to cover; otherwise the check on its arrival could
    // pass without any movement.
    EXPECT_GT(glm::distance(start, target), 5);
    EXPECT_GT(glm::length(world.Find("Spinner")->transform()->localEulerAngles()), 1);
    EXPECT_TRUE(world.Find("Herd/run:Bird"));
    EXPECT_TRUE(world.Find("Herd/Herd")) << "a child named like the renamer's object keeps its name";
}

// The tuning panel as the boot canvas carries it: opened with its key, showing the settings record, echoing
// slider moves into its texts, and saving into the live record, which reaches the next animal the player's
// rider mounts and not the one ridden now.

#include <cmath>

#include "../riders/RaceSceneFixture.h"
#include "KeyPresser.h"
#include "animals/ManualRotate.h"
#include "content/DevelopmentInterface.h"
#include "devtools/DevelopmentBuild.h"
#include "devtools/DevelopmentPanel.h"
#include "devtools/DevelopmentPanelSwitch.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "riders/MountDetector.h"

using Dustvane::Script::MountAnimalController;
using Dustvane::Script::PlayerMovement;

namespace {

// Errors logged while a test runs.
class ErrorLog {
  public:
    ErrorLog() {
        id_ = engine::Log::AddListener(
            [this](engine::LogLevel level, std::string_view, std::string_view message) {
                if (level == engine::LogLevel::Error) errors.emplace_back(message);
            });
    }
    ~ErrorLog() { engine::Log::RemoveListener(id_); }
    std::vector<std::string> errors;

  private:
    int id_ = 0;
};

float Yaw(const engine::Transform& t) {
    glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

class DevelopmentPanelTest : public RaceSceneFixture {
  protected:
    explicit DevelopmentPanelTest(const std::string& script = {}) : RaceSceneFixture(script) {
        keys = engine::World::Current().CreateGameObject("Keys")->AddComponent<KeyPresser>();
        settings->rotationDamping = 8;
        settings->multiplier = 0.09f;
        settings->scaleByTime = true;
        engine::GameObject* canvas = engine::World::Current().CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        layer = content::BuildDevelopmentPanel(canvas);
        panelSwitch = layer->GetComponent<DevelopmentPanelSwitch>();
        panel = panelSwitch->panel->GetComponent<DevelopmentPanel>();
    }

    void OpenWithKey() {
        keys->Press(DevelopmentBuild::kTuningPanelKey);
        Frames(2);  // the key's frame opens it; its first frame shows the record (on a reopening, at once)
    }

    KeyPresser* keys = nullptr;
    engine::GameObject* layer = nullptr;
    DevelopmentPanelSwitch* panelSwitch = nullptr;
    DevelopmentPanel* panel = nullptr;
};

TEST_F(DevelopmentPanelTest, TheKeyOpensAndClosesThePanelWhichShowsTheRecordsValues) {
    Frames(1);
    EXPECT_FALSE(panelSwitch->isOpen()) << "built closed";
    OpenWithKey();
    ASSERT_TRUE(panelSwitch->isOpen());
    EXPECT_FLOAT_EQ(panel->sliderDamping->value(), 8);
    EXPECT_FLOAT_EQ(panel->sliderMultiplier->value(), 0.09f);
    EXPECT_TRUE(panel->scaleByTime->isOn());
    EXPECT_EQ(panel->dampingField->text(), "8");
    EXPECT_EQ(panel->multiplier->text(), "0.09");
    OpenWithKey();
    EXPECT_FALSE(panelSwitch->isOpen());
}

TEST_F(DevelopmentPanelTest, MovingTheSlidersChangesOnlyTheirTextsUntilSave) {
    OpenWithKey();
    panel->sliderDamping->SetValue(12.5f);
    panel->sliderMultiplier->SetValue(0.2f);
    panel->scaleByTime->SetIsOn(false);
    EXPECT_EQ(panel->dampingField->text(), "12.5");
    EXPECT_EQ(panel->multiplier->text(), "0.2");
    EXPECT_FLOAT_EQ(settings->rotationDamping, 8);
    EXPECT_FLOAT_EQ(settings->multiplier, 0.09f);
    EXPECT_TRUE(settings->scaleByTime);

    panel->Save();
    EXPECT_FLOAT_EQ(settings->rotationDamping, 12.5f);
    EXPECT_FLOAT_EQ(settings->multiplier, 0.2f);
    EXPECT_FALSE(settings->scaleByTime) << "the toggle off writes false";
}

TEST_F(DevelopmentPanelTest, TextTypedIntoTheValueFieldsIsNotSaved) {
    OpenWithKey();
    panel->dampingField->SetText("99");
    panel->multiplier->SetText("3");
    panel->Save();
    EXPECT_FLOAT_EQ(settings->rotationDamping, 8);
    EXPECT_FLOAT_EQ(settings->multiplier, 0.09f);
}

TEST_F(DevelopmentPanelTest, ReopeningShowsTheRecordAsItIsNowAndDropsUnsavedMoves) {
    OpenWithKey();
    panel->sliderDamping->SetValue(20);
    panelSwitch->Close();
    settings->multiplier = 0.3f;  // changed meanwhile (a restart reading the file, another tool)
    OpenWithKey();
    EXPECT_FLOAT_EQ(panel->sliderDamping->value(), 8);
    EXPECT_EQ(panel->dampingField->text(), "8");
    EXPECT_FLOAT_EQ(panel->sliderMultiplier->value(), 0.3f);
}

// A record value beyond a slider's range widens the range: saving untouched sliders writes back exactly
// what the record held.
TEST_F(DevelopmentPanelTest, ValuesOutsideTheSliderRangesSurviveASaveUntouched) {
    struct Case {
        float damping, multiplier;
    };
    for (Case c : {Case{150, 4}, Case{-1, -0.25f}, Case{0, 0}}) {
        settings->rotationDamping = c.damping;
        settings->multiplier = c.multiplier;
        panelSwitch->Close();
        OpenWithKey();
        panel->Save();
        EXPECT_FLOAT_EQ(settings->rotationDamping, c.damping);
        EXPECT_FLOAT_EQ(settings->multiplier, c.multiplier);
        EXPECT_EQ(panel->dampingField->text(), DevelopmentPanel::FormatValue(c.damping));
    }
}

TEST_F(DevelopmentPanelTest, TheFreeTestSlidersEchoIntoTheirLabelsAndChangeNoSetting) {
    OpenWithKey();
    GameSettings before = *settings;
    struct Case {
        engine::ui::Slider* slider;
        engine::ui::Text* label;
        float value;
        const char* text;
    };
    for (Case c : {Case{panel->rotationX.Get(), panel->rX.Get(), 45, "45"},
                   Case{panel->rotationY.Get(), panel->rY.Get(), -90.5f, "-90.5"},
                   Case{panel->positionX.Get(), panel->pX.Get(), 1.25f, "1.25"},
                   Case{panel->positionY.Get(), panel->pY.Get(), -3, "-3"},
                   Case{panel->positionZ.Get(), panel->pZ.Get(), 10, "10"}}) {
        ASSERT_TRUE(c.slider && c.label);
        EXPECT_EQ(c.label->text(), "0") << "shows its value before any move";
        c.slider->SetValue(c.value);
        EXPECT_EQ(c.label->text(), c.text);
    }
    panel->Save();
    EXPECT_EQ(settings->defaultRotation, before.defaultRotation);
    EXPECT_FLOAT_EQ(settings->multiplier, before.multiplier);
}

TEST_F(DevelopmentPanelTest, WithoutASettingsRecordOrWithAnUnwiredControlSaveIsDroppedAndLogged) {
    OpenWithKey();
    {
        ErrorLog log;
        std::shared_ptr<GameSettings> record = game->settings;
        game->settings.reset();
        panel->Save();
        game->settings = record;
        EXPECT_EQ(log.errors.size(), 1u);
    }
    {
        ErrorLog log;
        panel->sliderDamping->SetValue(3);
        panel->sliderMultiplier = nullptr;
        panel->Save();
        EXPECT_FLOAT_EQ(settings->rotationDamping, 8) << "nothing of a broken panel is saved";
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("sliderMultiplier"), std::string::npos);
    }
}

TEST(DevelopmentPanelFormat, ValuesReadAsTheShortestTextOfTheFloat) {
    struct Case {
        float value;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{10, "10"}, Case{0.1f, "0.1"}, Case{0.09f, "0.09"}, Case{-2.5f, "-2.5"},
                   Case{1.0f / 3.0f, "0.33333334"}})
        EXPECT_EQ(DevelopmentPanel::FormatValue(c.value), c.text) << c.value;
}

// The point of the panel: a save reaches the next animal the player's rider mounts, while the animal ridden
// now keeps the steering it copied at its mount.
class TuningInARace : public DevelopmentPanelTest {
  protected:
    TuningInARace() {
        self = Rider(false, {0, 0, 0});
        next = Animal({-8, 0, 20});
        Frames(1);
        self->StartLevel(level->transform());
        ridden = self->mountAnimal.Get();
    }

    // The yaw a drag of `dragX` gives the animal once the pending turn is applied.
    static float TurnFromDrag(MountAnimalController* animal, float dragX) {
        ManualRotate* steering = animal->animalRotate.Get();
        engine::Transform& t = *animal->transform();
        float before = Yaw(t);
        steering->RotateAB({dragX, 0});
        steering->SnapToTarget();
        return Yaw(t) - before;
    }

    PlayerMovement* self = nullptr;
    MountAnimalController* ridden = nullptr;
    MountAnimalController* next = nullptr;
};

TEST_F(TuningInARace, ASaveChangesTheSteeringOfTheNextMountedAnimalAndNotTheRiddenOne) {
    ASSERT_TRUE(ridden && ridden->animalRotate);
    EXPECT_FLOAT_EQ(ridden->animalRotate->Multiplier(), 0.09f);

    OpenWithKey();
    panel->sliderMultiplier->SetValue(0.3f);
    panel->sliderDamping->SetValue(4);
    panel->scaleByTime->SetIsOn(false);
    panel->Save();

    ManualRotate& now = *ridden->animalRotate;
    EXPECT_FLOAT_EQ(now.Multiplier(), 0.09f) << "the animal ridden now keeps its copied values";
    EXPECT_FLOAT_EQ(now.Damping(), 8);
    EXPECT_TRUE(now.ScaleByTime());
    now.SetScaleByTime(false);  // to compare turns without the frame time in them
    EXPECT_NEAR(TurnFromDrag(ridden, 100), 9, 1e-3f);

    self->ThrowCharacter(0);
    self->mountDetector->selectMount = next;
    self->CatchAnimal();
    ASSERT_EQ(self->mountAnimal.Get(), next);
    ManualRotate& steering = *next->animalRotate;
    EXPECT_FLOAT_EQ(steering.Multiplier(), 0.3f);
    EXPECT_FLOAT_EQ(steering.Damping(), 4);
    EXPECT_FALSE(steering.ScaleByTime());
    EXPECT_NEAR(TurnFromDrag(next, 100), 30, 1e-3f)
        << "the same drag turns the new animal more than three times as far";
    EXPECT_FLOAT_EQ(ridden->animalRotate->Multiplier(), 0.09f) << "the animal left keeps its values";
}

TEST_F(TuningInARace, AnimalsCreatedAfterASaveStartWithTheSavedValues) {
    OpenWithKey();
    panel->sliderMultiplier->SetValue(0.25f);
    panel->Save();
    MountAnimalController* later = Animal({8, 0, 30});
    Frames(1);
    ASSERT_TRUE(later->animalRotate);
    EXPECT_FLOAT_EQ(later->animalRotate->Multiplier(), 0.25f);
}

// The same through the input a developer gives: the key, a press on the damping slider's middle, Save.
class TuningByScript : public DevelopmentPanelTest {
  protected:
    TuningByScript()
        : DevelopmentPanelTest(
              "0.1 key F2\n"
              "0.3 tap 600 862\n"  // the damping slider runs from x 400 to 800 over 0 to 30
              "0.5 click Canvas/Development/DevelopmentPanel/Save\n"
              "0.7 click Canvas/Development/DevelopmentPanel/Close\n") {}
};

TEST_F(TuningByScript, TheKeyATapOnASliderAndSaveWriteTheRecord) {
    Seconds(0.4f);
    ASSERT_TRUE(panelSwitch->isOpen());
    EXPECT_NEAR(panel->sliderDamping->value(), 15, 0.2f);
    EXPECT_FLOAT_EQ(settings->rotationDamping, 8);
    Seconds(0.2f);
    EXPECT_NEAR(settings->rotationDamping, 15, 0.2f);
    Seconds(0.3f);
    EXPECT_FALSE(panelSwitch->isOpen());
}

// Escape closes the panel, as it backs out of the game's own panels.
class TuningByKeys : public DevelopmentPanelTest {
  protected:
    TuningByKeys() : DevelopmentPanelTest("0.1 key F2\n0.3 key Escape\n") {}
};

TEST_F(TuningByKeys, EscapeClosesThePanel) {
    Seconds(0.2f);
    ASSERT_TRUE(panelSwitch->isOpen());
    Seconds(0.2f);
    EXPECT_FALSE(panelSwitch->isOpen());
}

// Tuning while the race runs: gestures on the panel belong to the panel, so dragging a slider or tapping Save
// neither leaps nor steers; a tap beside the panel still leaps.
class TuningWhileRiding : public DevelopmentPanelTest {
  protected:
    TuningWhileRiding()
        : DevelopmentPanelTest(
              "0.1 key F2\n"
              "0.3 press 440 778\n"  // on the multiplier slider (x 400 to 800 over 0 to 0.5)
              "0.4 move 700 778\n"   // a sideways drag along it
              "0.5 release\n"
              "0.7 click Canvas/Development/DevelopmentPanel/Save\n"
              "1.0 tap 540 1600\n") {  // above the card: the race's
        Ground();
        self = Rider(false, {0, 0, 0});
    }

    PlayerMovement* self = nullptr;
};

TEST_F(TuningWhileRiding, PressesOnThePanelDoNotReachTheRiderAndOthersDo) {
    Frames(1);
    MountAnimalController* ridden = self->mountAnimal.Get();
    StartRace();
    self->StartLevel(level->transform());
    float yaw = Yaw(*ridden->transform());
    Seconds(0.9f);
    EXPECT_NEAR(settings->multiplier, 0.375f, 0.01f) << "the drag moved the slider and Save wrote it";
    EXPECT_EQ(self->mountAnimal.Get(), ridden) << "no leap from the panel";
    EXPECT_FALSE(self->isFly);
    EXPECT_NEAR(Yaw(*ridden->transform()), yaw, 1e-3f) << "the slider's drag did not steer";
    Seconds(0.3f);
    EXPECT_TRUE(self->isFly) << "a tap beside the panel leaps";
}

// The real boot scene with its interface, driven headless by input scripts the way a player would: the first
// launch from the policy popup to the tutorial, and the race path with its HUD, sound switch, name tags,
// restart button and results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "animals/ManualRotate.h"
#include "animals/MountAnimalController.h"
#include "content/Scenes.h"
#include "content/SoundTemplates.h"
#include "engine/app/App.h"
#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Pause.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "hud/LevelProgressBar.h"
#include "hud/NameHubPanel.h"
#include "hud/PausePanel.h"
#include "hud/RestartCurtain.h"
#include "hud/SoundToggleButton.h"
#include "leaderboard/FinishPanel.h"
#include "riders/PlayerMovement.h"
#include "sound/SoundManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/NameEntryScript.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

using namespace Dustvane::Script;

namespace {

struct Boot : ::testing::Test, test_support::HeadlessGame {
    Boot() : HeadlessGame("boot_test") {}
    // A launch on this data directory, over `prefs` when given, replaying `script`.
    void Start(const std::string& script, const std::string& prefs = "") {
        Launch({.seed = 11, .prefs = prefs, .script = script});
        ASSERT_EQ(RegisterContent(), 3);
        LoadBootScene();
    }
    static std::string Active() {
        return UGPanel::Instance && UGPanel::Instance->activePanel ? UGPanel::Instance->activePanel->Id : "";
    }
};

}  // namespace

TEST_F(Boot, FirstLaunchAcceptsThePolicyStoresTheTypedNameAndStartsTheTutorial) {
    Start(test_support::NameEntryScript());
    Seconds(0.9f);
    UGPopupChild* policy = UGPopup::Get("policy");
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(policy->IsShown());
    EXPECT_EQ(Active(), "Splash");

    Seconds(1.0f);
    EXPECT_EQ(Active(), "Name");
    EXPECT_FALSE(policy->IsShown());
    auto* field = UGPanel::Get("Name")->GetComponentInChildren<engine::ui::InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(),
              *GameManager::Instance->userManager->GetUserModel()->name);  // the generated name

    Seconds(3.0f);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Active(), "Tutorial");
    std::ifstream stored(dataDir / "prefs.json");
    std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\\\"name\\\":\\\"Maya\\\""), std::string::npos) << text;
}

TEST_F(Boot, TheRaceOpensTheGamePanelShowsThePlaceAndRestartsFromItsButton) {
    Start("7.0 click Canvas/Panels/Game/Restart\n", R"({"tutorial": 1})");
    Seconds(0.5f);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(UGPopup::Get("policy")->IsShown(), false);
    auto* bar = UGPanel::Get("Game")->GetComponentInChildren<LevelProgressBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->selfRankInfoText->text().empty()) << "the badge shows a place from the countdown on";
    Seconds(1.0f + LevelManager::CountdownSeconds());
    EXPECT_FALSE(bar->selfRankInfoText->text().empty());
    EXPECT_EQ(bar->playerInfos[2]->player(), LevelManager::Instance->selfPlayer.Get());
    EXPECT_TRUE(UGPanel::Get("Game")->IsShown());

    Seconds(4.0f + LevelManager::CountdownSeconds());  // the restart: 2 s later a new race, which counts down
    EXPECT_EQ(GameManager::Instance->matchCount, 2);
    EXPECT_TRUE(LevelManager::Instance->isGameStart);
    EXPECT_EQ(Active(), "Game");
}

// From the restart button to the next race the screen is never dark for more than half a second: the old race
// dims under a card that keeps beating, goes dark only around its clearing, and opens on the new line-up,
// which counts down on screen.
TEST_F(Boot, ARestartDimsTheScreenAndIsDarkOnlyAroundTheClearing) {
    Start("6.0 click Canvas/Panels/Game/Restart\n", R"({"tutorial": 1})");
    Seconds(6.05f);
    ASSERT_TRUE(GameManager::Instance->restartPending());
    engine::GameObject* fade = app->world().Find("Canvas/ScreenFade");
    ASSERT_NE(fade, nullptr);
    auto* image = fade->GetComponent<engine::ui::Image>();
    auto* curtain = fade->GetComponent<RestartCurtain>();
    ASSERT_TRUE(curtain && curtain->card);
    engine::GameObject* card = curtain->card.Get();
    int darkFrames = 0, longestDark = 0, cardFrames = 0, cardBeats = 0;
    float lastScale = 1, countdownAlpha = 1;
    bool sawCountdown = false;
    for (int frame = 0; frame < 60 * 4 && !LevelManager::Instance->isGameStart; ++frame) {
        Frames(1);
        const float alpha = image->color().a;
        darkFrames = alpha >= 0.9f ? darkFrames + 1 : 0;
        longestDark = std::max(longestDark, darkFrames);
        if (card->activeInHierarchy()) {
            ++cardFrames;
            float scale = card->transform()->localScale().x;
            cardBeats += scale != lastScale ? 1 : 0;
            lastScale = scale;
        }
        if (LevelManager::Instance->countdown > 0 && !sawCountdown) sawCountdown = true;
        if (LevelManager::Instance->countdown == 1) countdownAlpha = alpha;
    }
    EXPECT_TRUE(LevelManager::Instance->isGameStart) << "the next race never started";
    EXPECT_LE(longestDark, 30) << "frames of a dark screen in a row";
    EXPECT_GT(cardFrames, 60) << "the card shows while the next race is on its way";
    EXPECT_GT(cardBeats, cardFrames / 2) << "and it moves";
    EXPECT_TRUE(sawCountdown);
    EXPECT_LT(countdownAlpha, 0.1f) << "the countdown is seen on the new line-up";
    EXPECT_FALSE(card->activeInHierarchy());
}

// Through a race's start, a restart and the next line-up, no two name tags that show overlap: riders out of
// the picture at one side (the line-up's outer bots) leave one tag at that edge, not a pile.
TEST_F(Boot, NoTwoShownNameTagsOverlapFromOneLineUpToTheNext) {
    Start("6.0 click Canvas/Panels/Game/Restart\n", R"({"tutorial": 1})");
    int checked = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Frames(1);
        std::vector<engine::ui::Rect> shown;
        for (NameHubPanel* hub : app->world().FindObjectsOfType<NameHubPanel>()) {
            if (!hub->tag || !hub->tag->gameObject()->activeInHierarchy()) continue;
            if (hub->group && hub->group->alpha() <= 0.0f) continue;
            shown.push_back(hub->tag->canvasRect());
        }
        for (size_t a = 0; a < shown.size(); ++a)
            for (size_t b = a + 1; b < shown.size(); ++b) {
                const engine::ui::Rect &ra = shown[a], &rb = shown[b];
                EXPECT_FALSE(ra.xMin() < rb.xMax() && rb.xMin() < ra.xMax() && ra.yMin() < rb.yMax() &&
                             rb.yMin() < ra.yMax())
                    << "two tags overlap at frame " << frame;
            }
        checked += shown.size() >= 2 ? 1 : 0;
    }
    EXPECT_GT(checked, 60 * 5) << "hardly any frame showed two tags";
}

TEST_F(Boot, TheSoundSwitchMutesAndRemembersTheChoice) {
    Start("6.0 click Canvas/Panels/Game/Sound\n7.0 click Canvas/Panels/Game/Sound\n", R"({"tutorial": 1})");
    Seconds(5.5f);
    auto* button = UGPanel::Get("Game")->GetComponentInChildren<SoundToggleButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->icon->shape(), engine::ui::Shape::SpeakerOn);
    EXPECT_FLOAT_EQ(Sound::SoundManager::MasterVolume(), 1.0f);

    Seconds(1.0f);  // the first click
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 0);
    EXPECT_FLOAT_EQ(Sound::SoundManager::MasterVolume(), 0.0f);
    EXPECT_EQ(button->icon->shape(), engine::ui::Shape::SpeakerOff);
    EXPECT_TRUE(LevelManager::Instance->isGameStart) << "the switch is not the restart button";
    EXPECT_EQ(GameManager::Instance->matchCount, 1);
    PlayerMovement* self = LevelManager::Instance->selfPlayer.Get();
    EXPECT_FALSE(self->isFly) << "a tap on the switch is not a leap";
    EXPECT_TRUE(self->mountAnimal);

    Seconds(1.0f);  // the second click
    EXPECT_FALSE(self->isFly);
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 1);
    EXPECT_FLOAT_EQ(Sound::SoundManager::MasterVolume(), 1.0f);
    EXPECT_EQ(button->icon->shape(), engine::ui::Shape::SpeakerOn);
}

TEST_F(Boot, AStoredSoundOffShowsOnTheSwitchAtLaunch) {
    Start("", R"({"tutorial": 1, "sound": 0})");
    Seconds(1.5f);
    auto* button = UGPanel::Get("Game")->GetComponentInChildren<SoundToggleButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->icon->shape(), engine::ui::Shape::SpeakerOff);
    EXPECT_FLOAT_EQ(Sound::SoundManager::MasterVolume(), 0.0f);
}

TEST_F(Boot, EveryRiderCarriesANameTagWithItsName) {
    Start("", R"({"tutorial": 1})");
    Seconds(1.0f);
    const auto& riders = LevelManager::Instance->playerMovements;
    ASSERT_EQ(riders.size(), 4u);
    for (const auto& rider : riders) {
        engine::GameObject* label = rider->nameLabel();
        ASSERT_NE(label, nullptr) << rider->gameObject()->name();
        auto* hub = label->GetComponent<NameHubPanel>();
        ASSERT_NE(hub, nullptr);
        EXPECT_FALSE(rider->displayName.empty());
        EXPECT_EQ(hub->nameText->text(), rider->displayName);
        // It stays with its rider down the track.
        EXPECT_LT(glm::distance(label->transform()->position(), rider->transform()->position()), 1.0f);
    }
    EXPECT_EQ(LevelManager::Instance->selfPlayer->displayName,
              *GameManager::Instance->userManager->GetUserModel()->name);
}

namespace {

// The results as a player sees them, from the Finish panel's labels and the board.
struct Results {
    std::string rank, cups;
    bool shown = false, boardShown = false;
};

Results Finish() {
    Results r;
    UGPanelChild* panel = UGPanel::Get("Finish");
    auto* finish = panel ? panel->GetComponent<FinishPanel>() : nullptr;
    if (!finish) return r;
    r.rank = finish->rankText->text();
    r.cups = finish->cupIncrementValueText->text();
    r.shown = panel->IsShown();
    r.boardShown = finish->leaderboardPanel->canvasGroup->alpha() > 0;
    return r;
}

}  // namespace

// The self player's death and a win as the last rider alive, through the real game manager and panels.
TEST_F(Boot, ASelfPlayerResultOpensTheFinishPanelAndTheBoardClimbsASecondLater) {
    Start("", R"({"tutorial": 1})");
    Seconds(1.0f + LevelManager::CountdownSeconds());
    ASSERT_TRUE(LevelManager::Instance->isGameStart);
    GameManager* game = GameManager::Instance;
    const auto& riders = LevelManager::Instance->playerMovements;
    const int cupsBefore = game->userManager->GetUserModel()->cups;
    const int rankBefore = game->leaderboardManager->selfUser->rank;

    // Every bot crashes: the self player is the last one alive and wins.
    for (const auto& rider : riders)
        if (rider->isBot) game->DieEffect(rider.Get());
    EXPECT_FALSE(LevelManager::Instance->isGameStart);
    Seconds(0.5f);
    EXPECT_FALSE(Finish().shown) << "the result waits a second";
    Seconds(1.0f);
    Results r = Finish();
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.rank, "#1");
    EXPECT_EQ(r.cups, "+15");
    EXPECT_EQ(Active(), "Finish");
    EXPECT_TRUE(UGPanel::Get("Game")->IsShown()) << "the race HUD stays beneath";
    EXPECT_EQ(game->userManager->GetUserModel()->cups, cupsBefore + 15);
    EXPECT_FALSE(r.boardShown) << "the board waits another second";

    Seconds(1.5f);
    EXPECT_EQ(game->leaderboardManager->selfUser->cup, cupsBefore + 15);
    const bool climbed = game->leaderboardManager->selfUser->rank < rankBefore;
    EXPECT_EQ(Finish().boardShown, climbed);
    EXPECT_TRUE(climbed) << "a new board of made-up players with a few cups each: 15 cups pass somebody";

    // Play again: the results go at once, the next race comes 2 s later with the race HUD.
    engine::ui::Button* again = nullptr;
    if (engine::Transform* t = UGPanel::Get("Finish")->transform()->Find("PlayAgain"))
        again = t->gameObject()->GetComponent<engine::ui::Button>();
    ASSERT_NE(again, nullptr);
    again->onClick.Invoke();
    Seconds(1.0f);
    EXPECT_FALSE(Finish().shown);
    Seconds(1.5f + LevelManager::CountdownSeconds());
    EXPECT_TRUE(LevelManager::Instance->isGameStart);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(game->matchCount, 2);
}

TEST_F(Boot, TheSelfPlayersCrashShowsPlaceFourAndNoCups) {
    Start("", R"({"tutorial": 1})");
    Seconds(1.0f + LevelManager::CountdownSeconds());
    GameManager* game = GameManager::Instance;
    const int cupsBefore = game->userManager->GetUserModel()->cups;
    game->DieEffect(LevelManager::Instance->selfPlayer.Get());
    Seconds(1.2f);
    Results r = Finish();
    EXPECT_TRUE(r.shown);
    EXPECT_EQ(r.rank, "#4");
    EXPECT_EQ(r.cups, "+0");
    EXPECT_TRUE(LevelManager::Instance->isGameStart) << "the bots race on";
    Seconds(1.5f);
    EXPECT_EQ(game->userManager->GetUserModel()->cups, cupsBefore);
    EXPECT_FALSE(Finish().boardShown) << "nothing moved on the board";
}

// The markers on the real track: at the start line at the start, along the bar as the riders advance, the
// self player's ahead of the bots it has passed, and at the cup for a rider at the finish.
TEST_F(Boot, TheProgressMarkersRunAlongTheTrackFromStartToFinish) {
    Start("", R"({"tutorial": 1})");
    Seconds(1.1f + LevelManager::CountdownSeconds());
    auto* bar = UGPanel::Get("Game")->GetComponentInChildren<LevelProgressBar>();
    ASSERT_NE(bar, nullptr);
    engine::ui::RectTransform* track = bar->playerInfos[0]->slider->handleRect->parentRect();
    ASSERT_NE(track, nullptr);
    const auto corners = track->GetCanvasCorners();
    const float left = corners[0].x, right = corners[3].x;
    ASSERT_GT(right - left, 600.0f);
    auto handleX = [&](int i) { return bar->playerInfos[i]->slider->handleRect->canvasPosition().x; };
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(handleX(i) - left, 0.1f * (right - left)) << "marker " << i << " starts at the start";

    // The self player leaps ahead: its marker moves right of the others, in proportion to its progress.
    PlayerMovement* self = LevelManager::Instance->selfPlayer.Get();
    LevelController* level = LevelManager::Instance->activeLevel.Get();
    glm::vec3 at = self->transform()->position();
    self->mountAnimal->transform()->SetPosition({at.x, at.y, at.z + 200});
    Seconds(0.1f);
    const float expected = 1.0f - level->CalculateLevelProgress(self);
    EXPECT_GT(expected, 0.2f);
    EXPECT_NEAR(handleX(2), left + expected * (right - left), 2.0f);
    EXPECT_GT(handleX(2), handleX(0) + 100.0f);

    bar->playerInfos[2]->slider->SetValue(1.0f);
    EXPECT_NEAR(handleX(2), right, 1.0f) << "the finish is at the bar's right end";
}

// One music track at a time: the race tune takes over from the opening tune as the race screen opens, and
// comes back for the next race after the results faded it out.
TEST_F(Boot, OneMusicTrackPlaysAtATime) {
    using Sound::SoundManager;
    Start("", R"({"tutorial": 1})");
    content::RegisterSoundTemplates();  // before the first frame, whose boot asks for the opening tune
    Seconds(0.1f);
    EXPECT_NE(SoundManager::GetSound("Openning"), nullptr) << "the opening tune at boot";
    Seconds(1.0f);
    EXPECT_EQ(SoundManager::GetSound("Openning"), nullptr);
    EXPECT_NE(SoundManager::GetSound("InGame"), nullptr);

    GameManager* game = GameManager::Instance;
    Seconds(LevelManager::CountdownSeconds());
    game->DieEffect(LevelManager::Instance->selfPlayer.Get());
    Seconds(2.0f);
    EXPECT_EQ(SoundManager::GetSound("InGame"), nullptr) << "the results fade the race tune out";
    game->PlayAgain();
    Seconds(3.0f);
    EXPECT_NE(SoundManager::GetSound("InGame"), nullptr) << "the next race has its tune";
    EXPECT_EQ(SoundManager::GetSound("Openning"), nullptr);
}

TEST_F(Boot, ThePauseButtonStopsTheRaceUnderThePausePanelAndResumeGoesOnWhereItWas) {
    Start(
        "6.0 click Canvas/Panels/Game/Pause\n"
        "7.0 click Canvas/Pause/Sheet/Card/Sound\n"
        "7.5 click Canvas/Pause/Sheet/Card/Resume\n",
        R"({"tutorial": 1})");
    Seconds(6.1f);  // the race runs after its countdown
    auto* pause = engine::FindObjectOfType<PausePanel>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(engine::Pause::paused());
    EXPECT_TRUE(pause->sheet->activeSelf());
    EXPECT_TRUE(pause->restartButton->activeSelf()) << "a race is running: it can be restarted";
    PlayerMovement* self = LevelManager::Instance->selfPlayer.Get();
    const glm::vec3 where = self->transform()->position();
    const float time = engine::Time::time();

    Seconds(1.0f);  // the sound switch on the panel works while everything else stands still
    EXPECT_EQ(self->transform()->position(), where);
    EXPECT_EQ(engine::Time::time(), time);
    EXPECT_EQ(engine::Prefs::GetInt("sound", -1), 0);
    EXPECT_EQ(pause->soundButton->icon->shape(), engine::ui::Shape::SpeakerOff);

    Seconds(0.6f);  // resumed
    EXPECT_FALSE(engine::Pause::paused());
    EXPECT_FALSE(pause->sheet->activeSelf());
    EXPECT_GT(engine::Time::time(), time);
    EXPECT_NE(self->transform()->position(), where) << "the race goes on";
    EXPECT_FALSE(self->isFly) << "the click on Resume is not a leap";
    EXPECT_TRUE(LevelManager::Instance->isGameStart);
}

TEST_F(Boot, APauseFromTheWindowWaitsForThePlayerAndRestartStartsANewRace) {
    Start("", R"({"tutorial": 1})");
    Seconds(2.0f + LevelManager::CountdownSeconds());
    ASSERT_EQ(GameManager::Instance->matchCount, 1);
    // The window loses its focus and gets it back: the panel stays until the player chooses.
    engine::Pause::Set(engine::PauseReason::FocusLost, true);
    engine::Pause::Set(engine::PauseReason::FocusLost, false);
    Seconds(1.0f);
    auto* pause = engine::FindObjectOfType<PausePanel>();
    ASSERT_TRUE(engine::Pause::paused());
    EXPECT_TRUE(pause->sheet->activeSelf());

    pause->RestartRace();
    EXPECT_FALSE(engine::Pause::paused());
    Seconds(3.0f + LevelManager::CountdownSeconds());
    EXPECT_EQ(GameManager::Instance->matchCount, 2) << "a new race started";
    EXPECT_FALSE(pause->sheet->activeSelf());
}

TEST_F(Boot, ReturnAnswersThePolicyPopupAndEscapePausesAndResumes) {
    Start("1.0 key Return\n");
    Seconds(1.5f);
    EXPECT_EQ(Active(), "Name") << "Return accepted the policy";

    app.reset();
    engine::Prefs::Close();
    Start("2.0 key Escape\n2.5 key Space\n3.0 key Escape\n", R"({"tutorial": 1})");
    Seconds(2.1f);
    EXPECT_TRUE(engine::Pause::paused()) << "Escape is the HUD's pause button";
    const float time = engine::Time::time();
    Seconds(0.5f);
    EXPECT_EQ(engine::Time::time(), time) << "Space does not click the pause panel's buttons";
    EXPECT_TRUE(engine::Pause::paused());
    Seconds(0.5f);
    EXPECT_FALSE(engine::Pause::paused()) << "Escape resumes";
}

// In the race Left and Right steer the ridden animal; they never wake the key focus on the HUD's buttons.
TEST_F(Boot, TheSteeringKeysTurnTheRiddenAnimalAndLeaveTheButtonsAlone) {
    const float racing = 1.5f + LevelManager::CountdownSeconds();
    for (const char* key : {"Left", "Right"}) {
        app.reset();
        engine::Prefs::Close();
        Start(std::to_string(racing) + " keydown " + key + "\n" + std::to_string(racing + 0.4f) + " keyup " +
                  key + "\n",
              R"({"tutorial": 1})");
        Seconds(racing - 0.05f);
        ASSERT_TRUE(LevelManager::RaceRunning());
        MountAnimalController* animal = LevelManager::Instance->selfPlayer->mountAnimal.Get();
        ASSERT_TRUE(animal && animal->animalRotate);
        const float before = animal->transform()->eulerAngles().y;
        Seconds(0.4f);
        const float turned = engine::math::DeltaAngle(before, animal->transform()->eulerAngles().y);
        if (std::string(key) == "Left")
            EXPECT_LT(turned, -5.0f) << key;
        else
            EXPECT_GT(turned, 5.0f) << key;
        EXPECT_EQ(engine::ui::UiSystem::keyFocus(), nullptr) << key;
    }
}

// The first launch without a mouse: Return accepts the policy, Up takes the key focus to the name field (it
// starts editing), the typing replaces the generated name, and the Return that ends the edit confirms it;
// Space held, let go and pressed plays the tutorial's walk, leap and landing, and the race follows.
TEST_F(Boot, TheFirstLaunchByKeysAloneNamesThePlayerAndPlaysTheTutorial) {
    std::string script = "1.0 key Return\n2.0 key Up\n2.1 key Up\n";
    for (int i = 0; i < 12; ++i)
        script += std::to_string(2.2 + 0.05 * i) + " key Backspace\n";
    script += "3.0 text \"Ada\"\n3.5 key Return\n";
    script += "6.0 keydown Space\n9.0 keyup Space\n14.0 keydown Space\n14.2 keyup Space\n";
    Start(script);
    Seconds(2.05f);
    EXPECT_EQ(Active(), "Name") << "Return accepted the policy";
    auto* field = UGPanel::Get("Name")->GetComponentInChildren<engine::ui::InputField>();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(engine::ui::UiSystem::keyFocus(), nullptr);
    EXPECT_EQ(engine::ui::UiSystem::keyFocus(), field) << "the first key starts on the name field";
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(field->allSelected()) << "the generated name is selected, so typing replaces it";
    Seconds(0.1f);
    EXPECT_EQ(engine::ui::UiSystem::keyFocus(), field);
    EXPECT_TRUE(field->isFocused());

    Seconds(3.0f);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Active(), "Tutorial");
    EXPECT_EQ(*GameManager::Instance->userManager->GetUserModel()->name, "Ada");

    Seconds(21.0f);  // 26 s
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 1})) << "the race follows";
    EXPECT_EQ(engine::Prefs::GetInt("tutorial", 0), 1) << "the tutorial was played to its end";
}

// Escape pauses the race; on the pause panel Down takes the key focus from Resume to Restart, and Return
// clicks it: a new race starts.
TEST_F(Boot, TheKeyFocusReachesThePausePanelsRestartAndReturnClicksIt) {
    const float racing = 2.0f + LevelManager::CountdownSeconds();
    auto at = [&](float t) { return std::to_string(racing + t); };
    Start(at(0) + " key Escape\n" + at(0.5f) + " key Down\n" + at(0.7f) + " key Down\n" + at(1.0f) +
              " key Return\n",
          R"({"tutorial": 1})");
    Seconds(racing + 0.1f);
    ASSERT_EQ(GameManager::Instance->matchCount, 1);
    ASSERT_TRUE(engine::Pause::paused());
    auto* pause = engine::FindObjectOfType<PausePanel>();
    Seconds(0.5f);
    ASSERT_NE(engine::ui::UiSystem::keyFocus(), nullptr);
    EXPECT_EQ(engine::ui::UiSystem::keyFocus()->gameObject()->name(), "Resume");
    Seconds(0.2f);
    ASSERT_NE(engine::ui::UiSystem::keyFocus(), nullptr);
    EXPECT_EQ(engine::ui::UiSystem::keyFocus()->gameObject(), pause->restartButton.Get());
    Seconds(0.3f);
    EXPECT_FALSE(engine::Pause::paused()) << "Return clicked Restart";
    Seconds(3.0f + LevelManager::CountdownSeconds());
    EXPECT_EQ(GameManager::Instance->matchCount, 2) << "a new race started";
}

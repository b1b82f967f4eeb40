#include "content/HudInterface.h"

#include "content/BootInterfaceKit.h"
#include "content/LeaderboardTemplates.h"
#include "content/SettingsInterface.h"
#include "content/TutorialHints.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "hud/FinishBanner.h"
#include "hud/FirstRaceTips.h"
#include "hud/GamePanel.h"
#include "hud/LevelProgressBar.h"
#include "hud/NameHubPanel.h"
#include "hud/PausePanel.h"
#include "hud/ProgressPlayerInfo.h"
#include "hud/RaceCountdown.h"
#include "hud/SoundToggleButton.h"
#include "hud/StorageNotice.h"
#include "riders/CustomCameraFollow.h"
#include "riders/PlayerMovement.h"
#include "ui/UGFix.h"
#include "ui/UGPanel.h"
#include "ui/UGPanelChild.h"

namespace content {

using namespace kit;
using Dustvane::Script::FinishBanner;
using Dustvane::Script::GameManager;
using Dustvane::Script::LevelProgressBar;
using Dustvane::Script::ProgressPlayerInfo;
using Dustvane::Script::RaceCountdown;
using engine::ui::Shape;
using UG::UI::AnimationType;

namespace {

constexpr float kTrackWidth = 720;
constexpr float kNameHubFollowSpeed = 30;  // per second: the tag keeps up with a ridden bird
constexpr float kNameHubHeight = 1.25f;    // above the seat: the tag sits just over the rider's helmet
constexpr int kRiders = 4;
// The top of the race screen that belongs to the interface: the progress track, then the place badge and the
// two buttons beside it, down to 450 canvas units from the top. Name tags stay out of it.
constexpr float kHudBand = 470;
// The pause button, under the restart button at the top right: its right and top insets and its size.
constexpr float kPauseInset = 50, kPauseTop = 450, kPauseSize = 150;
// Tags keep this far from the pause button too, in the column it stands in.
constexpr float kButtonMargin = 20;

engine::GameObject* Screen(engine::GameObject* parent, const std::string& name, float alpha) {
    engine::GameObject* go = Fill(parent, name)->gameObject();
    Group(go, alpha);
    return go;
}

UGPanelChild* MakePanel(engine::GameObject* go, const char* id, AnimationType type) {
    auto* panel = go->AddComponent<UGPanelChild>();
    panel->Id = id;
    panel->animationType = type;
    return panel;
}

void PlayAgain() {
    if (GameManager::Instance) GameManager::Instance->PlayAgain();
}

// The results go away at the press; the new race follows once the old level is cleared. The closing starts
// after the restart, which stops every running tween.
void PlayAgainFromFinish() {
    PlayAgain();
    UGPanel::Close("Finish");
}

// One rider's marker: a slider across the track whose handle is a coloured disc; the self player's carries a
// white ring and a "YOU" tab.
ProgressPlayerInfo* Marker(engine::GameObject* track, int index) {
    engine::GameObject* go =
        Pin(track, "Marker" + std::to_string(index), {0.5f, 0.5f}, {0, 0}, {kTrackWidth, 110})->gameObject();
    auto* slider = go->AddComponent<engine::ui::Slider>();
    slider->SetRange(0, 1);
    engine::ui::RectTransform* handle = Pin(go, "Handle", {0.0f, 0.5f}, {0, 0}, {78, 78});
    handle->SetPivot({0.5f, 0.5f});
    engine::ui::Image* disc = Paint(handle->gameObject(), ProgressPlayerInfo::kBotColor, 0, Shape::Circle);
    disc->SetOutline(7, kWhite);
    slider->handleRect = handle;

    engine::GameObject* mark =
        Pin(handle->gameObject(), "Self", {0.5f, 0.5f}, {0, 0}, {78, 78})->gameObject();
    mark->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    engine::GameObject* ring = Pin(mark, "Ring", {0.5f, 0.5f}, {0, 0}, {104, 104})->gameObject();
    ring->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(ring, kWhite, 9, Shape::Ring);
    // Its text as large as the smallest the interface uses anywhere (14 points on a phone).
    engine::GameObject* tab = Pin(mark, "You", {0.5f, 0.5f}, {0, 92}, {136, 64})->gameObject();
    tab->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(tab, kWhite, 32);
    Label(tab, "Text", Key{"hud.you"}, 48, kInk);
    mark->SetActive(false);

    auto* info = go->AddComponent<ProgressPlayerInfo>();
    info->slider = slider;
    info->handleImage = disc;
    info->selfIndicator = mark;
    return info;
}

// The sound switch in the top left corner, mirroring the restart button: a speaker that shows on or off.
SoundToggleButton* SoundButton(engine::GameObject* screen, glm::vec2 anchor = {0.0f, 1.0f},
                               glm::vec2 offset = {50, -280}) {
    engine::ui::Button* button = Button(screen, "Sound", "", anchor, offset, {150, 150}, kCard, kInk, 96);
    engine::GameObject* go = button->gameObject();
    engine::ui::RectTransform* glyph = Pin(go, "Icon", {0.5f, 0.5f}, {0, 0}, {96, 96});
    glyph->SetPivot({0.5f, 0.5f});
    auto* switcher = go->AddComponent<SoundToggleButton>();
    switcher->toggle = go->AddComponent<Sound::SoundToggle>();
    switcher->icon = Paint(glyph->gameObject(), kInk, 0, Shape::SpeakerOn);
    button->onClick.AddListener(switcher, &SoundToggleButton::Click);
    return switcher;
}

// The start's "3", "2", "1", "GO!", big in the middle of the screen over the riders.
void BuildCountdown(engine::GameObject* screen) {
    engine::GameObject* go = Pin(screen, "Countdown", {0.5f, 0.5f}, {0, 220}, {700, 420})->gameObject();
    go->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    engine::ui::Text* number = Label(go, "Text", "", 330, kWhite);
    number->SetWrap(false);
    number->SetOutline(16, kInk);
    auto* countdown = screen->AddComponent<RaceCountdown>();
    countdown->text = number;
}

// The crossing of the line: a ribbon with the place in words drops in over the middle of the screen.
void BuildFinishBanner(engine::GameObject* screen) {
    engine::GameObject* ribbon =
        Pin(screen, "FinishBanner", {0.5f, 0.5f}, {0, 260}, {960, 260})->gameObject();
    ribbon->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(ribbon, kAccent, 60)->SetOutline(10, kWhite);
    engine::GameObject* cup = Pin(ribbon, "Cup", {0.5f, 1.0f}, {0, 40}, {150, 150})->gameObject();
    cup->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(cup, kWhite, 0, Shape::Cup)->SetOutline(6, kInk);
    engine::ui::Text* words = Label(ribbon, "Text", "", 130, kWhite);
    words->SetWrap(false);
    words->SetOutline(10, kInk);
    auto* banner = screen->AddComponent<FinishBanner>();
    banner->banner = ribbon;
    banner->words = words;
}

// The first race's tips: a card low on the screen, under the riders' way and clear of the top band.
void FirstRaceTipsCard(engine::GameObject* screen) {
    engine::GameObject* card = Pin(screen, "Tip", {0.5f, 0.0f}, {0, 150}, {980, 190})->gameObject();
    Paint(card, kCard, 48)->SetOutline(6, kAccent);
    auto* tips = screen->AddComponent<FirstRaceTips>();
    tips->group = Group(card, 0);
    tips->tipText = Label(card, "Text", "", 56, kInk);
}

engine::GameObject* BuildNameHub() {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate("NameHubPanel");
    // The follower comes first, so the tag is placed over where the rider is this frame.
    root->AddComponent<Vexhollow::Camera::CustomCameraFollow>()->Speed = kNameHubFollowSpeed;
    auto* hub = root->AddComponent<NameHubPanel>();
    hub->heightOffset = kNameHubHeight;
    hub->topBand = kHudBand;
    hub->cornerWidth = kPauseInset + kPauseSize + kButtonMargin;
    hub->cornerDepth = kPauseTop + kPauseSize + kButtonMargin;
    engine::GameObject* canvasObject = world.CreateGameObject("Canvas", root->transform());
    canvasObject->AddComponent<engine::ui::RectTransform>();
    // Under the interface: the tags never cover a panel or a button.
    canvasObject->AddComponent<engine::ui::Canvas>()->SetSortingOrder(-1);
    engine::ui::RectTransform* tag = Pin(canvasObject, "Tag", {0.0f, 0.0f}, {0, 0}, {300, 70});
    tag->SetPivot({0.5f, 0.0f});
    Paint(tag->gameObject(), kShade, 35);
    hub->group = tag->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    engine::ui::Text* name = Label(tag->gameObject(), "Name", "", 48, kWhite);
    name->SetWrap(false);
    name->SetBestFit(true, 30, 48);
    hub->nameText = name;
    hub->tag = tag;
    return root;
}

}  // namespace

void BuildGamePanel(engine::GameObject* panels) {
    engine::GameObject* screen = Screen(panels, "Game", 0);

    // The progress track along the top: start disc, track, four markers, the cup at the finish.
    engine::GameObject* bar = Pin(screen, "Progress", {0.5f, 1.0f}, {0, -70}, {1000, 170})->gameObject();
    Paint(bar, kShade, 85);
    engine::GameObject* track = Pin(bar, "Track", {0.5f, 0.5f}, {-10, 0}, {kTrackWidth, 24})->gameObject();
    track->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(track, glm::vec4(1, 1, 1, 0.85f), 12);
    engine::GameObject* start = Pin(bar, "Start", {0.0f, 0.5f}, {40, 0}, {44, 44})->gameObject();
    Paint(start, kWhite, 0, Shape::Circle);
    engine::GameObject* cup = Pin(bar, "Cup", {1.0f, 0.5f}, {-30, 0}, {100, 100})->gameObject();
    Paint(cup, kAccent, 0, Shape::Cup)->SetOutline(5, kWhite);
    auto* progress = bar->AddComponent<LevelProgressBar>();
    for (int i = 0; i < kRiders; ++i)
        progress->playerInfos.push_back(Marker(track, i));

    // The self player's place, big, under the track.
    engine::GameObject* badge = Pin(screen, "Place", {0.5f, 1.0f}, {0, -270}, {320, 180})->gameObject();
    Paint(badge, kCard, 50)->SetOutline(8, kAccent);
    engine::ui::Text* place = Label(badge, "Text", "", 120, kInk);
    place->SetWrap(false);
    progress->selfRankInfoText = place;

    BuildCountdown(screen);
    BuildFinishBanner(screen);

    Button(screen, "Restart", "\u21BB", {1.0f, 1.0f}, {-50, -280}, {150, 150}, kCard, kInk, 96)
        ->onClick.AddListener(&PlayAgain);
    SoundButton(screen);
    // Under the restart button: the pause (the pause panel is built later, so the button finds it then).
    engine::ui::Button* pauseButton = Button(screen, "Pause", "II", {1.0f, 1.0f}, {-kPauseInset, -kPauseTop},
                                             {kPauseSize, kPauseSize}, kCard, kInk, 80);
    pauseButton->shortcuts = {"Escape"};
    pauseButton->onClick.AddListener([] {
        if (auto* panel = engine::FindObjectOfType<PausePanel>()) panel->PauseGame();
    });

    FirstRaceTipsCard(screen);

    auto* music = screen->AddComponent<GamePanel>();
    UGPanelChild* panel = MakePanel(screen, "Game", AnimationType::alpha);
    panel->onBegin.AddListener(music, &GamePanel::OpenPlayMusic);
}

// The results screen: the leaderboard's layout (place, cups won, the board between a header and a footer), an
// invisible sheet under it that keeps touches off the race, the hint the board covers when it shows, and the
// play-again button in the footer.
void BuildFinishPanel(engine::GameObject* panels) {
    if (!engine::Resources::HasTemplate(kSelfRowTemplate)) RegisterLeaderboardTemplates();
    engine::GameObject* screen = Screen(panels, "Finish", 0);
    Paint(screen, glm::vec4(0), 0, Shape::RoundedRect, true);
    BuildFinishPanel(screen->transform());

    engine::ui::Button* again = Button(screen, "PlayAgain", Key{"finish.playAgain"}, {0.5f, 0.0f}, {0, 40},
                                       {600, 150}, kGo, kWhite, 72);
    // The settings, beside play again: a gear at the footer's far end.
    engine::ui::Button* settings =
        Button(screen, "Settings", "\u2699", {1.0f, 0.0f}, {-40, 40}, {150, 150}, kCard, kInk, 96);
    settings->onClick.AddListener(&OpenSettings);
    MirrorInRightToLeft(settings->gameObject());
    again->shortcuts = {"Return"};
    again->onClick.AddListener(&PlayAgainFromFinish);
    MakePanel(screen, "Finish", AnimationType::alpha);
    screen->GetComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
}

void BuildTutorialPanel(engine::GameObject* panels) {
    engine::GameObject* screen = Screen(panels, "Tutorial", 0);
    engine::GameObject* hand = Pin(screen, "Hand", {0.5f, 0.0f}, {0, 380}, {220, 220})->gameObject();
    Paint(hand, kWhite, 0, Shape::Hand)->SetOutline(8, kInk);
    engine::GameObject* left = Pin(screen, "ArrowLeft", {0.5f, 0.0f}, {-290, 430}, {150, 110})->gameObject();
    left->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    left->transform()->SetLocalEulerAngles({0, 0, 180});
    Paint(left, kAccent, 0, Shape::Arrow)->SetOutline(6, kWhite);
    engine::GameObject* right = Pin(screen, "ArrowRight", {0.5f, 0.0f}, {290, 430}, {150, 110})->gameObject();
    right->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(right, kAccent, 0, Shape::Arrow)->SetOutline(6, kWhite);
    engine::GameObject* hint = Pin(screen, "Hint", {0.5f, 0.0f}, {0, 140}, {920, 170})->gameObject();
    Paint(hint, kCard, 50);
    Label(hint, "Text", Key{"tutorial.steerBird"}, 60, kInk);
    MakePanel(screen, "Tutorial", AnimationType::alpha);
    AttachTutorialHints(screen);
}

// A card above the bottom edge, above the first race's tips; it lets the pointer through.
void BuildStorageNotice(engine::GameObject* canvas) {
    engine::GameObject* root = Fill(canvas, "StorageNotice")->gameObject();
    engine::GameObject* card = Pin(root, "Card", {0.5f, 0.0f}, {0, 380}, {980, 200})->gameObject();
    Paint(card, kCard, 48)->SetOutline(6, kInk);
    auto* notice = root->AddComponent<StorageNotice>();
    notice->group = Group(card, 0);
    notice->noticeText = Label(card, "Text", "", 50, kInk);
}

void BuildPausePanel(engine::GameObject* canvas) {
    engine::GameObject* root = Fill(canvas, "Pause")->gameObject();
    auto* pause = root->AddComponent<PausePanel>();
    engine::GameObject* sheet = Fill(root, "Sheet")->gameObject();
    Paint(sheet, glm::vec4(0.03f, 0.04f, 0.1f, 0.6f), 0, Shape::RoundedRect,
          true);  // keeps clicks off the race
    engine::GameObject* card = Pin(sheet, "Card", {0.5f, 0.5f}, {0, 0}, {760, 1000})->gameObject();
    card->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(card, kCard, 60)->SetOutline(8, kAccent);
    engine::GameObject* title = Pin(card, "Title", {0.5f, 1.0f}, {0, -60}, {600, 140})->gameObject();
    Label(title, "Text", Key{"pause.title"}, 96, kInk);
    engine::ui::Button* resume =
        Button(card, "Resume", Key{"pause.resume"}, {0.5f, 1.0f}, {0, -250}, {600, 150}, kGo, kWhite, 72);
    resume->shortcuts = {"Escape", "Return"};
    resume->onClick.AddListener(pause, &PausePanel::ResumeGame);
    engine::ui::Button* restart = Button(card, "Restart", Key{"pause.restart"}, {0.5f, 1.0f}, {0, -430},
                                         {600, 150}, kAccent, kWhite, 72);
    restart->onClick.AddListener(pause, &PausePanel::RestartRace);
    Button(card, "Settings", Key{"settings.open"}, {0.5f, 1.0f}, {0, -610}, {600, 150}, kWhite, kInk, 72)
        ->onClick.AddListener(&OpenSettings);
    pause->soundButton = SoundButton(card, {0.5f, 0.0f}, {0, 60});
    pause->sheet = sheet;
    pause->restartButton = restart->gameObject();
    sheet->SetActive(false);
}

void BuildTopShade(engine::GameObject* overlays) {
    engine::ui::RectTransform* shade = Node(overlays, "TopShade");
    shade->SetAnchors({0, 1}, {1, 1});
    shade->SetPivot({0.5f, 1});
    shade->SetSizeDelta({0, kHudBand});
    shade->SetAnchoredPosition({0, 0});
    Group(shade->gameObject(), 0);
    Paint(shade->gameObject(), glm::vec4(0.05f, 0.07f, 0.15f, 0.16f));
    auto* fix = shade->gameObject()->AddComponent<UGFix>();
    fix->fixPanelId = "TopShade";
    fix->panelIds = {"Game"};
}

void RegisterNameHubTemplate() {
    if (engine::Resources::HasTemplate(kNameHubTemplate)) return;
    engine::Resources::RegisterTemplate(kNameHubTemplate, &BuildNameHub);
}

}  // namespace content

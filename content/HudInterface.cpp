#include "content/HudInterface.h"

#include "content/BootInterfaceKit.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "hud/GamePanel.h"
#include "hud/LevelProgressBar.h"
#include "hud/NameHubPanel.h"
#include "hud/ProgressPlayerInfo.h"
#include "ui/UGFix.h"
#include "ui/UGPanelChild.h"

namespace content {

using namespace kit;
using Dustvane::Script::GameManager;
using Dustvane::Script::LevelProgressBar;
using Dustvane::Script::ProgressPlayerInfo;
using engine::ui::Shape;
using UG::UI::AnimationType;

namespace {

constexpr float kTrackWidth = 720;
constexpr int kRiders = 4;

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
    engine::GameObject* tab = Pin(mark, "You", {0.5f, 0.5f}, {0, 84}, {110, 50})->gameObject();
    tab->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0.5f});
    Paint(tab, kWhite, 28);
    Label(tab, "Text", "YOU", 36, kInk);
    mark->SetActive(false);

    auto* info = go->AddComponent<ProgressPlayerInfo>();
    info->slider = slider;
    info->handleImage = disc;
    info->selfIndicator = mark;
    return info;
}

engine::GameObject* BuildNameHub() {
    auto& world = engine::World::Current();
    engine::GameObject* root = world.CreateTemplate("NameHubPanel");
    auto* hub = root->AddComponent<NameHubPanel>();
    engine::GameObject* canvasObject = world.CreateGameObject("Canvas", root->transform());
    canvasObject->AddComponent<engine::ui::RectTransform>();
    // Under the interface: the tags never cover a panel or a button.
    canvasObject->AddComponent<engine::ui::Canvas>()->SetSortingOrder(-1);
    engine::ui::RectTransform* tag = Pin(canvasObject, "Tag", {0.0f, 0.0f}, {0, 0}, {300, 70});
    tag->SetPivot({0.5f, 0.0f});
    Paint(tag->gameObject(), kShade, 35);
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

    Button(screen, "Restart", "\u21BB", {1.0f, 1.0f}, {-50, -280}, {150, 150}, kCard, kInk, 96)
        ->onClick.AddListener(&PlayAgain);

    auto* music = screen->AddComponent<GamePanel>();
    UGPanelChild* panel = MakePanel(screen, "Game", AnimationType::alpha);
    panel->onBegin.AddListener(music, &GamePanel::OpenPlayMusic);
}

void BuildFinishPanel(engine::GameObject* panels) {
    engine::GameObject* screen = Screen(panels, "Finish", 0);
    Paint(screen, kShade, 0, Shape::RoundedRect, true);
    engine::GameObject* card = Pin(screen, "Card", {0.5f, 0.5f}, {0, -40}, {960, 1480})->gameObject();
    Paint(card, kCard, 60)->SetOutline(8, glm::vec4(kInk.r, kInk.g, kInk.b, 0.12f));

    engine::GameObject* title = Pin(card, "Title", {0.5f, 1.0f}, {0, -50}, {860, 100})->gameObject();
    Label(title, "Text", "Race over", 64, kMuted);
    engine::GameObject* rank = Pin(card, "Rank", {0.5f, 1.0f}, {-150, -150}, {400, 230})->gameObject();
    Label(rank, "Text", "#1", 190, kAccent)->SetOutline(6, kInk);
    engine::GameObject* reward = Pin(card, "Reward", {0.5f, 1.0f}, {190, -180}, {300, 170})->gameObject();
    Paint(Pin(reward, "Cup", {0.0f, 0.5f}, {0, 0}, {120, 120})->gameObject(), kAccent, 0, Shape::Cup);
    engine::GameObject* cups = Pin(reward, "CupIncrement", {1.0f, 0.5f}, {0, 0}, {180, 120})->gameObject();
    Label(cups, "Text", "+15", 80, kInk);

    // The leaderboard view goes here.
    engine::GameObject* board = Pin(card, "Leaderboard", {0.5f, 1.0f}, {0, -420}, {880, 780})->gameObject();
    Paint(board, glm::vec4(kSky.r, kSky.g, kSky.b, 0.18f), 36);

    Button(card, "PlayAgain", "Play again", {0.5f, 0.0f}, {0, 70}, {680, 170}, kGo, kWhite, 72)
        ->onClick.AddListener(&PlayAgain);
    MakePanel(screen, "Finish", AnimationType::popup);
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
    Label(hint, "Text", "Drag to steer your bird", 60, kInk);
    MakePanel(screen, "Tutorial", AnimationType::alpha);
}

void BuildTopShade(engine::GameObject* overlays) {
    engine::ui::RectTransform* shade = Node(overlays, "TopShade");
    shade->SetAnchors({0, 1}, {1, 1});
    shade->SetPivot({0.5f, 1});
    shade->SetSizeDelta({0, 480});
    shade->SetAnchoredPosition({0, 0});
    Group(shade->gameObject(), 0);
    Paint(shade->gameObject(), glm::vec4(0.05f, 0.07f, 0.15f, 0.22f));
    auto* fix = shade->gameObject()->AddComponent<UGFix>();
    fix->fixPanelId = "TopShade";
    fix->panelIds = {"Game"};
}

void RegisterNameHubTemplate() {
    if (!engine::Resources::HasTemplate(kNameHubTemplate))
        engine::Resources::RegisterTemplate(kNameHubTemplate, &BuildNameHub);
}

}  // namespace content

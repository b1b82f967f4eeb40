// The race progress display on a headless App: four riders on a straight level (finish at z = 100), markers
// that follow them, the place label refreshed once a second, and the first-run screens around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/InterfaceFlowPorts.h"
#include "engine/app/App.h"
#include "engine/core/World.h"
#include "engine/locale/Strings.h"
#include "engine/log/Log.h"
#include "engine/platform/Browser.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/LevelController.h"
#include "game/LevelManager.h"
#include "hud/FinishBanner.h"
#include "hud/FirstRaceTips.h"
#include "hud/LevelProgressBar.h"
#include "hud/NameHubPanel.h"
#include "hud/NamePanel.h"
#include "hud/PoliciesPanel.h"
#include "riders/PlayerMovement.h"

using namespace Dustvane::Script;

namespace {

struct Race : ::testing::Test {
    Race() {
        engine::AppOptions options;
        options.headless = true;
        options.seed = 3;
        app = std::make_unique<engine::App>(options);
        auto& world = engine::World::Current();
        world.CreateScene(0, "Boot");
        levels = world.CreateGameObject("Managers")->AddComponent<LevelManager>();

        engine::GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* barObject = world.CreateGameObject("Progress", canvas->transform());
        barObject->AddComponent<engine::ui::RectTransform>();
        bar = barObject->AddComponent<LevelProgressBar>();
        bar->selfRankInfoText =
            world.CreateGameObject("Place", barObject->transform())->AddComponent<engine::ui::Text>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* m =
                world.CreateGameObject("Marker" + std::to_string(i), barObject->transform());
            m->AddComponent<engine::ui::RectTransform>();
            auto* info = m->AddComponent<ProgressPlayerInfo>();
            info->slider = m->AddComponent<engine::ui::Slider>();
            info->handleImage =
                world.CreateGameObject("Handle", m->transform())->AddComponent<engine::ui::Image>();
            info->selfIndicator = world.CreateGameObject("Self", m->transform());
            info->selfIndicator->SetActive(false);
            bar->playerInfos.push_back(info);
        }
        Frames(1);  // the display registers with the level manager
        NewRace();
    }

    // A fresh level of four riders (bot, bot, self, bot) at z = 0, and the race begins.
    void NewRace() {
        NewLineUp();
        levels->isGameStart = true;
        levels->OnBegin.Invoke();
    }
    // A fresh level of four riders (bot, bot, self, bot) at z = 0, counting down: the race has not begun.
    void NewLineUp() {
        auto& world = engine::World::Current();
        if (levels->activeLevel) engine::DestroyImmediate(levels->activeLevel->gameObject());
        levels->playerMovements.clear();
        engine::GameObject* root = world.CreateGameObject("Level");
        LevelController* level = root->AddComponent<LevelController>();
        engine::GameObject* finish = world.CreateGameObject("Finish", root->transform());
        finish->transform()->SetPosition({0, 0, 100});
        level->finishPosition = finish->transform();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* spawn = world.CreateGameObject("Spawn", root->transform());
            level->spawnPositions.push_back(spawn->transform());
            auto* rider = world.CreateGameObject("Rider", root->transform())->AddComponent<PlayerMovement>();
            rider->isBot = i != 2;
            if (!rider->isBot) levels->selfPlayer = rider;
            levels->playerMovements.push_back(rider);
        }
        levels->activeLevel = level;
        levels->isGameStart = false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    void MoveTo(int i, float z) { levels->playerMovements[i]->transform()->SetPosition({0, 0, z}); }
    std::string Place() const { return bar->selfRankInfoText->text(); }
    ProgressPlayerInfo* Marker(int i) const { return bar->playerInfos[i].Get(); }
    float Value(int i) const { return Marker(i)->slider->value(); }
    glm::vec4 Color(int i) const { return Marker(i)->handleImage->color(); }

    std::unique_ptr<engine::App> app;
    LevelManager* levels = nullptr;
    LevelProgressBar* bar = nullptr;
};

struct PlaceCase {
    float self;
    std::vector<float> others;
    int place;
};

}  // namespace

TEST(RacePlace, OneAheadOfEveryRiderNotStrictlyNearerTheFinish) {
    const std::vector<PlaceCase> cases = {
        {10, {20, 30, 40}, 1},  // nearest of all
        {50, {20, 30, 40}, 4},  // farthest
        {30, {20, 30, 40}, 2},  // level with one: the tie counts for the self player
        {30, {30, 30, 30}, 1},  // level with all
        {25, {20, 20, 40}, 3},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(LevelProgressBar::Place(c.self, c.others), c.place) << c.self;
    EXPECT_EQ(engine::Strings::Get(LevelProgressBar::PlaceKey(1)), "1st");
    EXPECT_EQ(engine::Strings::Get(LevelProgressBar::PlaceKey(4)), "4th");
}

TEST_F(Race, ThePlaceShowsFromTheStartAndIsRefreshedEverySecond) {
    EXPECT_EQ(Place(), "1st");  // all level: ties count for the self player
    MoveTo(2, 50);
    MoveTo(0, 60);
    MoveTo(1, 70);
    Seconds(0.5f);
    EXPECT_EQ(Place(), "1st");  // not yet refreshed
    Seconds(0.6f);
    EXPECT_EQ(Place(), "3rd");

    NewRace();  // a new race shows its own place at once, not the last race's
    EXPECT_EQ(Place(), "1st");
}

// After the line a rider runs on past it, so its distance to the finish grows again: its marker stays on the
// cup and the self player's label keeps the place it was given.
TEST_F(Race, AfterTheFinishTheMarkerStaysOnTheCupAndTheLabelKeepsThePlace) {
    PlayerMovement* self = levels->playerMovements[2].Get();
    MoveTo(2, 100);
    self->SetFinished(true);
    self->place = 1;
    MoveTo(2, 140);  // 40 past the line
    MoveTo(0, 95);   // a bot 5 short of it
    Seconds(1.1f);
    EXPECT_EQ(Place(), "1st");
    EXPECT_FLOAT_EQ(Value(2), 1);
}

// Before the self player's own finish: riders across the line are ahead of it, those out behind it,
// wherever they stand.
TEST_F(Race, RidersAcrossTheLineAreAheadAndTheDeadBehind) {
    PlayerMovement* bot = levels->playerMovements[0].Get();
    MoveTo(0, 130);  // 30 past the line, farther from it than the self player
    bot->SetFinished(true);
    bot->place = 1;
    MoveTo(1, 80);
    MoveTo(2, 90);
    MoveTo(3, 50);
    Seconds(1.1f);
    EXPECT_EQ(Place(), "2nd");
    EXPECT_FLOAT_EQ(Value(0), 1);

    MoveTo(1, 95);  // nearer the line than the self player, but out
    levels->playerMovements[1]->Die();
    Seconds(1.0f);
    EXPECT_EQ(Place(), "2nd");
}

TEST_F(Race, MarkersFollowTheRidersAndTheSelfMarkerIsOnTop) {
    MoveTo(0, 25);
    MoveTo(2, 50);
    Frames(1);
    EXPECT_NEAR(Value(0), 0.25f, 1e-3f);
    EXPECT_NEAR(Value(2), 0.5f, 1e-3f);
    EXPECT_EQ(Color(0), ProgressPlayerInfo::kBotColor);
    EXPECT_EQ(Color(2), ProgressPlayerInfo::kSelfColor);
    EXPECT_TRUE(Marker(2)->selfIndicator->activeSelf());
    EXPECT_FALSE(Marker(0)->selfIndicator->activeSelf());
    EXPECT_EQ(Marker(2)->transform()->GetSiblingIndex(), Marker(2)->transform()->parent()->childCount() - 1);
}

TEST_F(Race, ADeadRidersMarkerTurnsGreyAndStaysUntilTheNextRace) {
    MoveTo(1, 30);
    Frames(1);
    levels->playerMovements[1]->Die();
    MoveTo(1, 80);
    Frames(2);
    EXPECT_EQ(Color(1), ProgressPlayerInfo::kDeadColor);
    EXPECT_NEAR(Value(1), 0.3f, 1e-3f);

    NewRace();
    MoveTo(1, 40);
    Frames(1);
    EXPECT_EQ(Color(1), ProgressPlayerInfo::kBotColor);
    EXPECT_NEAR(Value(1), 0.4f, 1e-3f);
}

TEST_F(Race, BetweenRacesTheMarkersStandStill) {
    MoveTo(3, 20);
    Frames(1);
    levels->isGameStart = false;
    MoveTo(3, 90);
    Frames(5);
    EXPECT_NEAR(Value(3), 0.2f, 1e-3f);
}

// The second to last rider's death ends the race in the same frame: its marker still turns grey, and stays
// where the rider fell.
TEST_F(Race, TheDeathThatEndsTheRaceTurnsItsMarkerGrey) {
    MoveTo(0, 30);
    Frames(1);
    levels->playerMovements[0]->Die();
    levels->isGameStart = false;
    MoveTo(0, 60);
    Frames(2);
    EXPECT_EQ(Color(0), ProgressPlayerInfo::kDeadColor);
    EXPECT_NEAR(Value(0), 0.3f, 1e-3f);
    EXPECT_EQ(Color(1), ProgressPlayerInfo::kBotColor) << "the living keep their colours";
}

// The next race's line-up shows on the track as soon as it stands, through its countdown: every marker at the
// start in its rider's colour, the self player's marked, none left where the last race ended.
TEST_F(Race, TheNextLineUpShowsOnTheMarkersBeforeItsRaceBegins) {
    for (int i = 0; i < 4; ++i)
        MoveTo(i, 100);
    Frames(1);
    levels->playerMovements[1]->Die();
    Frames(1);
    ASSERT_FLOAT_EQ(Value(0), 1);
    levels->isGameStart = false;  // the restart

    NewLineUp();
    Frames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Value(i), 0, 1e-3f) << i;
        EXPECT_EQ(Color(i), i == 2 ? ProgressPlayerInfo::kSelfColor : ProgressPlayerInfo::kBotColor) << i;
        EXPECT_EQ(Marker(i)->selfIndicator->activeSelf(), i == 2) << i;
    }
}

// A death moves the self player's place at once, not at the next refresh a second later.
TEST_F(Race, ADeathAheadMovesThePlaceAtOnce) {
    MoveTo(0, 60);
    MoveTo(2, 50);
    Seconds(1.05f);
    ASSERT_EQ(Place(), "2nd");
    levels->playerMovements[0]->Die();
    Frames(1);
    EXPECT_EQ(Place(), "1st");
}

// The banner of a finish belongs to its race: when the level is cleared for the next one, it goes.
TEST_F(Race, TheFinishBannerLeavesWithItsRace) {
    auto& world = engine::World::Current();
    engine::GameObject* holder = world.CreateGameObject("Banner");
    auto* finishBanner = holder->AddComponent<FinishBanner>();
    finishBanner->banner = world.CreateGameObject("Panel", holder->transform());
    finishBanner->banner->AddComponent<engine::ui::RectTransform>();
    Frames(1);
    PlayerMovement* self = levels->playerMovements[2].Get();
    self->SetFinished(true);
    self->place = 1;
    Frames(1);
    ASSERT_TRUE(finishBanner->banner->activeSelf());

    engine::DestroyImmediate(levels->activeLevel->gameObject());  // the restart clears the old race
    levels->playerMovements.clear();
    Frames(1);
    EXPECT_FALSE(finishBanner->banner->activeSelf());
}

// The name entry and the policy links, with a game manager booted on the first run.
struct FirstRun : Race {
    FirstRun() {
        engine::SceneManager::RegisterBuilder(2, "Tutorial", [](engine::Scene&) {});
        engine::GameObject* go = engine::World::Current().CreateGameObject("Game");
        game = go->AddComponent<GameManager>();
        game->flowPorts = go->AddComponent<content::InterfaceFlowPorts>();
        game->levelManager = levels;
        game->settings = std::make_shared<GameSettings>();
        engine::GameObject* panelObject = engine::World::Current().CreateGameObject("NamePanel");
        namePanel = panelObject->AddComponent<NamePanel>();
        field = panelObject->AddComponent<engine::ui::InputField>();
        namePanel->nameInputField = field;
        Frames(1);
    }
    GameManager* game = nullptr;
    NamePanel* namePanel = nullptr;
    engine::ui::InputField* field = nullptr;
};

TEST_F(FirstRun, TheNameEntryShowsTheGeneratedNameAndStoresWhatIsTyped) {
    namePanel->SetPanel();
    const std::string generated = field->text();
    EXPECT_EQ(generated.rfind("Player", 0), 0u);
    EXPECT_EQ(generated.size(), 10u);  // "Player" and four digits

    // A blank field keeps the generated name: a name tag is never an empty plate.
    for (std::string blank : {std::string(""), std::string("   ")}) {
        namePanel->SetPanel();
        field->SetText(blank);
        namePanel->LoadScene();
        EXPECT_EQ(*game->userManager->GetUserModel()->name, generated) << "'" << blank << "'";
    }
    // An old profile that stored an empty name gets a generated one.
    game->userManager->GetUserModel()->name = "";
    namePanel->SetPanel();
    namePanel->LoadScene();
    EXPECT_EQ(game->userManager->GetUserModel()->name->rfind("Player", 0), 0u);

    for (std::string typed : {std::string("Maya"), std::string("Zoë Ørsted"), std::string("Дарья")}) {
        namePanel->SetPanel();
        field->SetText(typed);
        namePanel->LoadScene();
        EXPECT_EQ(*game->userManager->GetUserModel()->name, typed);
        EXPECT_NE(engine::Prefs::GetString("user", "").find("\"name\":\"" + typed + "\""), std::string::npos);
    }
}

// Letters no font has a glyph for would show as boxes on the tag and the board: such a name is refused with a
// notice, and the name entry stays open.
TEST_F(FirstRun, ANameTheFontCannotDrawIsRefusedWithANotice) {
    engine::GameObject* line = engine::World::Current().CreateGameObject("Notice");
    namePanel->noticeText = line->AddComponent<engine::ui::Text>();
    namePanel->noticeText->SetText("It floats over your bird.");
    ASSERT_NE(engine::ui::Font::Default(), nullptr) << "the game's font is not found";
    namePanel->SetPanel();
    const std::string before = *game->userManager->GetUserModel()->name;
    field->SetText("Mei\xCD\xB8\xCD\xB9");  // U+0378 and U+0379: no letter, in no font
    namePanel->LoadScene();
    EXPECT_EQ(*game->userManager->GetUserModel()->name, before);
    EXPECT_EQ(namePanel->noticeText->text(), engine::Strings::Get(NamePanel::kUnsupportedLetters));
    Seconds(1);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0})) << "no tutorial yet";

    namePanel->SetPanel();
    EXPECT_EQ(namePanel->noticeText->text(), "It floats over your bird.");
    field->SetText("Mei");
    namePanel->LoadScene();
    EXPECT_EQ(*game->userManager->GetUserModel()->name, "Mei");
}

TEST_F(FirstRun, ADoubleTapOnConfirmLoadsTheTutorialOnce) {
    namePanel->SetPanel();
    namePanel->LoadScene();
    namePanel->LoadScene();
    Seconds(1);
    EXPECT_EQ(engine::SceneManager::LoadedBuildIndices(), (std::vector<int>{0, 2}));
}

TEST(Policies, ShowTermsOpensTheShippedTermsThenThePrivacyPolicy) {
    std::vector<std::vector<std::string>> opened;
    bool launches = true;
    engine::Browser::SetLauncherForTest([&](const std::vector<std::string>& argv) {
        opened.push_back(argv);
        return launches;
    });
    std::vector<std::string> notices;
    PoliciesPanel policies;
    policies.showNotice = [&](const std::string& notice) { notices.push_back(notice); };

    // No host: the copies the game ships, both built and in its assets, opened with the desktop's opener.
    const auto terms = engine::Resources::assetsRoot() / "images/Terms Of Service.pdf";
    const auto privacy = engine::Resources::assetsRoot() / "images/Privacy Policy.pdf";
    ASSERT_TRUE(std::filesystem::is_regular_file(terms)) << terms;
    ASSERT_TRUE(std::filesystem::is_regular_file(privacy)) << privacy;
    EXPECT_EQ(PoliciesPanel::ShippedDocument(PoliciesPanel::kTermsPath), terms);
    policies.ShowTerms();
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"xdg-open", terms.string()},
                                                             {"xdg-open", privacy.string()}}));
    EXPECT_TRUE(notices.empty());

    // An opener that cannot start: the player is told where the document is, and it is logged.
    opened.clear();
    launches = false;
    engine::LogCapture log;
    policies.ShowPrivacyPolicy();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0],
              "The Privacy Policy could not be opened. You will find it at " + privacy.string() + ".");
    EXPECT_TRUE(log.HasError("Privacy Policy could not be opened"));
    engine::Browser::SetLauncherForTest(nullptr);
}

TEST(Policies, AConfiguredHostServesTheDocumentsAndARefusedLinkIsToldToThePlayer) {
    std::vector<std::string> opened;
    engine::Browser::SetLauncherForTest([&](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    std::vector<std::string> notices;
    PoliciesPanel policies;
    policies.showNotice = [&](const std::string& notice) { notices.push_back(notice); };
    policies.documentHost = "https://docs.example.com/";
    policies.ShowTerms();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://docs.example.com/assets/images/Terms%20Of%20Service.pdf",
                                        "https://docs.example.com/assets/images/Privacy%20Policy.pdf"}));
    EXPECT_TRUE(notices.empty());

    opened.clear();
    engine::LogCapture log;
    policies.documentHost = "http://docs.example.com";  // refused by the opener: not https
    policies.ShowPrivacyPolicy();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.HasError("only plain https:// links"));
    EXPECT_EQ(notices, (std::vector<std::string>{"The Privacy Policy could not be opened."}));
    engine::Browser::SetLauncherForTest(nullptr);
}

namespace {

// Name tags seen by a camera at the origin looking down +z, with the interface's band along the top.
struct NameTag : ::testing::Test {
    NameTag() {
        engine::AppOptions options;
        options.headless = true;
        app = std::make_unique<engine::App>(options);
        auto& world = engine::World::Current();
        world.CreateScene(1, "Race");
        engine::ui::Canvas::SetScreenSize(540, 960);
        auto* camera = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
        camera->isMain = true;
        hub = AddTag("Tag");
    }
    NameHubPanel* AddTag(const char* name) {
        auto& world = engine::World::Current();
        engine::GameObject* root = world.CreateGameObject(name);
        auto* tag = root->AddComponent<NameHubPanel>();
        tag->heightOffset = 0;
        tag->topBand = 470;
        engine::GameObject* canvas = world.CreateGameObject("Canvas", root->transform());
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* plate = world.CreateGameObject("Plate", canvas->transform());
        tag->tag = plate->AddComponent<engine::ui::RectTransform>();
        tag->tag->SetAnchors({0, 0}, {0, 0});
        tag->tag->SetPivot({0.5f, 0.0f});
        tag->tag->SetSizeDelta({300, 70});
        tag->group = plate->AddComponent<engine::ui::CanvasGroup>();
        return tag;
    }
    void SeeAt(glm::vec3 world) {
        hub->transform()->SetPosition(world);
        app->Frame();
    }
    static bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    std::unique_ptr<engine::App> app;
    NameHubPanel* hub = nullptr;
};

TEST_F(NameTag, StaysInsideTheScreenAndFadesBeforeItReachesTheInterface) {
    struct Case {
        const char* where;
        glm::vec3 rider;
        bool shown;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, 20}, true},           {"far to the left", {-30, 0, 20}, true},
        {"far to the right", {30, 0, 20}, true},       {"below the screen", {0, -30, 20}, true},
        {"up under the interface", {0, 9, 20}, false}, {"above the screen", {0, 30, 20}, false},
    };
    const glm::vec2 canvas = engine::ui::Canvas::SizeFor(540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SeeAt(c.rider);
        ASSERT_TRUE(hub->tag->gameObject()->activeSelf());
        engine::ui::Rect r = hub->tag->canvasRect();
        EXPECT_GE(r.xMin(), 0.0f);
        EXPECT_LE(r.xMax(), canvas.x);
        EXPECT_GE(r.yMin(), 0.0f);
        EXPECT_EQ(hub->group->alpha() > 0, c.shown);
        if (hub->group->alpha() > 0) {
            EXPECT_LE(r.yMax(), canvas.y - hub->topBand);
        }
    }
}

TEST_F(NameTag, FadesBeforeItReachesThePauseButtonUnderTheBand) {
    // A column 220 wide at the right edge reaches 620 down from the top, below the 470 of the band.
    hub->cornerWidth = 220;
    hub->cornerDepth = 620;
    const glm::vec2 canvas = engine::ui::Canvas::SizeFor(540, 960);
    // Between the band and the bottom of the column: shown at the left, gone at the right.
    for (float y = 2.0f; y < 12.0f && hub->tag->canvasRect().yMax() < canvas.y - 620; y += 0.25f)
        SeeAt({-30, y, 20});
    const float height = hub->transform()->position().y;
    ASSERT_GT(hub->tag->canvasRect().yMax(), canvas.y - 620) << "the left tag never rose beside the column";
    ASSERT_LT(hub->tag->canvasRect().yMax(), canvas.y - 470 - 90) << "the left tag is already fading";
    EXPECT_GT(hub->group->alpha(), 0.99f) << "at the left the band alone counts";
    SeeAt({30, height, 20});
    EXPECT_GE(hub->tag->canvasRect().xMax(), canvas.x - 220) << "not in the column";
    EXPECT_EQ(hub->group->alpha(), 0.0f) << "the tag shows over the pause button";
}

TEST_F(NameTag, TagsOfRidersSideBySideStackInsteadOfOverlapping) {
    // Alone, the nearer rider's tag sits where it is wanted; that is where it stays when others come.
    SeeAt({0, -6, 20});
    const engine::ui::Rect alone = hub->tag->canvasRect();
    NameHubPanel* beside = AddTag("Beside");
    NameHubPanel* behind = AddTag("Behind");
    beside->transform()->SetPosition({1.5f, -6, 20});   // level with it: the newer tag moves
    behind->transform()->SetPosition({-1, -5.5f, 20});  // a little higher on the screen
    for (int i = 0; i < 4; ++i)
        app->Frame();
    const engine::ui::Rect rects[] = {hub->tag->canvasRect(), beside->tag->canvasRect(),
                                      behind->tag->canvasRect()};
    EXPECT_EQ(rects[0], alone) << "the nearest tag was moved";
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_FALSE(Overlap(rects[a], rects[b])) << "tags " << a << " and " << b << " overlap";
    EXPECT_GT(rects[1].yMin(), alone.yMin()) << "the newer tag of the two level ones is lifted";
    // Stacked tags stay close over their riders, not scattered.
    EXPECT_LT(rects[1].yMin() - alone.yMax(), 80.0f);
    // When the others go, the tag left needs no room and stays put.
    engine::Destroy(beside->gameObject());
    engine::Destroy(behind->gameObject());
    app->Frame();
    app->Frame();
    EXPECT_EQ(hub->tag->canvasRect(), alone);
}

// Riders out of the picture to one side have their tags held at that edge: one shows there, the others step
// aside instead of piling up over it; a tag in the picture is never pushed up by one at the edge.
TEST_F(NameTag, TagsHeldAtAScreenEdgeNeverStack) {
    SeeAt({4, -6, 20});
    const engine::ui::Rect inside = hub->tag->canvasRect();
    NameHubPanel* first = AddTag("First");
    NameHubPanel* second = AddTag("Second");
    first->transform()->SetPosition({-60, -6, 20});
    second->transform()->SetPosition({-61, -5.8f, 20});
    for (int i = 0; i < 4; ++i)
        app->Frame();
    const engine::ui::Rect a = first->tag->canvasRect(), b = second->tag->canvasRect();
    EXPECT_NEAR(a.xMin(), first->edgeMargin, 1.0f) << "held at the left edge";
    EXPECT_NEAR(b.xMin(), second->edgeMargin, 1.0f);
    const float alphaA = first->group->alpha(), alphaB = second->group->alpha();
    EXPECT_TRUE((alphaA > 0) != (alphaB > 0)) << "exactly one of the two shows: " << alphaA << ", " << alphaB;
    EXPECT_LT(std::abs(a.yMin() - b.yMin()), 20.0f) << "neither climbed over the other";
    EXPECT_EQ(hub->tag->canvasRect(), inside) << "the tag within the picture keeps its place";
}

TEST_F(NameTag, HidesWhileItsRiderIsBehindTheCamera) {
    SeeAt({0, 0, -10});
    EXPECT_FALSE(hub->tag->gameObject()->activeSelf());
    SeeAt({0, 0, 10});
    EXPECT_TRUE(hub->tag->gameObject()->activeSelf());
}

}  // namespace

namespace {

// The tips card of the first race over the race fixture's line-up.
struct Tips : FirstRun {
    Tips() {
        auto& world = engine::World::Current();
        game->matchCount = 1;
        engine::GameObject* card = world.CreateGameObject("Tip");
        tips = card->AddComponent<FirstRaceTips>();
        tips->tipText = card->AddComponent<engine::ui::Text>();
        tips->group = card->AddComponent<engine::ui::CanvasGroup>();
        warning = world.CreateGameObject("Warning");
        warning->SetActive(false);
        levels->selfPlayer->indicatorWarning = warning;
    }
    FirstRaceTips* tips = nullptr;
    engine::GameObject* warning = nullptr;
};

TEST_F(Tips, TheFirstRaceTellsTheGoalThenTheObstaclesOnceEach) {
    Seconds(0.5f);
    EXPECT_EQ(tips->current(), FirstRaceTips::kGoal);
    EXPECT_EQ(tips->tipText->text(), "Reach the cup at the end first!");
    EXPECT_FLOAT_EQ(tips->group->alpha(), 1.0f);
    Seconds(tips->showTime);
    EXPECT_EQ(tips->current(), FirstRaceTips::kObstacles);
    Seconds(tips->showTime);
    EXPECT_EQ(tips->current(), "");
    EXPECT_FLOAT_EQ(tips->group->alpha(), 0.0f);
    Seconds(5);
    EXPECT_EQ(tips->current(), "") << "each tip once";
}

TEST_F(Tips, TheFirstWarningOnThePlayersBirdTellsToLeaveItAtOnce) {
    Seconds(1);
    warning->SetActive(true);
    Seconds(tips->fadeTime + 0.1f);
    EXPECT_EQ(tips->current(), FirstRaceTips::kWild) << "it goes before the tips that wait";
    Seconds(tips->showTime);
    EXPECT_EQ(tips->current(), FirstRaceTips::kObstacles) << "the obstacles' tip follows";
    warning->SetActive(false);
    Seconds(tips->showTime);
    warning->SetActive(true);
    Seconds(1);
    EXPECT_EQ(tips->current(), "") << "told once";
}

TEST_F(Tips, LaterRacesShowNoTips) {
    game->matchCount = 2;
    warning->SetActive(true);
    for (int i = 0; i < 6; ++i) {
        Seconds(1);
        EXPECT_EQ(tips->current(), "");
        EXPECT_FLOAT_EQ(tips->group->alpha(), 0.0f);
    }
}

}  // namespace

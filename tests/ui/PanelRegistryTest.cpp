// The panel registry with the game's three panels ("Game" at start, "Finish", "Tutorial") and one overlay per
// kind: which panel is active, what each Open and Close closes, and when the overlays follow.
#include <gtest/gtest.h>

#include <map>

#include "PanelFixture.h"
#include "engine/log/Log.h"
#include "ui/UGBackgroundPanel.h"
#include "ui/UGFixPanel.h"
#include "ui/UGPanel.h"

using UG::UI::AnimationType;
using ui_testing::PanelFixture;

namespace {

// The canvas stays inactive until Wake, so a test can still change ids, startPanel or alpha before
// registration reads them. The panels are created in the order Game, Finish, Tutorial, and the
// duplicate id test depends on that order.
struct Panels : PanelFixture {
    Panels() {
        engine::GameObject* root = Element("Panels");
        registry = root->AddComponent<UGPanel>();
        registry->startPanel = "Game";
        for (const char* id : {"Game", "Finish", "Tutorial"}) {
            auto* panel = Animated<UGPanelChild>(id, AnimationType::alpha, root);
            // Counts the runs of onEnd for each panel. The captured id points to a string literal,
            // so it stays valid after the loop, and reading closes for a panel that never closed
            // inserts and returns 0.
            panel->onEnd.AddListener([this, id] { ++closes[id]; });
            panels[id] = panel;
        }
        engine::GameObject* fixed = Element("Fixed");
        fixed->AddComponent<UGFixPanel>();
        gameBar = Overlay<UGFix>("GameBar", {"Game"}, fixed);
        everywhere = Overlay<UGFix>("Everywhere", {}, fixed);
        // Its list of panel ids is empty, so this flag alone makes it show on every panel.
        everywhere->isAllPanelOpen = true;
        engine::GameObject* backs = Element("Backgrounds");
        backs->AddComponent<UGBackgroundPanel>();
        finishBack = Overlay<UGBackgroundFix>("FinishBack", {"Finish"}, backs);
    }
    // Serves both overlay kinds, since each has fixPanelId and panelIds. Both fields are filled
    // after AddComponent, which works only because the canvas is still inactive.
    template <class T>
    T* Overlay(const std::string& id, std::vector<std::string> on, engine::GameObject* parent) {
        T* fix = Element(id, parent)->AddComponent<T>();
        fix->fixPanelId = id;
        fix->panelIds = std::move(on);
        return fix;
    }
    // The ids of the panels that are on screen and answer the pointer.
    bool Shown(const char* id) {
        auto* group = Group(panels[id]);
        // An opened panel must land on y 0 exactly, while its alpha only has to come within 0.01
        // of full.
        return group->alpha() > 0.99f && group->interactable() && Y(panels[id]) == 0;
    }
    std::string Active() const {
        // Only activePanel is checked for null, so a registry must exist before this is called.
        return UGPanel::Instance->activePanel ? UGPanel::Instance->activePanel->Id : std::string("none");
    }

    UGPanel* registry;
    std::map<std::string, UGPanelChild*> panels;
    std::map<std::string, int> closes;
    UGFix* gameBar;
    UGFix* everywhere;
    UGBackgroundFix* finishBack;
};

}  // namespace

TEST_F(Panels, RegistrationOpensTheStartPanelAndParksTheRest) {
    Wake();
    // The start panel is active after the first frame, long before its opening animation has
    // ended.
    EXPECT_EQ(Active(), "Game");
    // Run turns 0.6 s into 36 frames of 1/60 s, enough for an opening or a close to finish.
    Run(0.6f);
    EXPECT_TRUE(Shown("Game"));
    EXPECT_FALSE(Shown("Finish"));
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(UGPanel::Get("Tutorial"), panels["Tutorial"]);
}

TEST_F(Panels, PanelsOnInactiveObjectsAreNotRegistered) {
    panels["Tutorial"]->gameObject()->SetActive(false);
    Wake();
    EXPECT_EQ(UGPanel::Get("Tutorial"), nullptr);
    EXPECT_NE(UGPanel::Get("Finish"), nullptr);
}

TEST_F(Panels, ADuplicateIdStopsRegistrationThere) {
    panels["Finish"]->Id = "Game";
    // The capture has to exist before Wake, because the duplicate is reported during registration.
    engine::LogCapture log;
    Wake();
    EXPECT_TRUE(log.HasError("\"Game\""));
    EXPECT_EQ(UGPanel::Get("Game"), panels["Game"]);
    EXPECT_EQ(UGPanel::Get("Tutorial"), nullptr);  // after the duplicate: never registered
}

TEST_F(Panels, ANotFoundStartPanelLeavesEverythingHidden) {
    registry->startPanel = "Menu";
    Wake();
    Run(0.6f);
    EXPECT_EQ(Active(), "none");
    for (const char* id : {"Game", "Finish", "Tutorial"})
        EXPECT_FALSE(Shown(id)) << id;
}

TEST_F(Panels, OpeningTheActivePanelReplaysItAndClosesNothing) {
    Wake();
    Run(0.6f);
    // Open returns the panel even when it is already active. The zero count below shows that the
    // replay does not pass through a close.
    EXPECT_EQ(UGPanel::Open("Game"), panels["Game"]);
    Run(0.6f);
    EXPECT_EQ(closes["Game"], 0);
    EXPECT_TRUE(Shown("Game"));
}

TEST_F(Panels, OpeningAnotherPanelClosesTheActiveOne) {
    Wake();
    Run(0.6f);
    EXPECT_EQ(UGPanel::Open("Tutorial"), panels["Tutorial"]);
    EXPECT_EQ(Active(), "Tutorial");
    Run(0.6f);
    EXPECT_EQ(closes["Game"], 1);
    EXPECT_FALSE(Shown("Game"));
    EXPECT_TRUE(Shown("Tutorial"));
}

TEST_F(Panels, AnUnregisteredIdClosesTheActivePanelAndReturnsNone) {
    Wake();
    Run(0.6f);
    // The active panel is closed although nothing replaces it, and it remains the active one, so
    // Active still answers "Game" after the close.
    EXPECT_EQ(UGPanel::Open("Shop"), nullptr);
    Run(0.6f);
    EXPECT_EQ(closes["Game"], 1);
    EXPECT_EQ(Active(), "Game");
    EXPECT_EQ(UGPanel::Get("Shop"), nullptr);
}

TEST_F(Panels, CloseActsOnlyOnTheActivePanel) {
    Wake();
    Run(0.6f);
    // Finish is registered but not active, so the call returns null and Game is left alone.
    EXPECT_EQ(UGPanel::Close("Finish"), nullptr);
    Run(0.6f);
    EXPECT_EQ(closes["Game"], 0);

    EXPECT_EQ(UGPanel::Close("Game"), panels["Game"]);
    Run(0.6f);
    EXPECT_EQ(closes["Game"], 1);
    EXPECT_EQ(Active(), "Game");  // a closed panel stays the active one...

    UGPanel::Open("Tutorial");  // ...so the next Open closes it once more
    Run(0.6f);
    EXPECT_EQ(closes["Game"], 2);
    EXPECT_TRUE(Shown("Tutorial"));
}

TEST_F(Panels, ClosingWithNoActivePanelIsLogged) {
    registry->startPanel = "";
    Wake();
    // Created after Wake, so the error looked for comes from the Close call and not from
    // registration.
    engine::LogCapture log;
    EXPECT_EQ(UGPanel::Close("Game"), nullptr);
    EXPECT_TRUE(log.HasError("Active Panel Not found"));
}

TEST_F(Panels, FinishOpensOverGameWhichStaysOnScreen) {
    Wake();
    Run(0.6f);
    // Opening through the panel itself makes it active without closing the previous one, unlike
    // UGPanel::Open, which would have raised the count for Game to 1.
    UGPanel::Get("Finish")->Open(0);
    Run(0.6f);
    EXPECT_EQ(Active(), "Finish");
    EXPECT_TRUE(Shown("Finish"));
    EXPECT_TRUE(Shown("Game"));
    EXPECT_EQ(closes["Game"], 0);
}

TEST_F(Panels, OverlaysFollowThePanelWhoseOpeningEnded) {
    // Before the first opening has ended the overlays keep their layout state.
    Group(gameBar)->SetAlpha(0);
    Wake();
    // 15 frames, still inside the opening. The 0.35 s below adds 21 more, for the same 36 frames
    // as a single 0.6 s run.
    Run(0.25f);
    EXPECT_FALSE(gameBar->isActive);
    EXPECT_FALSE(everywhere->isActive);
    Run(0.35f);
    EXPECT_TRUE(gameBar->isActive);
    EXPECT_FLOAT_EQ(Group(gameBar)->alpha(), 1);
    EXPECT_TRUE(everywhere->isActive);
    EXPECT_FALSE(finishBack->isActive);

    // Finish over Game: the overlays switch to Finish's when its opening ends, not when it starts.
    UGPanel::Get("Finish")->Open(0);
    Run(0.25f);
    EXPECT_TRUE(gameBar->isActive);
    Run(0.35f);
    EXPECT_FALSE(gameBar->isActive);
    EXPECT_FLOAT_EQ(Group(gameBar)->alpha(), 0);
    EXPECT_FALSE(Group(gameBar)->blocksRaycasts());
    EXPECT_TRUE(finishBack->isActive);
    EXPECT_TRUE(everywhere->isActive);  // shown on every panel, never hidden by a change
}

TEST_F(Panels, ABackgroundGoesAsSoonAsAPanelItIsNotShownOnStartsOpening) {
    Wake();
    Run(0.6f);
    UGPanel::Get("Finish")->Open(0);
    Run(0.6f);
    // The rest means nothing unless Finish's overlays are in place, so a failure here ends the
    // test.
    ASSERT_TRUE(finishBack->isActive);
    ASSERT_FALSE(gameBar->isActive);
    // Game never fades in over Finish's backdrop; the overlays still wait for the opening's end.
    UGPanel::Get("Game")->Open(0);
    // Checked before any frame runs: the flag drops inside the Open call itself, and the alpha has
    // reached 0 three frames later.
    EXPECT_FALSE(finishBack->isActive);
    Run(0.05f);
    EXPECT_FLOAT_EQ(Group(finishBack)->alpha(), 0);
    EXPECT_FALSE(gameBar->isActive);
    Run(0.6f);
    EXPECT_TRUE(gameBar->isActive);
    EXPECT_FALSE(finishBack->isActive);
}

TEST_F(Panels, BackgroundsAreDrawnBehindTheirSiblingsAndRegisterSeparately) {
    Wake();
    // Backgrounds was created after Panels and Fixed, so index 0 means it was moved in front of
    // them in the sibling order, which puts it behind them on screen.
    EXPECT_EQ(UGBackgroundPanel::instance->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(UGBackgroundPanel::Get("FinishBack"), finishBack);
    EXPECT_EQ(UGBackgroundPanel::Get("GameBar"), nullptr);
    EXPECT_EQ(UGFixPanel::Get("GameBar"), gameBar);
    EXPECT_EQ(UGFixPanel::Get("Nothing"), nullptr);
}

TEST_F(Panels, OverlaysLeftWithoutAnIdCollide) {
    gameBar->fixPanelId = "";
    everywhere->fixPanelId = "";
    engine::LogCapture log;
    Wake();
    EXPECT_TRUE(log.HasError("registration stops"));
    // Both overlays carry the same id, and the lookup gives the one created first.
    EXPECT_EQ(UGFixPanel::Get(""), gameBar);
}

// A plain TEST, so no fixture builds a registry. It also needs UGPanel::Instance to be unset by
// then, so a registry left over from an earlier test in the same process would break it.
TEST(PanelRegistry, CallsWithoutARegistryAreLoggedAndDropped) {
    engine::LogCapture log;
    EXPECT_EQ(UGPanel::Open("Game"), nullptr);
    EXPECT_EQ(UGPanel::Get("Game"), nullptr);
    EXPECT_TRUE(log.HasError("no panel registry"));
}

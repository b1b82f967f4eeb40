#pragma once
// A results scene: a World with a full-screen canvas, the "Finish" panel built from content/ on it, a profile
// store and a leaderboard store handed to it as the game flow hands them, and frames stepped the way the App
// steps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/LeaderboardTemplates.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "leaderboard/FinishPanel.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardPanel.h"
#include "profile/UserManager.h"

namespace leaderboard_test {

class ResultsFixture : public ::testing::Test {
  protected:
    using LeaderboardManager = Dustvane::Script::Leaderboard::LeaderboardManager;
    using LeaderboardPanel = Dustvane::Script::Leaderboard::LeaderboardPanel;
    static constexpr float kDt = 1.0f / 60.0f;

    ResultsFixture() {
        setenv("HERDHOP_ASSETS", HERD_TEST_ASSETS_DIR, 0);
        engine::Time::Reset();
        engine::Routines::Reset();
        engine::Tweens::Reset();
        engine::Resources::Reset();
        engine::Prefs::DeleteAll();
        engine::Random::Seed(7);
        engine::ui::UiSystem::Reset();
        engine::ui::Canvas::SetScreenSize(1080, 1920);
        world.CreateScene(0, "results");
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        content::RegisterLeaderboardTemplates();
        auto* panelObject = world.CreateGameObject("Finish", canvas->transform());
        panelObject->AddComponent<engine::ui::RectTransform>()->StretchToParent();
        finish = content::BuildFinishPanel(panelObject->transform());
        panel = finish->leaderboardPanel.Get();
    }
    ~ResultsFixture() override {
        engine::Routines::Reset();
        engine::Tweens::Reset();
        engine::ui::UiSystem::Reset();
        engine::Resources::Reset();
        engine::Prefs::DeleteAll();
    }

    // A board in this order: made-up players with these names and cups, the player at `selfCups` among them
    // (placed after every row with at least as many cups). The profile holds the same cups and is not stored
    // yet (the preference store has no "user"). Both stores are handed to the finish panel and its view.
    void MakeBoard(const std::vector<std::pair<std::string, int>>& others, int selfCups) {
        engine::Prefs::SetString(LeaderboardManager::kPrefsKey, BoardText(others, selfCups));
        board = std::make_shared<LeaderboardManager>("Me");
        // Loading handed every made-up player a few cups: put the board back as asked.
        for (auto& user : board->leaderboard.users)
            for (auto& [name, cups] : others)
                if (user->userName == name) user->cup = cups;
        board->SetCurrentCup(selfCups);
        profile = std::make_shared<UserManager>();
        profile->GetUserData();
        profile->GetUserModel()->cups = selfCups;
        engine::Prefs::DeleteKey(UserManager::kUserKey);
        finish->userManager = panel->userManager = profile;
        finish->leaderboardManager = panel->leaderboardManager = board;
    }
    // The profile's cups as it holds them, and as the preference store holds them (-1 while not stored).
    int Cups() const { return profile->GetUserModel()->cups; }
    static int StoredCups() {
        if (!engine::Prefs::HasKey(UserManager::kUserKey)) return -1;
        auto stored = UserModel::FromJson(engine::Prefs::GetString(UserManager::kUserKey, ""));
        return stored ? stored->cups : -1;
    }
    static std::string BoardText(const std::vector<std::pair<std::string, int>>& others, int selfCups) {
        Dustvane::Script::Leaderboard::LeaderboardData data;
        for (auto& [name, cups] : others)
            data.users.push_back(std::make_shared<Dustvane::Script::Leaderboard::BoardUser>(
                Dustvane::Script::Leaderboard::BoardUser{"fake1", 0, name, cups}));
        auto self = std::make_shared<Dustvane::Script::Leaderboard::BoardUser>(
            Dustvane::Script::Leaderboard::BoardUser{"self", 0, "Me", selfCups});
        auto at =
            std::find_if(data.users.begin(), data.users.end(), [&](auto& u) { return u->cup < selfCups; });
        data.users.insert(at, self);
        return data.ToJson();
    }

    void Frame() {
        engine::Time::BeginFrame(kDt);
        world.RunStarts();
        world.RunUpdates();
        engine::ui::UiSystem::Update({}, {}, 1080, 1920);
        engine::Routines::ResumeDue();
        engine::Tweens::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        world.RunLateUpdates();
        world.FlushDestroys();
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            Frame();
    }

    // Rows in the list container's order, by name.
    std::vector<std::string> ListOrder() const {
        std::vector<std::string> names;
        for (engine::Transform* child : panel->contextPanel->transform()->children())
            if (auto* item = child->gameObject()->GetComponent<::Leaderboard::LeaderboardItem>())
                names.push_back(item->Data()->userName);
            else
                names.push_back("<spacer>");
        return names;
    }
    ::Leaderboard::LeaderboardItem* Row(const std::string& name) const {
        for (auto& item : panel->items())
            if (item && item->Data()->userName == name) return item.Get();
        return nullptr;
    }
    std::string RankLabel(const std::string& name) const { return Row(name)->rankText->text(); }
    bool HasIcon(const std::string& name) const { return Row(name)->rankIcon() != nullptr; }

    engine::World world;
    engine::GameObject* canvas = nullptr;
    std::shared_ptr<UserManager> profile;
    std::shared_ptr<LeaderboardManager> board;
    Dustvane::Script::FinishPanel* finish = nullptr;
    LeaderboardPanel* panel = nullptr;
};

}  // namespace leaderboard_test

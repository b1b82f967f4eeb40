#pragma once
// FinishPanel: on the "Finish" panel's object. Handed the player's place when the race ends for the player,
// it shows the place and the cups won, adds the cups to the profile and stores it, and a second later starts
// the leaderboard view. The profile store and the leaderboard store are the game manager's, handed over by
// the interface (content/) when it shows the place.

#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "leaderboard/LeaderboardManager.h"
#include "leaderboard/LeaderboardPanel.h"
#include "profile/UserManager.h"

namespace Dustvane::Script {

class FinishPanel : public engine::Behaviour<FinishPanel> {
  public:
    static constexpr float kLeaderboardDelay = 1.0f;  // seconds of real time from SetPanel to the board

    engine::Ref<engine::ui::Text> rankText;               // "#1" to "#4"
    engine::Ref<engine::ui::Text> cupIncrementValueText;  // "+15", "+10", "+5" or "+0"
    engine::Ref<engine::ui::Text> placeWordsText;         // the place in words: "You won!", "2nd place"...
    engine::Ref<Leaderboard::LeaderboardPanel> leaderboardPanel;
    // The profile the cups are added to; without one (or before it is loaded) nothing is granted.
    std::shared_ptr<UserManager> userManager;
    // The board the leaderboard view shows; handed to the view when it starts.
    std::shared_ptr<Leaderboard::LeaderboardManager> leaderboardManager;

    // `rank` is the player's place, 1 to 4; any other is logged and ignored. The profile is stored before
    // this returns; the leaderboard view starts 1 s of real time later, with this panel's stores.
    void SetPanel(int rank);
    // The result of a race restarted before it showed: the reward of `rank` is added to the profile and
    // stored, and the board takes the new cups; no text changes and the view does not start.
    void GrantWithoutShowing(int rank);

    // The string table's key of what the results say of a place: "You won!" for 1, else "2nd place", "3rd
    // place", "4th place" in English; "" for any other place.
    static const char* PlaceWordsKey(int rank);

    // The cups won at `rank` (1 to 4); 0 for any other place.
    int RewardFor(int rank) const;

  private:
    // Adds `cups` to the profile's cups (never beyond the largest int) and stores it; false without a
    // profile.
    bool AddCupsToProfile(int cups);

    // Cups won per place, indexed by place - 1.
    const std::array<int, 4> _rankRewards{15, 10, 5, 0};
};

}  // namespace Dustvane::Script

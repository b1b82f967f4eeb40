#pragma once
// ResultsSource: what the finish panel and the leaderboard view need from the game flow, which owns both the
// profile (the game manager's userManager) and the leaderboard store (its leaderboardManager). The game flow
// installs its implementation once it has them; without one, both screens log an error and do nothing.
//
// It stands in for `GameManager.Instance` so this folder needs nothing of game/: the game manager links this
// library, not the other way round.

#include <memory>
#include <optional>

namespace Dustvane::Script {

namespace Leaderboard {
class LeaderboardManager;
}

class ResultsSource {
  public:
    virtual ~ResultsSource() = default;

    // The profile's cups (UserModel.cups); none while there is no profile.
    virtual std::optional<int> ProfileCups() const = 0;
    // Adds `cups` to the profile's cups and stores the profile (UserManager.SaveUser). False without one.
    virtual bool AddCupsToProfile(int cups) = 0;
    // The game manager's leaderboard store; null until it has made one.
    virtual Leaderboard::LeaderboardManager* leaderboardManager() const = 0;

    // The installed source, or null.
    static ResultsSource* Get();
    // Installs `source`; null removes it.
    static void Install(std::shared_ptr<ResultsSource> source);
};

}  // namespace Dustvane::Script

/*
 * Turns a finishing place into cups, adds them to the profile and saves it at once. SetPanel also
 * fills the texts and starts the leaderboard view after a delay, while GrantWithoutShowing passes
 * the new total to the board itself. Both turn away a place outside the reward table before
 * changing anything. Call just one of them, once per result, since each call adds the cups again.
 */
#include "leaderboard/FinishPanel.h"

#include <string>

#include "engine/locale/Strings.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "util/Saturating.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kTag = "FinishPanel";
}

int FinishPanel::RewardFor(int rank) const {
    if (rank < 1 || rank > static_cast<int>(_rankRewards.size())) return 0;
    return _rankRewards[rank - 1];
}

const char* FinishPanel::PlaceWordsKey(int rank) {
    static constexpr const char* kWords[] = {"finish.place.1", "finish.place.2", "finish.place.3",
                                             "finish.place.4"};
    return rank >= 1 && rank <= 4 ? kWords[rank - 1] : "";
}

void FinishPanel::SetPanel(int rank) {
    if (rank < 1 || rank > static_cast<int>(_rankRewards.size())) {
        engine::Log::Error(kTag,
                           "SetPanel: place " + std::to_string(rank) + " is not 1 to 4; nothing is granted");
        return;
    }
    const int reward = _rankRewards[rank - 1];
    if (cupIncrementValueText)
        cupIncrementValueText->SetText(engine::Strings::Format("finish.cups", {std::to_string(reward)}));
    // Without a profile only the grant is lost: the texts and the delayed view still go ahead.
    if (!AddCupsToProfile(reward))
        engine::Log::Error(kTag, "SetPanel: there is no profile; the " + std::to_string(reward) +
                                     " cups of place " + std::to_string(rank) + " are not stored");
    if (rankText) rankText->SetText(engine::Strings::Format("finish.rank", {std::to_string(rank)}));
    if (placeWordsText) placeWordsText->SetTextKey(PlaceWordsKey(rank));

    // The profile is already stored, so the cups stay even if the game closes during the wait.
    engine::Routines::Delay(this, kLeaderboardDelay, [this] {
        if (!leaderboardPanel) return;
        // The stores are read when the delay ends, not when SetPanel ran, and are handed over
        // before Init starts the view.
        leaderboardPanel->userManager = userManager;
        leaderboardPanel->leaderboardManager = leaderboardManager;
        leaderboardPanel->Init();
    });
}

void FinishPanel::GrantWithoutShowing(int rank) {
    if (rank < 1 || rank > static_cast<int>(_rankRewards.size())) {
        engine::Log::Error(kTag, "GrantWithoutShowing: place " + std::to_string(rank) +
                                     " is not 1 to 4; nothing is granted");
        return;
    }
    const int reward = _rankRewards[rank - 1];
    if (!AddCupsToProfile(reward)) {
        engine::Log::Error(kTag, "GrantWithoutShowing: there is no profile; the " + std::to_string(reward) +
                                     " cups of place " + std::to_string(rank) + " are not stored");
        return;
    }
    // The grant succeeded, so userManager and its model are known to exist here. The board is
    // given the profile's total, not the reward: 20 cups and a first place make 35.
    if (leaderboardManager && leaderboardManager->selfUser)
        leaderboardManager->SetCurrentCup(userManager->GetUserModel()->cups);
}

bool FinishPanel::AddCupsToProfile(int cups) {
    UserModel* profile = userManager ? userManager->GetUserModel() : nullptr;
    if (!profile) return false;
    profile->cups = SaturatingAdd(profile->cups, cups);
    userManager->SaveUser();
    return true;
}

}  // namespace Dustvane::Script

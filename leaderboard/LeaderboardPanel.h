#pragma once
// LeaderboardPanel: the leaderboard view inside the finish panel. After each race it rebuilds one row per
// board entry, pushes the profile's new cups into the board and, when that moved the player, plays the jump:
// the player's row lifts out of the list and grows, flies to its new place while the list closes the gap it
// left and opens one at the new place, drops in, and the list scrolls to keep it centred.
//
// Positions are canvas positions (RectTransform pivots, canvas units); "up" is the canvas +y.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "leaderboard/LeaderboardItem.h"
#include "profile/UserManager.h"

namespace Dustvane::Script::Leaderboard {

class LeaderboardManager;

class LeaderboardPanel : public engine::Behaviour<LeaderboardPanel> {
  public:
    // The spacer's full height: the height one row takes in the list.
    static constexpr float kGapHeight = 152.0f;
    // The jump, in seconds from its start: lift and grow, fly, open the new gap and shrink, drop in.
    static constexpr float kLiftTime = 0.25f;
    static constexpr float kFlyTime = 0.5f;
    static constexpr float kOpenGapAfterFlyStart = 0.4f;
    static constexpr float kGapTime = 0.25f;
    static constexpr float kDropInAfterOpenGap = 0.25f;
    static constexpr float kScrollTime = 0.5f;
    static constexpr float kJumpDelay = 0.5f;  // from Init showing the view to the jump
    static constexpr float kLiftScale = 1.2f;

    // The board shown and the profile whose cups it takes; set by the finish panel before each Init.
    std::shared_ptr<LeaderboardManager> leaderboardManager;
    std::shared_ptr<UserManager> userManager;
    engine::Ref<engine::ui::RectTransform> contextPanel;  // the list; its vertical layout stacks the rows
    engine::Ref<::Leaderboard::LeaderboardItem> selfItemTemplate;
    engine::Ref<::Leaderboard::LeaderboardItem> otherItemTemplate;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> centerPoint;       // the height the player's row is centred at
    engine::Ref<engine::ui::RectTransform> jumpObjectParent;  // outside the list, drawn above it
    engine::Ref<engine::ui::RectTransform> emptyObject;       // the spacer that opens and closes gaps

    // Called by the finish panel 1 s after it stored the profile. Returns at once; the jump follows.
    // Called again while a jump runs, the running jump is stopped and the spacer taken out of the list
    // before the rows are rebuilt from the board as it now stands.
    void Init();
    // Makes the view visible and centres the player's row (one frame later).
    void Show();
    // The climbing animation; returns at once.
    void Jump();
    // For the designers' layout (a button, an event): invisible and letting the pointer through.
    void Hide();
    // Scrolls the list so that `target` sits at the height of centerPoint, over `duration` seconds of game
    // time (0: at once); pointer blocking turns on when it ends.
    engine::Routine LookTarget(engine::Ref<engine::ui::RectTransform> target, float duration);
    // Animates the spacer's height over `duration` seconds of game time, rebuilding the list's layout as it
    // goes.
    engine::Routine SetEmptySpaceHeight(float startValue, float finalValue, float duration);

    // The rows in the board order they were created in, and the player's row.
    const std::vector<engine::Ref<::Leaderboard::LeaderboardItem>>& items() const { return _items; }
    ::Leaderboard::LeaderboardItem* selfItem() const { return _selfItem.Get(); }

  private:
    engine::Routine DelayedJump();
    engine::Routine JumpPhases();
    // The first row from the top whose record has fewer cups than the player's; null when there is none.
    ::Leaderboard::LeaderboardItem* FindJumpTarget() const;
    void StopRunningJump();
    void RebuildList();

    std::vector<engine::Ref<::Leaderboard::LeaderboardItem>> _items;
    engine::Ref<::Leaderboard::LeaderboardItem> _selfItem;
};

}  // namespace Dustvane::Script::Leaderboard

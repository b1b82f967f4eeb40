#pragma once
// LeaderboardItem: one row of the leaderboard view. It shows the record it was given (the board's own record,
// so board changes show after the next UpdateView): the name, the cups, and the place as a rank icon for
// places 1 to 3 or as a number from place 4. Made-up players get a random character face.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "leaderboard/BoardUser.h"

namespace Leaderboard {

class LeaderboardItem : public engine::Behaviour<LeaderboardItem> {
  public:
    static constexpr const char* kRankIconPath = "Leaderboard/RankIcon/";     // followed by 1 to 3
    static constexpr const char* kCharacterPath = "Leaderboard/Characters/";  // followed by 1 to 5
    static constexpr int kCharacterCount = 5;
    // The face (1 to kCharacterCount) of the made-up player with this id, the same every time.
    static int FaceOf(const std::string& id);
    static constexpr int kIconPlaces = 3;

    engine::Ref<engine::Transform> rankIconPoint;      // parent of the rank icon (places 1 to 3)
    engine::Ref<engine::Transform> profileIconParent;  // parent of a made-up player's face
    engine::Ref<engine::ui::Text> rankText;            // the place, from place 4 down
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> cupText;

    // Activates the row, takes `data`, gives a made-up player a face drawn at random, then UpdateView.
    void Init(std::shared_ptr<Dustvane::Script::Leaderboard::BoardUser> data);
    // Shows the record's name, cups and place as they are now.
    void UpdateView();
    // Only the cups: the lifted row shows what it won while its place changes when it lands.
    void UpdateCups();

    const std::shared_ptr<Dustvane::Script::Leaderboard::BoardUser>& Data() const { return _data; }
    // The rank icon shown now, if any.
    engine::GameObject* rankIcon() const { return _rankIcon.Get(); }

  private:
    engine::Ref<engine::GameObject> _rankIcon;
    std::shared_ptr<Dustvane::Script::Leaderboard::BoardUser> _data;
};

}  // namespace Leaderboard

#pragma once
// LevelProgressBar: the race progress display, one marker per rider along a track and a label with the self
// player's place. It binds the markers to the riders as soon as a race's line-up stands (and again when the
// race begins) and refreshes the place at once, at every death or finish and once a second of game time; a
// new race's self player is shown its place and its line-up from its first frame.

#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "hud/ProgressPlayerInfo.h"
#include "util/Alarm.h"

namespace Dustvane::Script {

class LevelProgressBar : public engine::Behaviour<LevelProgressBar> {
  public:
    static constexpr float kRefreshSeconds = 1.0f;

    std::vector<engine::Ref<ProgressPlayerInfo>> playerInfos;  // one per rider, in line-up order
    engine::Ref<engine::ui::Text> selfRankInfoText;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The level manager's begin event: a race has started.
    void OnLevelBegin();

    // 1 plus the number of other riders strictly nearer to the finish: a tie counts in the self player's
    // favour.
    static int Place(float selfDistance, std::span<const float> otherDistances);
    // The string table's key of the place in short ("1st" to "4th" in English; places outside that range are
    // shown as the nearest of them).
    static const char* PlaceKey(int place);

  private:
    void ShowNewLineUp();
    void RefreshPlaceAtAResult();
    // Each marker to the rider at its place in the line-up; markers beyond it to none.
    void BindMarkers();
    void RefreshPlace();

    Alarm _alarm;
    engine::Ref<PlayerMovement> _shownFor;  // the self player the label was last worked out for
    int _beginListener = 0;
    int _settledSeen = 0;  // riders of this race already out or across the line, as last counted
};

}  // namespace Dustvane::Script

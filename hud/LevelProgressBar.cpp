#include "hud/LevelProgressBar.h"

#include <algorithm>
#include <array>

#include "engine/log/Log.h"
#include "game/LevelManager.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kTag = "LevelProgressBar";
constexpr int kMaxRiders = 8;
}  // namespace

void LevelProgressBar::Start() {
    if (LevelManager* levels = LevelManager::Instance)
        _beginListener = levels->OnBegin.Add([this] { OnLevelBegin(); });
    else
        engine::Log::Error(kTag, "no level manager in the boot scene: the progress display stays idle");
    _alarm = Alarm();
    if (selfRankInfoText) selfRankInfoText->SetText("");
}

void LevelProgressBar::OnDestroy() {
    if (LevelManager* levels = LevelManager::Instance; levels && _beginListener)
        levels->OnBegin.Remove(_beginListener);
}

void LevelProgressBar::OnLevelBegin() {
    LevelManager* levels = LevelManager::Instance;
    const auto& riders = levels->playerMovements;
    if (riders.size() > playerInfos.size())
        engine::Log::Error(kTag, "the layout has " + std::to_string(playerInfos.size()) + " markers for " +
                                     std::to_string(riders.size()) + " riders; the extra riders get none");
    BindMarkers();
    RefreshPlace();
    _alarm.Start(kRefreshSeconds);
}

void LevelProgressBar::Update() {
    ShowNewLineUp();
    RefreshPlaceAtAResult();
    if (!_alarm.Check()) return;
    RefreshPlace();
    _alarm.Start(kRefreshSeconds);
}

// A new self player (a new race, still counting down) is shown its place and its line-up at once, not the
// last race's; between a restart's clearing and the next line-up the markers wait at the start.
void LevelProgressBar::ShowNewLineUp() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels || levels->selfPlayer.Get() == _shownFor.Get()) return;
    BindMarkers();
    RefreshPlace();
}

// A death or a finish moves the self player's place at once, not at the next refresh.
void LevelProgressBar::RefreshPlaceAtAResult() {
    LevelManager* levels = LevelManager::Instance;
    if (!levels) return;
    int settled = 0;
    for (const auto& rider : levels->playerMovements)
        if (rider && (!rider->Alive() || rider->Finished())) ++settled;
    if (settled == _settledSeen) return;
    _settledSeen = settled;
    RefreshPlace();
}

void LevelProgressBar::BindMarkers() {
    LevelManager* levels = LevelManager::Instance;
    const auto& riders = levels->playerMovements;
    for (size_t i = 0; i < playerInfos.size(); ++i)
        if (ProgressPlayerInfo* marker = playerInfos[i].Get())
            marker->Init(i < riders.size() ? riders[i].Get() : nullptr);
    _settledSeen = 0;
}

// A rider who has been given its place keeps it. Until then, riders already across the line are ahead, those
// already out behind, and the rest are ranked by their distance to the finish.
void LevelProgressBar::RefreshPlace() {
    LevelManager* levels = LevelManager::Instance;
    PlayerMovement* self = levels ? levels->selfPlayer.Get() : nullptr;
    _shownFor = self;
    if (!self) return;  // between a restart's clearing and the next race
    int place = self->place;
    if (place == 0) {
        std::array<float, kMaxRiders> others{};
        size_t count = 0;
        int finishedAhead = 0;
        for (const auto& rider : levels->playerMovements) {
            if (!rider || rider.Get() == self) continue;
            if (rider->Finished())
                ++finishedAhead;
            else if (rider->Alive() && count < others.size())
                others[count++] = rider->CalculateFinishDistance();
        }
        place = finishedAhead +
                Place(self->CalculateFinishDistance(), std::span<const float>(others.data(), count));
    }
    if (selfRankInfoText) selfRankInfoText->SetTextKey(PlaceKey(place));
}

int LevelProgressBar::Place(float selfDistance, std::span<const float> otherDistances) {
    int place = 1 + static_cast<int>(otherDistances.size());
    for (float d : otherDistances)
        if (selfDistance <= d) --place;
    return place;
}

const char* LevelProgressBar::PlaceKey(int place) {
    static constexpr const char* kTexts[] = {"hud.place.1", "hud.place.2", "hud.place.3", "hud.place.4"};
    return kTexts[std::clamp(place, 1, 4) - 1];
}

}  // namespace Dustvane::Script

#include "leaderboard/LeaderboardItem.h"

#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"

namespace Leaderboard {

namespace {
constexpr const char* kTag = "Leaderboard";

// A copy of the template at `path` under `parent`; null (the template's absence already logged) when there
// is no template or no parent.
engine::GameObject* CreateIcon(const std::string& path, engine::Transform* parent, const char* field) {
    if (!parent) {
        engine::Log::Error(kTag,
                           std::string("LeaderboardItem.") + field + " is not set; no icon for " + path);
        return nullptr;
    }
    engine::GameObject* icon = engine::Resources::LoadTemplate(path);
    if (!icon) return nullptr;
    return engine::Instantiate(*icon, parent);
}
}  // namespace

void LeaderboardItem::Init(std::shared_ptr<Dustvane::Script::Leaderboard::BoardUser> data) {
    gameObject()->SetActive(true);
    _data = std::move(data);
    if (_data && !_data->IsSelf()) {
        // A made-up player keeps its face: the same on every row built for it, in every race. The draw a
        // face once came from is still taken, so that a seeded race plays on after its results as before.
        [[maybe_unused]] int drawn = engine::Random::Range(1, kCharacterCount + 1);
        CreateIcon(kCharacterPath + std::to_string(FaceOf(_data->id)), profileIconParent.Get(),
                   "profileIconParent");
    }
    UpdateView();
}

int LeaderboardItem::FaceOf(const std::string& id) {
    // FNV-1a: a spread of the ids over the faces that does not depend on the standard library's hash.
    uint32_t h = 2166136261u;
    for (unsigned char c : id)
        h = (h ^ c) * 16777619u;
    return 1 + static_cast<int>(h % kCharacterCount);
}

void LeaderboardItem::UpdateCups() {
    if (_data && cupText) cupText->SetText(std::to_string(_data->cup));
}

void LeaderboardItem::UpdateView() {
    if (!_data) return;
    if (nameText) nameText->SetText(_data->userName);
    if (cupText) cupText->SetText(std::to_string(_data->cup));
    if (_rankIcon) {
        // Hidden now, gone at the end of the frame: the old and the new icon are never drawn together.
        _rankIcon->SetActive(false);
        engine::Destroy(_rankIcon.Get());
    }
    _rankIcon = nullptr;
    if (_data->rank > kIconPlaces) {
        if (rankText) rankText->SetText(std::to_string(_data->rank));
        return;
    }
    // Places 1 to 3 show an icon over the number, which is left as it was.
    _rankIcon = CreateIcon(kRankIconPath + std::to_string(_data->rank), rankIconPoint.Get(), "rankIconPoint");
}

}  // namespace Leaderboard

/*
 * Polls the level manager's countdown and redraws only when it differs from the last number shown,
 * so the pop plays once per number; with no manager it reads -1, which hides the text.
 */
#include "hud/RaceCountdown.h"

#include "engine/locale/Strings.h"
#include "engine/tween/Tweens.h"
#include "game/LevelManager.h"

namespace Dustvane::Script {

namespace {
constexpr const char* kGoKey = "countdown.go";
}

std::string RaceCountdown::CountdownText(int shown) {
    if (shown == 0) return engine::Strings::Get(kGoKey);
    return shown >= 1 && shown <= 3 ? std::to_string(shown) : "";
}

void RaceCountdown::Start() {
    if (text) text->gameObject()->SetActive(false);
}

void RaceCountdown::Update() {
    LevelManager* levels = LevelManager::Instance;
    int now = levels ? levels->countdown : -1;
    if (now != shown_) Show(now);
}

void RaceCountdown::Show(int shown) {
    shown_ = shown;
    if (!text) return;
    engine::GameObject* go = text->gameObject();
    go->SetActive(shown >= 0);
    if (shown < 0) return;
    if (shown == 0)
        text->SetTextKey(kGoKey);
    else
        text->SetText(CountdownText(shown));
    engine::Transform* t = go->transform();
    // A pop still running from the previous number would go on changing the scale, so it is
    // stopped before the new one starts.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(kPopScale));
    engine::Tweens::Scale(t, 1.0f, kPopDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace Dustvane::Script

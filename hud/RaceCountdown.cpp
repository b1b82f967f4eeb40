/*
 * Polls the level manager's countdown every frame and redraws only when it differs from the number
 * last shown.
 */
#include "hud/RaceCountdown.h"

#include "engine/tween/Tweens.h"
#include "game/LevelManager.h"

namespace Dustvane::Script {

const char* RaceCountdown::CountdownText(int shown) {
    static constexpr const char* kTexts[] = {"GO!", "1", "2", "3"};
    return shown >= 0 && shown <= 3 ? kTexts[shown] : "";
}

void RaceCountdown::Start() {
    // shown_ starts at -1, so Update does not call Show while the countdown is -1; the label has
    // to be hidden here.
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
    text->SetText(CountdownText(shown));
    engine::Transform* t = go->transform();
    // The previous number's pop may still be running and would pull at the same scale.
    engine::Tweens::Kill(t);
    t->SetLocalScale(glm::vec3(kPopScale));
    engine::Tweens::Scale(t, 1.0f, kPopDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace Dustvane::Script

#include "hud/FirstRaceTips.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;

bool FirstRaceTips::FirstRace() const {
    return GameManager::Instance && GameManager::Instance->matchCount == 1 && LevelManager::Instance &&
           LevelManager::Instance->isGameStart;
}

void FirstRaceTips::Queue(const char* tip) {
    queue_.push_back(tip);
}

void FirstRaceTips::Update() {
    if (!FirstRace()) {
        raceSeen_ = false;
        queue_.clear();
        current_.clear();
        if (group) group->SetAlpha(0);
        return;
    }
    if (!raceSeen_) {
        raceSeen_ = true;
        Queue(kGoal);
        Queue(kObstacles);
    }
    Dustvane::Script::PlayerMovement* self = LevelManager::Instance->selfPlayer.Get();
    engine::GameObject* warning = self ? self->indicatorWarning.Get() : nullptr;
    if (!wildTold_ && warning && warning->activeInHierarchy() && self->Alive()) {
        wildTold_ = true;
        // It matters now: it goes before whatever waits, and the tip on screen makes way.
        queue_.insert(queue_.begin(), kWild);
        // Jumps to the start of the fade-out, 3.2 s by default (3.5 - 0.3). The max keeps a tip
        // that is already fading from being set back.
        if (!current_.empty()) shownFor_ = std::max(shownFor_, showTime - fadeTime);
    }
    Show(engine::Time::deltaTime());
}

void FirstRaceTips::Show(float dt) {
    if (current_.empty() || shownFor_ >= showTime) {
        current_.clear();
        if (queue_.empty()) {
            if (group) group->SetAlpha(0);
            return;
        }
        current_ = queue_.front();
        queue_.erase(queue_.begin());
        shownFor_ = 0;
        if (tipText) tipText->SetTextKey(current_);
    }
    shownFor_ += dt;
    float fade = std::max(fadeTime, 0.01f);
    float alpha = std::min(engine::math::Clamp01(shownFor_ / fade),
                           engine::math::Clamp01((showTime - shownFor_) / fade));
    if (group) group->SetAlpha(alpha);
}

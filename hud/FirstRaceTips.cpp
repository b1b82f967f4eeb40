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
    _queue.push_back(tip);
}

void FirstRaceTips::Update() {
    if (!FirstRace()) {
        _raceSeen = false;
        _queue.clear();
        _current.clear();
        if (group) group->SetAlpha(0);
        return;
    }
    if (!_raceSeen) {
        _raceSeen = true;
        Queue(kGoal);
        Queue(kObstacles);
    }
    Dustvane::Script::PlayerMovement* self = LevelManager::Instance->selfPlayer.Get();
    engine::GameObject* warning = self ? self->indicatorWarning.Get() : nullptr;
    if (!_wildTold && warning && warning->activeInHierarchy() && self->Alive()) {
        _wildTold = true;
        // It matters now: it goes before whatever waits, and the tip on screen makes way.
        _queue.insert(_queue.begin(), kWild);
        if (!_current.empty()) _shownFor = std::max(_shownFor, showTime - fadeTime);
    }
    Show(engine::Time::deltaTime());
}

void FirstRaceTips::Show(float dt) {
    if (_current.empty() || _shownFor >= showTime) {
        _current.clear();
        if (_queue.empty()) {
            if (group) group->SetAlpha(0);
            return;
        }
        _current = _queue.front();
        _queue.erase(_queue.begin());
        _shownFor = 0;
        if (tipText) tipText->SetText(_current);
    }
    _shownFor += dt;
    float fade = std::max(fadeTime, 0.01f);
    float alpha = std::min(engine::math::Clamp01(_shownFor / fade),
                           engine::math::Clamp01((showTime - _shownFor) / fade));
    if (group) group->SetAlpha(alpha);
}

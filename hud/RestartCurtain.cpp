#include "hud/RestartCurtain.h"

#include <cmath>
#include <numbers>

#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"

using Dustvane::Script::GameManager;
using Dustvane::Script::LevelManager;

void RestartCurtain::Start() {
    if (card) card->SetActive(false);
}

void RestartCurtain::Update() {
    GameManager* game = GameManager::Instance;
    bool restarting = game && game->restartPending();
    if (restarting && !down_) Close();
    if (restarting) WaitForTheLevel();
    // The old level is gone and the new one is being built: open as soon as its riders stand.
    if (!restarting && down_ && LevelManager::Instance && LevelManager::Instance->selfPlayer) Open();
}

void RestartCurtain::Close() {
    down_ = true;
    dark_ = false;
    waited_ = 0;
    if (fade) fade->FadeTo(kDimAlpha, kDimSeconds);
    if (card) card->SetActive(true);
}

// Dimmed with the card beating, until the moment before the clearing, which comes dark.
void RestartCurtain::WaitForTheLevel() {
    waited_ += engine::Time::unscaledDeltaTime();
    Pulse();
    if (dark_ || waited_ < GameManager::kRestartDelay - kDarkSeconds) return;
    dark_ = true;
    if (fade) fade->FadeTo(1.0f, kDarkSeconds);
}

void RestartCurtain::Open() {
    down_ = false;
    dark_ = false;
    if (fade) fade->FadeTo(0.0f, kOpenSeconds);
    if (card) card->SetActive(false);
}

void RestartCurtain::Pulse() {
    if (!card) return;
    float beat = std::sin(2.0f * std::numbers::pi_v<float> * waited_ / kPulsePeriod);
    card->transform()->SetLocalScale(glm::vec3(1.0f + kPulseScale * beat));
}

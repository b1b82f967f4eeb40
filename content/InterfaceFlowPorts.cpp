#include "content/InterfaceFlowPorts.h"

#include "engine/log/Log.h"
#include "game/GameManager.h"
#include "leaderboard/FinishPanel.h"
#include "sound/SoundManager.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

namespace content {

namespace {
constexpr const char* kTag = "GameFlow";
}  // namespace

void InterfaceFlowPorts::PlayMusic(const std::string& key) {
    Sound::SoundManager::PlayMusic(key);
}

void InterfaceFlowPorts::PlaySoundEffect(const std::string& key) {
    Sound::SoundManager::PlaySoundEffect(key);
}

void InterfaceFlowPorts::SetVolumeLevel(const std::string& key, float volume, float duration) {
    Sound::SoundManager::SetVolumeLevel(key, volume, duration);
}

// "Finish" opens over the race panel, which stays on screen beneath it; every other panel goes through the
// registry, which closes the active panel first.
void InterfaceFlowPorts::OpenPanel(const std::string& id) {
    if (id == "Finish") {
        if (UGPanelChild* finish = UGPanel::Get(id)) finish->Open(0);
        return;
    }
    UGPanel::Open(id);
}

void InterfaceFlowPorts::OpenPopup(const std::string& id) {
    if (UGPopupChild* popup = UGPopup::Get(id))
        popup->Open(0);
    else
        engine::Log::Error(kTag, "no popup \"" + id + "\" in the interface");
}

namespace {
// The "Finish" panel's FinishPanel, handed the game manager's profile and board as they stand now; none
// (logged) without one.
Dustvane::Script::FinishPanel* FinishPanelFor(int place) {
    UGPanelChild* panel = UGPanel::Get("Finish");
    auto* finish = panel ? panel->GetComponent<Dustvane::Script::FinishPanel>() : nullptr;
    if (!finish) {
        engine::Log::Error(kTag, "the interface has no \"Finish\" panel with a FinishPanel; place " +
                                     std::to_string(place) + " is not shown and no cups are granted");
        return nullptr;
    }
    using Dustvane::Script::GameManager;
    finish->userManager = GameManager::Instance ? GameManager::Instance->userManager : nullptr;
    finish->leaderboardManager = GameManager::Instance ? GameManager::Instance->leaderboardManager : nullptr;
    return finish;
}
}  // namespace

void InterfaceFlowPorts::ShowFinish(int place) {
    if (auto* finish = FinishPanelFor(place)) finish->SetPanel(place);
}

void InterfaceFlowPorts::KeepResult(int place) {
    if (auto* finish = FinishPanelFor(place)) finish->GrantWithoutShowing(place);
}

}  // namespace content

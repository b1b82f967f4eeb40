#pragma once
// InterfaceFlowPorts: the game flow's calls as the boot scene answers them: sounds go to the sound service,
// panels and popups to their registries, the self player's place to the FinishPanel on the "Finish" panel.

#include <string>

#include "game/GameFlowPorts.h"

namespace content {

class InterfaceFlowPorts : public engine::Behaviour<InterfaceFlowPorts, GameFlowPorts> {
  public:
    void PlayMusic(const std::string& key) override;
    void PlaySoundEffect(const std::string& key) override;
    void SetVolumeLevel(const std::string& key, float volume, float duration) override;
    void OpenPanel(const std::string& id) override;
    void OpenPopup(const std::string& id) override;
    // Hands the game manager's profile and leaderboard stores to the FinishPanel, then the place. Without a
    // "Finish" panel holding a FinishPanel, logs an error and grants nothing.
    void ShowFinish(int place) override;
    // The same stores to the FinishPanel, which grants the reward of the place without showing it.
    void KeepResult(int place) override;
};

}  // namespace content

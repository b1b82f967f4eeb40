#pragma once
// GameFlowPorts: what the game flow asks of the parts built on top of it: the sound service, the panel and
// popup registries and the finish panel. It is a component on the game manager's object, reached through
// GameManager::Ports(). The boot scene puts content/'s InterfaceFlowPorts there, which goes to the sound
// service and the interface; this base only logs each call at information level (a game flow without an
// interface). Tests put a recorder there.

#include <string>

#include "engine/core/World.h"

class GameFlowPorts : public engine::Behaviour<GameFlowPorts> {
  public:
    // Sound service.
    virtual void PlayMusic(const std::string& key);
    virtual void PlaySoundEffect(const std::string& key);
    virtual void SetVolumeLevel(const std::string& key, float volume, float duration);
    // Panel registry: opens the panel with this id ("Finish" over the current one, any other in its place).
    virtual void OpenPanel(const std::string& id);
    // Popup registry: fetches the popup with this id and opens it.
    virtual void OpenPopup(const std::string& id);
    // Finish panel: hands the self player's place to the FinishPanel on the "Finish" panel, which shows it
    // and grants its reward.
    virtual void ShowFinish(int place);
    // The self player's place in a race restarted before its results showed: its reward is granted and
    // stored all the same, and nothing is shown.
    virtual void KeepResult(int place);
};

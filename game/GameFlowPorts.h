#pragma once
// GameFlowPorts: what the game flow asks of the parts built on top of it: the sound service, the panel and
// popup registries and the finish panel. By default sound goes to the sound service, panels and popups to
// their registries and the self player's place to the FinishPanel on the "Finish" panel. Tests install a
// recorder with Install().

#include <memory>
#include <string>

class GameFlowPorts {
  public:
    virtual ~GameFlowPorts() = default;

    // Sound service.
    virtual void PlayMusic(const std::string& key);
    virtual void PlaySoundEffect(const std::string& key);
    virtual void SetVolumeLevel(const std::string& key, float volume, float duration);
    // Panel registry: opens the panel with this id above the current one.
    virtual void OpenPanel(const std::string& id);
    // Popup registry: fetches the popup with this id and opens it.
    virtual void OpenPopup(const std::string& id);
    // Finish panel: hands the self player's place to the FinishPanel on the "Finish" panel, which shows it
    // and grants its reward. Without that panel, logs an error and grants nothing.
    virtual void ShowFinish(int place);
    // The installed implementation (the logging one when none is installed).
    static GameFlowPorts& Get();
    // Installs `ports`; null goes back to the logging one.
    static void Install(std::shared_ptr<GameFlowPorts> ports);
};

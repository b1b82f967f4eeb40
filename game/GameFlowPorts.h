#pragma once
// GameFlowPorts: what the game flow asks of the parts built on top of it: the sound service, the panel and
// popup registries and the finish panel. Sound goes to the sound service; the interface parts install their
// own implementation with Install(), and until then each of their calls is logged at information level and
// does nothing. Tests install a recorder.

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
    // Finish panel: shows the self player's place (and grants its reward).
    virtual void ShowFinish(int place);
    // The installed implementation (the logging one when none is installed).
    static GameFlowPorts& Get();
    // Installs `ports`; null goes back to the logging one.
    static void Install(std::shared_ptr<GameFlowPorts> ports);
};

#include "hud/GamePanel.h"

#include "game/GameFlowPorts.h"

void GamePanel::OpenPlayMusic() {
    GameFlowPorts::Get().SetVolumeLevel("Openning", 0, kMenuMusicFadeSpeed);
    GameFlowPorts::Get().PlayMusic("InGame");
}

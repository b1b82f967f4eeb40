#include "hud/GamePanel.h"

#include "game/GameFlowPorts.h"

void GamePanel::OpenPlayMusic() {
    GameFlowPorts::Get().PlayMusic("Openning");
    GameFlowPorts::Get().PlayMusic("InGame");
}

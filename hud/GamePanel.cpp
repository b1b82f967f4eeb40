#include "hud/GamePanel.h"

#include "sound/SoundManager.h"

void GamePanel::OpenPlayMusic() {
    Sound::SoundManager::PlayMusic("Openning");
    Sound::SoundManager::PlayMusic("InGame");
}

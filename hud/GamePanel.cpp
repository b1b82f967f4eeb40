/*
 * Sets the old track's volume target to zero, then requests the new one.
 */
#include "hud/GamePanel.h"

#include "sound/SoundManager.h"

void GamePanel::OpenPlayMusic() {
    Sound::SoundManager::SetVolumeLevel("Openning", 0, kMenuMusicFadeSpeed);
    Sound::SoundManager::PlayMusic("InGame");
}

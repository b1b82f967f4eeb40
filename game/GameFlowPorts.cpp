#include "game/GameFlowPorts.h"

#include "engine/log/Log.h"
#include "sound/SoundManager.h"

namespace {
constexpr const char* kTag = "GameFlow";

std::shared_ptr<GameFlowPorts>& Installed() {
    static std::shared_ptr<GameFlowPorts> ports = std::make_shared<GameFlowPorts>();
    return ports;
}
}  // namespace

void GameFlowPorts::PlayMusic(const std::string& key) {
    Sound::SoundManager::PlayMusic(key);
}

void GameFlowPorts::PlaySoundEffect(const std::string& key) {
    Sound::SoundManager::PlaySoundEffect(key);
}

void GameFlowPorts::SetVolumeLevel(const std::string& key, float volume, float duration) {
    Sound::SoundManager::SetVolumeLevel(key, volume, duration);
}

void GameFlowPorts::OpenPanel(const std::string& id) {
    engine::Log::Info(kTag, "open panel \"" + id + "\"");
}

void GameFlowPorts::OpenPopup(const std::string& id) {
    engine::Log::Info(kTag, "open popup \"" + id + "\"");
}

void GameFlowPorts::ShowFinish(int place) {
    engine::Log::Info(kTag, "finish panel, place " + std::to_string(place));
}

GameFlowPorts& GameFlowPorts::Get() {
    return *Installed();
}

void GameFlowPorts::Install(std::shared_ptr<GameFlowPorts> ports) {
    Installed() = ports ? std::move(ports) : std::make_shared<GameFlowPorts>();
}

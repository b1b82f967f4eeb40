#include "game/GameFlowPorts.h"

#include "engine/log/Log.h"

namespace {
constexpr const char* kTag = "GameFlow";

std::shared_ptr<GameFlowPorts>& Installed() {
    static std::shared_ptr<GameFlowPorts> ports = std::make_shared<GameFlowPorts>();
    return ports;
}
}  // namespace

void GameFlowPorts::PlayMusic(const std::string& key) {
    engine::Log::Info(kTag, "music \"" + key + "\"");
}

void GameFlowPorts::PlaySoundEffect(const std::string& key) {
    engine::Log::Info(kTag, "sound effect \"" + key + "\"");
}

void GameFlowPorts::SetVolumeLevel(const std::string& key, float volume, float duration) {
    engine::Log::Info(kTag, "fade \"" + key + "\" to " + std::to_string(volume) + " over " +
                                std::to_string(duration) + " s");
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

void GameFlowPorts::CreateLeaderboard(const std::string& playerName) {
    engine::Log::Info(kTag, "leaderboard for \"" + playerName + "\"");
}

GameFlowPorts& GameFlowPorts::Get() {
    return *Installed();
}

void GameFlowPorts::Install(std::shared_ptr<GameFlowPorts> ports) {
    Installed() = ports ? std::move(ports) : std::make_shared<GameFlowPorts>();
}

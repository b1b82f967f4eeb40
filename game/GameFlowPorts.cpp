/*
 * Turns each request of the game flow into one information line in the log, a word for the request
 * followed by its argument, and does nothing else with it.
 */
#include "game/GameFlowPorts.h"

#include "engine/log/Log.h"

namespace {
constexpr const char* kTag = "GameFlow";

void Note(const std::string& call) {
    engine::Log::Info(kTag, call + " (no interface)");
}
}  // namespace

void GameFlowPorts::PlayMusic(const std::string& key) {
    Note("music " + key);
}

void GameFlowPorts::PlaySoundEffect(const std::string& key) {
    Note("sound " + key);
}

// The third argument stays unnamed because the logged line carries only the key and the volume.
void GameFlowPorts::SetVolumeLevel(const std::string& key, float volume, float) {
    Note("volume " + key + " " + std::to_string(volume));
}

void GameFlowPorts::OpenPanel(const std::string& id) {
    Note("panel " + id);
}

void GameFlowPorts::OpenPopup(const std::string& id) {
    Note("popup " + id);
}

void GameFlowPorts::ShowFinish(int place) {
    Note("finish " + std::to_string(place));
}

void GameFlowPorts::KeepResult(int place) {
    Note("kept result " + std::to_string(place));
}

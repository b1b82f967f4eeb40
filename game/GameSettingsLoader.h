#pragma once
// Reads the tuning record from its data file. Every problem is logged with the file and the field; a field
// that cannot be read keeps the new-record value, so a damaged file still gives a game that runs.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameSettings.h"

class GameSettingsLoader {
  public:
    // The fields of `data` into `settings`; `file` names the source in messages. Templates are looked up in
    // the resource store by the paths the file gives. Returns the number of problems logged.
    static int Read(const nlohmann::json& data, const std::string& file, GameSettings& settings);
    // Loads the JSON resource `path` ("settings" is assets/settings.json). A missing or unreadable file is
    // logged and gives a record with the new-record values.
    static std::shared_ptr<GameSettings> Load(const std::string& path = "settings");
};

#pragma once
// The game state as one JSON object, written on exit with --state (tools and tests read it).

#include <string>

#include <nlohmann/json.hpp>

namespace app {

nlohmann::ordered_json CollectState();
// Writes the state to `target` ("-" is stdout); false with an error logged when the file cannot be written.
bool WriteState(const std::string& target);

}  // namespace app

#pragma once
// The game state as one JSON object, written on exit with --state (tools and tests read it).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

nlohmann::ordered_json CollectState();
// Writes the state to `target` ("-" is stdout); false with an error logged when the file cannot be written.
bool WriteState(const std::string& target);
// Answers a question about the running game: "state" gives CollectState's JSON; "element PATH" the centre
// of that interface element in drawable pixels (x right, y down from the top) as {"x", "y"}, or null.
std::string Inspect(std::string_view request);

}  // namespace app

#pragma once
// JsonReader: reads JSON text into an ordered_json in time linear in its size, and says which objects
// repeat a member. nlohmann's own parser looks up every member of an ordered object among those before it
// (100k keys took 20 s) and silently keeps the last of two members with one name; this one appends members
// as they come, keeps the first of a repeated name, drops the later ones and names each of them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonRead {
    nlohmann::ordered_json value;  // discarded when !ok
    bool ok = false;
    std::string error;                    // why it is not JSON ("syntax error at byte 12: ...")
    std::vector<std::string> duplicates;  // where a member name came again: "users[3].cup", "user"
};

class JsonReader {
  public:
    // Nesting deeper than maxDepth is refused as an error (it would only ever be damage or an attack).
    static JsonRead Read(std::string_view text, int maxDepth = 64);
    // The duplicates in words for a log line: "\"user\" (twice)", "\"a\", \"b\" and 3 more".
    static std::string Describe(const std::vector<std::string>& duplicates);
};

}  // namespace engine

#include "content/LevelData.h"

#include "engine/log/Log.h"
#include "game/JsonFieldReader.h"

namespace content {
namespace {

constexpr const char* kTag = "Levels";
constexpr size_t kLineUp = 4;

void ReadObstacle(const nlohmann::json& j, const std::string& where, ObstacleData& o) {
    JsonFieldReader r(j, where, kTag);
    r.Read("kind", o.kind);
    r.Read("position", o.position);
    r.Read("size", o.size);
    r.Read("color", o.color);
    r.Finish();
}

// A row pattern: at every `every` units from `from` to `to`, obstacles at the x positions of `x`, and of
// `alternateX` on every other row, so rows stagger and the rider has to steer.
void ReadRow(const nlohmann::json& j, const std::string& where, std::vector<ObstacleData>& out) {
    JsonFieldReader r(j, where, kTag);
    ObstacleData look;
    float from = 0, to = 0, every = 0;
    std::vector<float> xs, alternate;
    r.Read("kind", look.kind);
    r.Read("size", look.size);
    r.Read("color", look.color);
    r.Read("from", from);
    r.Read("to", to);
    r.Read("every", every);
    auto readList = [&](const char* name, std::vector<float>& list) {
        const nlohmann::json* a = r.Array(name);
        if (!a) return;
        for (const auto& v : *a) {
            if (!v.is_number()) {
                r.Problem(name, "should hold numbers only");
                list.clear();
                return;
            }
            list.push_back(v.get<float>());
        }
    };
    readList("x", xs);
    r.Optional("alternateX");
    if (r.Has("alternateX")) readList("alternateX", alternate);
    r.Finish();
    if (every <= 0) {
        r.Problem("every", "should be above 0; the row is left out");
        return;
    }
    if (alternate.empty()) alternate = xs;
    int row = 0;
    for (float z = from; z <= to + 1e-3f; z += every, ++row)
        for (float x : (row % 2 == 0 ? xs : alternate)) {
            ObstacleData o = look;
            o.position = {x, look.size.y * 0.5f, z};
            out.push_back(o);
        }
}

}  // namespace

std::optional<LevelData> ReadLevelData(const nlohmann::json& data, const std::string& file) {
    if (!data.is_object()) {
        engine::Log::Error(kTag, file + ": should be a JSON object; the level is left out");
        return std::nullopt;
    }
    LevelData level;
    JsonFieldReader r(data, file, kTag);
    r.Read("name", level.name);
    r.Read("length", level.length);
    r.Read("width", level.width);
    r.Read("tileLength", level.tileLength);
    r.Read("groundColor", level.groundColor);
    r.Read("boundColor", level.boundColor);
    if (const nlohmann::json* spawns = r.Array("spawnPoints"))
        for (size_t i = 0; i < spawns->size(); ++i) {
            glm::vec3 p;
            if (ReadVec3((*spawns)[i], p))
                level.spawnPoints.push_back(p);
            else
                r.Problem("spawnPoints", "entry " + std::to_string(i) + " should be three numbers [x, y, z]");
        }
    r.Read("finishZ", level.finishZ);
    if (const nlohmann::json* field = r.Object("animalField")) {
        JsonFieldReader f(*field, file + ": animalField", kTag);
        f.Read("min", level.fieldMin);
        f.Read("max", level.fieldMax);
        f.Read("count", level.animalCount);
        f.Finish();
    }
    if (const nlohmann::json* rows = r.Array("obstacleRows"))
        for (size_t i = 0; i < rows->size(); ++i)
            ReadRow((*rows)[i], file + ": obstacleRows[" + std::to_string(i) + "]", level.obstacles);
    if (const nlohmann::json* list = r.Array("obstacles"))
        for (size_t i = 0; i < list->size(); ++i) {
            ObstacleData o;
            ReadObstacle((*list)[i], file + ": obstacles[" + std::to_string(i) + "]", o);
            level.obstacles.push_back(o);
        }
    r.Finish();

    if (level.spawnPoints.size() < kLineUp) {
        engine::Log::Error(kTag,
                           file +
                               ": field \"spawnPoints\" needs four points for the line-up; the level is "
                               "left out");
        return std::nullopt;
    }
    if (level.length <= 0 || level.width <= 0 || level.tileLength <= 0) {
        engine::Log::Error(kTag, file +
                                     ": \"length\", \"width\" and \"tileLength\" must be above 0; the level "
                                     "is left out");
        return std::nullopt;
    }
    if (level.finishZ <= level.spawnPoints[0].z || level.finishZ > level.length) {
        engine::Log::Error(kTag, file +
                                     ": field \"finishZ\" must lie ahead of the spawn points and on the "
                                     "ground; the level is left out");
        return std::nullopt;
    }
    return level;
}

}  // namespace content

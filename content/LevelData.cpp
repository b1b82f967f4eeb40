/*
 * Turns a track's JSON into a LevelData, or refuses it with a logged reason. ReadLevelData reads
 * the fields through a JsonFieldReader, most of them against the ranges below, and a bad field or
 * entry does not stop the reading. ReadRow lays rows out into the same obstacle list that single
 * obstacles join afterwards, so both share one limit. Once everything is read, checks on the level
 * as a whole decide whether it is returned.
 */
#include "content/LevelData.h"

#include <cmath>

#include "engine/log/Log.h"
#include "game/JsonFieldReader.h"

namespace content {
namespace {

constexpr const char* kTag = "Levels";
constexpr size_t kLineUp = 4;

// What a track's numbers may be. The physics world holds at most 65,536 bodies, and every tile and obstacle
// is one: the limits on tiles and obstacles keep a level (with its animals and riders) well inside that and
// its building short.
constexpr FieldRange kCoordinate{-10000, 10000, "units"};
constexpr FieldRange kLength{10, 10000, "units"};
constexpr FieldRange kWidth{2, 200, "units"};
// This range does not bound the number of tiles: a length of 10000 in tiles of 1 passes both
// ranges but needs 10000 tiles. ReadLevelData therefore checks the quotient as well.
constexpr FieldRange kTileLength{1, 1000, "units"};
constexpr FieldRange kColor{0, 1};
constexpr FieldRange kObstacleSize{0.05, 100, "units"};
// Even the smallest step allows 40001 rows between -10000 and 10000, so ReadRow still needs its
// own check on the number of obstacles.
constexpr FieldRange kRowStep{0.5, 10000, "units"};
constexpr FieldRange kAnimalCount{0, LevelData::kMaxAnimals, "animals"};

// Reads over the defaults already in `o`. The caller adds the obstacle whatever happens here, so a
// bad field costs that field and not the obstacle.
void ReadObstacle(const nlohmann::json& j, const std::string& where, const JsonFieldReader& level,
                  ObstacleData& o) {
    JsonFieldReader r(j, where, level);
    r.Read("kind", o.kind);
    r.Read("position", o.position, kCoordinate);
    r.Read("size", o.size, kObstacleSize);
    r.Read("color", o.color, kColor);
    r.Finish();
}

// A row pattern: at every `every` units from `from` to `to`, obstacles at the x positions of `x`, and of
// `alternateX` on every other row, so rows stagger and the rider has to steer.
void ReadRow(const nlohmann::json& j, const std::string& where, const JsonFieldReader& level,
             std::vector<ObstacleData>& out) {
    JsonFieldReader r(j, where, level);
    // The pattern that every obstacle of the row is copied from; its position is filled in for
    // each copy.
    ObstacleData look;
    float from = 0, to = 0, every = 0;
    std::vector<float> xs, alternate;
    r.Read("kind", look.kind);
    r.Read("size", look.size, kObstacleSize);
    r.Read("color", look.color, kColor);
    r.Read("from", from, kCoordinate);
    r.Read("to", to, kCoordinate);
    r.Read("every", every, kRowStep);
    // One bad entry empties the whole list, so a row is never laid out from half of its positions.
    auto readList = [&](const char* name, std::vector<float>& list) {
        const nlohmann::json* a = r.Array(name);
        if (!a) return;
        for (const auto& v : *a) {
            if (!InRange(v, kCoordinate)) {
                r.Problem(name, "should hold numbers only, each " + RangeText(kCoordinate));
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
    // `every` starts at 0, so a missing or refused value ends up here, before it can be a divisor.
    if (every <= 0) {
        r.Problem("every", "should be above 0; the row is left out");
        return;
    }
    // Without a usable alternate list, odd rows repeat the x positions of even ones.
    if (alternate.empty()) alternate = xs;
    // Counted as a whole number of rows: a float z stepped by a small `every` far from 0 would stop moving.
    const long long rows = to < from ? 0 : static_cast<long long>(std::floor((to - from + 1e-3) / every)) + 1;
    // From 20 to 100 at every 25 gives floor(80.001 / 25) + 1 = 4 rows, at 20, 45, 70 and 95. The
    // added 0.001 keeps a last row that falls right on `to` from being lost to rounding.
    for (long long row = 0; row < rows; ++row)
        for (float x : (row % 2 == 0 ? xs : alternate)) {
            // Tested before each obstacle, so the list can reach the limit exactly. Returning
            // leaves both loops, and the obstacles already added stay.
            if (out.size() >= LevelData::kMaxObstacles) {
                r.Problem("to", "makes the level hold more than " + std::to_string(LevelData::kMaxObstacles) +
                                    " obstacles; the rest of the row is left out");
                return;
            }
            // Worked out from the row number in double, so rounding errors do not add up from row
            // to row.
            const float z = static_cast<float>(from + row * static_cast<double>(every));
            ObstacleData o = look;
            // The position is a centre, so half the height puts the base at y = 0: an obstacle 2
            // high is centred at 1.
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
    r.Read("length", level.length, kLength);
    r.Read("width", level.width, kWidth);
    r.Read("tileLength", level.tileLength, kTileLength);
    r.Read("groundColor", level.groundColor, kColor);
    r.Read("boundColor", level.boundColor, kColor);
    if (const nlohmann::json* spawns = r.Array("spawnPoints"))
        for (size_t i = 0; i < spawns->size(); ++i) {
            glm::vec3 p;
            // `ok` guards the indexing below, so components are read only from an entry that
            // ReadVec3 accepted. A refused entry is skipped and the later points move up, which
            // can change which one is spawnPoints[0].
            bool ok = ReadVec3((*spawns)[i], p);
            for (size_t k = 0; ok && k < 3; ++k)
                ok = InRange((*spawns)[i][k], kCoordinate);
            if (ok)
                level.spawnPoints.push_back(p);
            else
                r.Problem("spawnPoints", "entry " + std::to_string(i) +
                                             " should be three numbers [x, y, z], each " +
                                             RangeText(kCoordinate));
        }
    r.Read("finishZ", level.finishZ, kCoordinate);
    if (const nlohmann::json* field = r.Object("animalField")) {
        JsonFieldReader f(*field, file + ": animalField", r);
        f.Read("min", level.fieldMin, kCoordinate);
        f.Read("max", level.fieldMax, kCoordinate);
        f.Read("count", level.animalCount, kAnimalCount);
        f.Finish();
    }
    if (const nlohmann::json* rows = r.Array("obstacleRows"))
        for (size_t i = 0; i < rows->size(); ++i)
            ReadRow((*rows)[i], file + ": obstacleRows[" + std::to_string(i) + "]", r, level.obstacles);
    if (const nlohmann::json* list = r.Array("obstacles"))
        for (size_t i = 0; i < list->size(); ++i) {
            // Rows were laid out first and take their room first. If they made 4990 obstacles,
            // entries 0 to 9 still fit and entry 10 ends the loop.
            if (level.obstacles.size() >= LevelData::kMaxObstacles) {
                r.Problem("obstacles", "takes the level beyond " + std::to_string(LevelData::kMaxObstacles) +
                                           " obstacles; the ones from entry " + std::to_string(i) +
                                           " on are left out");
                break;
            }
            ObstacleData o;
            ReadObstacle((*list)[i], file + ": obstacles[" + std::to_string(i) + "]", r, o);
            level.obstacles.push_back(o);
        }
    r.Finish();

    // Counts accepted points, so five entries with two bad ones are too few.
    if (level.spawnPoints.size() < kLineUp) {
        engine::Log::Error(kTag,
                           file +
                               ": field \"spawnPoints\" needs four points for the line-up; the level is "
                               "left out");
        return std::nullopt;
    }
    // Keeps the division below defined whatever values the fields hold by now.
    if (level.length <= 0 || level.width <= 0 || level.tileLength <= 0) {
        engine::Log::Error(kTag, file +
                                     ": \"length\", \"width\" and \"tileLength\" must be above 0; the level "
                                     "is left out");
        return std::nullopt;
    }
    // A part tile counts as a whole one: length 805 in tiles of 20 needs 41. Exactly kMaxTiles is
    // still accepted.
    if (std::ceil(level.length / level.tileLength) > LevelData::kMaxTiles) {
        engine::Log::Error(kTag, file + ": \"length\" " + std::to_string(level.length) +
                                     " in tiles of \"tileLength\" " + std::to_string(level.tileLength) +
                                     " units needs more than " + std::to_string(LevelData::kMaxTiles) +
                                     " tiles; the level is left out");
        return std::nullopt;
    }
    // Reading spawnPoints[0] relies on the count check above. With that point at z 5 and a length
    // of 800, a finish at 5 is refused and one at 800 is accepted.
    if (level.finishZ <= level.spawnPoints[0].z || level.finishZ > level.length) {
        engine::Log::Error(kTag, file +
                                     ": field \"finishZ\" must lie ahead of the spawn points and on the "
                                     "ground; the level is left out");
        return std::nullopt;
    }
    return level;
}

}  // namespace content

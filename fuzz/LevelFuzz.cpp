// A level file as a designer (or a careless edit) leaves it: reading never throws; a level that is raced
// has every number finite and inside what the physics world and the builder can take: a bounded count of
// tiles, obstacles and animals, obstacles of a positive size, the finish line on the ground.

#include <cmath>

#include "content/LevelData.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"

namespace {

using content::LevelData;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckLevel(const LevelData& level) {
    FUZZ_CHECK(std::isfinite(level.length) && level.length > 0, "the length is finite and above 0");
    FUZZ_CHECK(std::isfinite(level.width) && level.width > 0, "the width is finite and above 0");
    FUZZ_CHECK(std::isfinite(level.tileLength) && level.tileLength > 0, "the tile length is finite, above 0");
    FUZZ_CHECK(std::ceil(level.length / level.tileLength) <= LevelData::kMaxTiles, "the tiles are bounded");
    FUZZ_CHECK(Finite(level.groundColor) && Finite(level.boundColor), "the colours are finite");
    FUZZ_CHECK(level.spawnPoints.size() >= 4, "the line-up has four spawn points");
    for (const glm::vec3& p : level.spawnPoints)
        FUZZ_CHECK(Finite(p), "the spawn points are finite");
    FUZZ_CHECK(std::isfinite(level.finishZ) && level.finishZ <= level.length, "the finish is on the ground");
    FUZZ_CHECK(Finite(level.fieldMin) && Finite(level.fieldMax), "the animal field is finite");
    FUZZ_CHECK(level.animalCount >= 0 && level.animalCount <= LevelData::kMaxAnimals,
               "the animals are bounded");
    FUZZ_CHECK(level.obstacles.size() <= LevelData::kMaxObstacles, "the obstacles are bounded");
    for (const auto& o : level.obstacles) {
        FUZZ_CHECK(Finite(o.position) && Finite(o.color), "an obstacle's place and colour are finite");
        FUZZ_CHECK(Finite(o.size) && o.size.x > 0 && o.size.y > 0 && o.size.z > 0,
                   "an obstacle has a finite size above 0");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::filesystem::path dir = [] {
        auto d = fuzz::Scratch("level");
        std::filesystem::create_directories(d / "levels");
        engine::Resources::SetAssetsRoot(d);
        return d;
    }();
    fuzz::WriteFile(dir / "levels" / "1.json", fuzz::Text(data, size));
    std::optional<LevelData> level;
    fuzz::NoThrow("reading the level", [&] {
        if (auto json = engine::Resources::LoadJson("Levels/1"))
            level = content::ReadLevelData(nlohmann::json(*json), "levels/1.json");
    });
    if (level) CheckLevel(*level);
    return 0;
}

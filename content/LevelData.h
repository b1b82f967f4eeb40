#pragma once
// LevelData: one race track as a designer writes it in assets/levels/<n>.json: its size, ground, spawn
// points, finish line, animal field and obstacles. Obstacles come one by one or in rows down the track.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace content {

struct ObstacleData {
    std::string kind = "block";  // names the look: fence, haybale, rock, cactus, iceblock, pine, hurdle ...
    glm::vec3 position{0.0f};    // the centre
    glm::vec3 size{1.0f};
    glm::vec3 color{0.6f};
};

struct LevelData {
    // Bounds on what one track may hold, so that building it stays quick and inside the physics world.
    static constexpr size_t kMaxObstacles = 5000;
    static constexpr int kMaxTiles = 1000;
    static constexpr int kMaxAnimals = 2000;

    std::string name;
    float length = 800;     // ground from z = 0 down the track, world units
    float width = 24;       // the track between its side bounds
    float tileLength = 20;  // one ground tile, along the track
    glm::vec3 groundColor{0.5f, 0.75f, 0.35f};
    glm::vec3 boundColor{0.6f, 0.45f, 0.3f};
    std::vector<glm::vec3> spawnPoints;  // at least four: the line-up
    float finishZ = 760;
    glm::vec3 fieldMin{-10, 0, 20};  // the animal field's corners
    glm::vec3 fieldMax{10, 0, 790};
    int animalCount = 0;
    std::vector<ObstacleData> obstacles;  // rows already laid out
};

// The level in `data`; `file` names it in messages. Problems with a field are logged with the file and the
// field, and the field keeps its default. None (logged) when the level cannot be raced: not an object, fewer
// than four spawn points, a finish line outside the ground.
std::optional<LevelData> ReadLevelData(const nlohmann::json& data, const std::string& file);

}  // namespace content

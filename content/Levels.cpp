#include "content/Levels.h"
#include "content/Templates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"
#include "engine/resources/Resources.h"
#include "game/LevelController.h"
#include "game/PlatformController.h"
#include "game/RandomCreater.h"

namespace content {
namespace {

using Dustvane::Script::LevelController;
using engine::GameObject;
using engine::ModelBuilder;
namespace Shapes = engine::MeshShapes;

constexpr int kBlockLayer = RandomCreater::kBlockingLayer;
constexpr float kRailClearance = 1.5f;  // more than a rider's body reaches beyond its animal
constexpr float kGroundThickness = 0.5f;
constexpr float kBoundHeight = 1.6f;
constexpr float kBoundThickness = 0.6f;
constexpr float kOffTrackWidth = 80.0f;   // the kill volumes beyond the side bounds
constexpr float kOffTrackHeight = 14.0f;  // above the highest point of any leap

GameObject* Child(GameObject* parent, const std::string& name, const glm::vec3& local) {
    GameObject* child = engine::World::Current().CreateGameObject(name, parent->transform());
    child->transform()->SetLocalPosition(local);
    return child;
}

// Obstacles of one look share a mesh and a material, so the renderer draws them together.
engine::MeshPtr ObstacleMesh(const ObstacleData& o) {
    static std::map<std::string, engine::MeshPtr> cache;
    char key[160];
    std::snprintf(key, sizeof key, "%s %.2f %.2f %.2f %.2f %.2f %.2f", o.kind.c_str(), o.size.x, o.size.y,
                  o.size.z, o.color.x, o.color.y, o.color.z);
    auto& mesh = cache[key];
    if (mesh) return mesh;
    ModelBuilder b;
    const glm::vec3 s = o.size;
    if (o.kind == "pine") {
        b.Add(*Shapes::Cylinder(0.15f * s.x, 0.3f * s.y), ModelBuilder::Pose({0, -0.35f * s.y, 0}),
              glm::vec3(0.45f, 0.3f, 0.18f));
        b.Add(*Shapes::Cone(0.5f * s.x, 0.8f * s.y), ModelBuilder::Pose({0, 0.1f * s.y, 0}), o.color);
    } else if (o.kind == "haybale") {
        b.Add(*Shapes::Cylinder(0.5f * s.y, s.x, 14),
              ModelBuilder::Pose({0, 0, 0}, {0, 0, 90}, {1, 1, s.z / s.y}), o.color);
    } else if (o.kind == "cactus") {
        b.Add(*Shapes::Capsule(0.3f * s.x, s.y), ModelBuilder::Pose({0, 0, 0}), o.color);
        b.Add(*Shapes::Capsule(0.15f * s.x, 0.4f * s.y), ModelBuilder::Pose({0.35f * s.x, 0.1f * s.y, 0}),
              o.color);
    } else if (o.kind == "rock" || o.kind == "rockwall") {
        b.Add(*Shapes::Sphere(0.5f, 7, 4), ModelBuilder::Pose({0, 0, 0}, {0, 20, 0}, s), o.color);
    } else {
        b.Add(*Shapes::Box(s), ModelBuilder::Pose({0, 0, 0}), o.color);
    }
    mesh = b.Build(o.kind);
    return mesh;
}

engine::MaterialPtr SharedMaterial(const std::string& name) {
    static std::map<std::string, engine::MaterialPtr> cache;
    auto& m = cache[name];
    if (!m) m = engine::Material::Make(name);
    return m;
}

// Anything a rider must not touch: tagged "Block" and on the layer that keeps animals from being placed on
// it.
GameObject* Block(GameObject* parent, const std::string& name, const glm::vec3& position,
                  const glm::vec3& size, engine::MeshPtr mesh) {
    GameObject* block = Child(parent, name, position);
    block->SetTag(kBlockTag);
    block->SetLayer(kBlockLayer);
    block->AddComponent<engine::MeshRenderer>(std::move(mesh), SharedMaterial("Obstacle"));
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
}

void BuildGround(GameObject* root, const LevelData& d) {
    GameObject* ground = Child(root, "Ground", {0, 0, 0});
    auto* platforms = ground->AddComponent<PlatformController>();
    // The tile lies turned a quarter round, so its mesh's x extent is its length down the track: the
    // platform tool steps tiles by that extent.
    GameObject* tile = Child(ground, "Tile", {0, -kGroundThickness * 0.5f, d.tileLength * 0.5f});
    tile->transform()->SetLocalEulerAngles({0, 90, 0});
    tile->AddComponent<engine::MeshRenderer>(
        Shapes::Box({d.tileLength, kGroundThickness, d.width + 4}, d.groundColor), SharedMaterial("Ground"));
    tile->AddComponent<engine::BoxCollider>()->SetSize({d.tileLength, kGroundThickness, d.width + 4});
    platforms->basePlatform = tile;
    // The level reader bounds the count; the clamp keeps the conversion defined for any data.
    const double tiles = std::ceil(static_cast<double>(d.length) / d.tileLength);
    platforms->startPlatformCount =
        std::isfinite(tiles) ? static_cast<int>(std::clamp(tiles, 0.0, double(LevelData::kMaxTiles))) : 0;
    platforms->CreatePlatform();
}

void BuildBounds(GameObject* root, const LevelData& d) {
    GameObject* bounds = Child(root, "Bounds", {0, 0, 0});
    engine::MeshPtr wall = Shapes::Box({kBoundThickness, kBoundHeight, d.length}, d.boundColor);
    float x = d.width * 0.5f + kBoundThickness * 0.5f;
    glm::vec3 size{kBoundThickness, kBoundHeight, d.length};
    // The side bounds are rails: solid, so animals run along them, but not deadly (a wild animal's veer must
    // not throw its rider into a wall it cannot see coming).
    for (GameObject* rail : {Block(bounds, "Left", {-x, kBoundHeight * 0.5f, d.length * 0.5f}, size, wall),
                             Block(bounds, "Right", {x, kBoundHeight * 0.5f, d.length * 0.5f}, size, wall)})
        rail->SetTag(kRailTag);
    // Off the track: a rider that leaps over a side bound falls to its death there instead of hanging in the
    // air beside the track for the rest of the race (a leap's arc ends at height 1.8, above the bounds). The
    // volumes have no mesh: the ground simply ends; they reach high enough to catch a rider anywhere on its
    // arc, from beside the bound outward.
    // They begin a little beyond the rails, so a rider whose animal runs along a rail is not caught by them.
    const float inner = d.width * 0.5f + kBoundThickness + kRailClearance;
    const glm::vec3 offSize{kOffTrackWidth, kOffTrackHeight, d.length + 2 * kOffTrackWidth};
    for (float side : {-1.0f, 1.0f}) {
        GameObject* off =
            Child(bounds, side < 0 ? "OffTrackLeft" : "OffTrackRight",
                  {side * (inner + kOffTrackWidth * 0.5f), kOffTrackHeight * 0.5f, d.length * 0.5f});
        off->SetTag(kBlockTag);
        off->SetLayer(kBlockLayer);
        off->AddComponent<engine::BoxCollider>()->SetSize(offSize);
    }
}

void BuildObstacles(GameObject* root, const LevelData& d) {
    GameObject* obstacles = Child(root, LevelController::kObstaclesChild, {0, 0, 0});
    int i = 0;
    for (const ObstacleData& o : d.obstacles)
        Block(obstacles, o.kind + " " + std::to_string(i++), o.position, o.size, ObstacleMesh(o));
}

void BuildFinish(GameObject* root, LevelController* level, const LevelData& d) {
    GameObject* finish = Child(root, "Finish", {0, 0, d.finishZ});
    level->finishPosition = finish->transform();
    // An arch over the line: posts outside the side bounds, a banner high above the riders.
    ModelBuilder b;
    float x = d.width * 0.5f + 1.5f;
    for (float side : {-1.0f, 1.0f})
        b.Add(*Shapes::Box({0.6f, 6, 0.6f}), ModelBuilder::Pose({side * x, 3, 0}), glm::vec3(0.95f));
    for (int k = 0; k < 8; ++k)
        b.Add(*Shapes::Box({2 * x / 8, 1.2f, 0.3f}), ModelBuilder::Pose({-x + (k + 0.5f) * 2 * x / 8, 6, 0}),
              k % 2 ? glm::vec3(0.1f) : glm::vec3(0.97f));
    Child(finish, "Arch", {0, 0, 0})
        ->AddComponent<engine::MeshRenderer>(b.Build("Finish arch"), SharedMaterial("Finish"));
}

void BuildAnimalField(GameObject* root, LevelController* level, const LevelData& d) {
    GameObject* field = Child(root, "AnimalField", {0, 0, 0});
    auto* creator = field->AddComponent<RandomCreater>();
    creator->count = d.animalCount;
    creator->parent = field->transform();
    creator->minRange = Child(field, "Min", d.fieldMin)->transform();
    creator->maxRange = Child(field, "Max", d.fieldMax)->transform();
    if (GameObject* chicken = engine::Resources::LoadTemplate("Animals/Chicken"))
        creator->templateList = {chicken};
    level->animalRandomCreate = creator;
}

}  // namespace

GameObject* BuildLevelTemplate(int number, const LevelData& d) {
    GameObject* root =
        engine::World::Current().CreateTemplate("Level " + std::to_string(number) + " " + d.name);
    auto* level = root->AddComponent<Dustvane::Script::LevelController>();
    for (size_t i = 0; i < d.spawnPoints.size(); ++i)
        level->spawnPositions.push_back(
            Child(root, "Spawn" + std::to_string(i), d.spawnPoints[i])->transform());
    BuildGround(root, d);
    BuildBounds(root, d);
    BuildObstacles(root, d);
    BuildFinish(root, level, d);
    BuildAnimalField(root, level, d);
    return root;
}

int RegisterLevels() {
    int readable = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        std::string file = "levels/" + std::to_string(n) + ".json";
        auto json = engine::Resources::LoadJson("levels/" + std::to_string(n));
        std::optional<LevelData> data;
        if (json) data = ReadLevelData(nlohmann::json(*json), file);
        if (!data) {
            engine::Log::Error(
                "Levels", file + " cannot be read: level " + std::to_string(n) + " is left out of the draw");
            continue;
        }
        engine::Resources::RegisterTemplate("Levels/" + std::to_string(n),
                                            [n, level = *data] { return BuildLevelTemplate(n, level); });
        ++readable;
    }
    return readable;
}

}  // namespace content

#pragma once
// The headless game (tests/support/HeadlessGame.h) with a physics world, the game manager and level manager
// on test settings, and helpers that build the pieces a riders or animals test needs: ground, obstacles,
// animals and riders from small templates. Frames are 1/60 s; physics steps once per frame when the App does
// not step it itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animals/MountAnimalController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/LevelManager.h"
#include "riders/PlayerMovement.h"
#include "tests/support/HeadlessGame.h"

class RaceSceneFixture : public ::testing::Test, protected test_support::HeadlessGame {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // `script`: an input script the App replays (times in seconds of real time from the start).
    explicit RaceSceneFixture(const std::string& script = {});
    ~RaceSceneFixture() override;

    // Settings of the shipped kind, with round numbers the tests can reason about.
    static void UseTestSettings(GameSettings& s);

    void Frames(int n);
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    void StartRace() { levels->isGameStart = true; }
    void EndRace() { levels->isGameStart = false; }

    // A 200 × 1 × 400 ground whose top is at y = 0, from z = -50.
    engine::GameObject* Ground();
    // A box obstacle tagged `tag` (layer 6, like the level's obstacles).
    engine::GameObject* Obstacle(const glm::vec3& center, const glm::vec3& size,
                                 const std::string& tag = "Block");
    // A live animal copied from the content's bird, standing at `feet`, facing +z.
    Dustvane::Script::MountAnimalController* Animal(const glm::vec3& feet);
    // A live rider copied from the content's rider template, seated on its own starting animal at `spawn`.
    Dustvane::Script::PlayerMovement* Rider(bool bot, const glm::vec3& spawn);

    std::unique_ptr<engine::PhysicsWorld> ownPhysics;  // when the App has none of its own
    Dustvane::Script::GameManager* game = nullptr;
    Dustvane::Script::LevelManager* levels = nullptr;
    engine::GameObject* level = nullptr;  // parent of everything a race creates
    GameSettings* settings = nullptr;
};

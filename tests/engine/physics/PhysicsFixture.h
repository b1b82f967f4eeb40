#pragma once
// A small physics scene for tests: a World, its PhysicsWorld and helpers that place colliders and step time
// the way the App does.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

namespace engine::test {

struct PhysicsFixture : ::testing::Test {
    static constexpr float kFixedDt = 1.0f / 50.0f;

    World world;
    PhysicsWorld physics;  // after the World, as in the App

    PhysicsFixture() {
        Time::Reset();
        Time::SetFixedDeltaTime(kFixedDt);
        world.CreateScene(0, "physics");
    }

    BoxCollider* Box(const char* name, const glm::vec3& position, const glm::vec3& size, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // A 40 x 1 x 40 ground whose top is at y = 0.
    BoxCollider* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}); }

    // A mover 2 tall, radius 0.5, standing with its feet at `feet`.
    CharacterMover* Mover(const char* name, const glm::vec3& feet, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(feet);
        auto* mover = go->AddComponent<CharacterMover>();
        mover->SetCenter({0, 1, 0});
        return mover;
    }

    // Repeats a per-frame Move, as a character's Update would.
    void MoveFrames(CharacterMover* mover, const glm::vec3& perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            Time::BeginFrame(kFixedDt);
            mover->Move(perFrame);
        }
    }

    // One frame holding exactly one fixed step.
    void FixedFrame() {
        Time::BeginFrame(kFixedDt);
        world.RunStarts();
        world.RunFixedUpdates();
        physics.Step(Time::fixedDeltaTime());
        world.RunUpdates();
        world.FlushDestroys();
    }
};

}  // namespace engine::test

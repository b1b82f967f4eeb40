#pragma once
// A world with one scene and a full-screen canvas at the reference size (1080 x 1920), frames stepped the way
// the App steps them, and the pointer driven like a finger.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::testing {

struct UiFixture : ::testing::Test {
    UiFixture() {
        // The font comes from the build's assets: CTest names them, a direct run of the binary falls back.
        setenv("HERDHOP_ASSETS", HERD_TEST_ASSETS_DIR, 0);
        Time::Reset();
        UiSystem::Reset();
        Canvas::SetScreenSize(1080, 1920);
        world.CreateScene(0, "ui");
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    ~UiFixture() override { UiSystem::Reset(); }

    // A rectangle under `parent` (the canvas by default), centred anchors unless given.
    RectTransform* Element(const std::string& name, glm::vec2 position, glm::vec2 size,
                           GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, (parent ? parent : canvas)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    Image* Panel(const std::string& name, glm::vec2 position, glm::vec2 size, GameObject* parent = nullptr) {
        return Element(name, position, size, parent)->gameObject()->AddComponent<Image>();
    }

    void Frame(const PointerState& pointer = {}, const TextInputState& text = {}) {
        Time::BeginFrame(1.0f / 60.0f);
        world.RunStarts();
        world.RunUpdates();
        UiSystem::Update(pointer, text, width, height);
        world.RunLateUpdates();
        world.FlushDestroys();
        last = pointer.position;
    }
    // Canvas centre is (540, 960): positions below are anchored positions from the centre.
    static glm::vec2 At(glm::vec2 fromCentre) { return glm::vec2(540, 960) + fromCentre; }
    void Press(glm::vec2 p) { Frame({p, true, true, false}); }
    void Drag(glm::vec2 p) { Frame({p, false, true, false}); }
    void Release(glm::vec2 p) { Frame({p, false, false, true}); }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    void Type(const std::string& text, bool backspace = false, bool enter = false) {
        Frame({last, false, false, false}, {text, backspace, enter});
    }

    World world;
    GameObject* canvas = nullptr;
    int width = 1080, height = 1920;
    glm::vec2 last{0.0f};
};

}  // namespace engine::ui::testing

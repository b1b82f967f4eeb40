#pragma once
// A world with one scene and a root canvas measured by UGCanvas (1080 x 1920), stepped the way the App steps
// a frame: starts, updates, routines, tweens, late updates. Elements are built under an inactive root and
// woken together, as the boot scene does, so each finds its parts when it is created.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ui/UGCanvas.h"
#include "ui/UGPopup.h"

namespace ui_testing {

constexpr float kFrame = 1.0f / 60.0f;

struct PanelFixture : ::testing::Test {
    PanelFixture() {
        engine::Time::Reset();
        engine::Tweens::Reset();
        engine::Routines::Reset();
        engine::ui::UiSystem::Reset();
        engine::ui::Canvas::SetScreenSize(1080, 1920);
        UGPopup::popupList.clear();
        UGPopup::activePopup = nullptr;
        world.CreateScene(0, "ui");
        canvas = world.CreateGameObject("Canvas");
        canvas->SetActive(false);
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<UGCanvas>();
    }
    ~PanelFixture() override {
        engine::Tweens::Reset();
        engine::Routines::Reset();
        engine::ui::UiSystem::Reset();
    }

    // A full-screen element with a canvas group under `parent` (the canvas by default).
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name, (parent ? parent : canvas)->transform());
        go->AddComponent<engine::ui::RectTransform>()->StretchToParent();
        go->AddComponent<engine::ui::CanvasGroup>();
        return go;
    }
    template <class T>
    T* Animated(const std::string& id, UG::UI::AnimationType type, engine::GameObject* parent = nullptr) {
        T* element = Element(id, parent)->template AddComponent<T>();
        element->Id = id;
        element->animationType = type;
        return element;
    }

    // Wakes the interface and runs its first frame (registration happens before it).
    void Wake() {
        canvas->SetActive(true);
        Frame();
    }
    void Frame(float realDt = kFrame) {
        engine::Time::BeginFrame(realDt);
        world.RunStarts();
        world.RunUpdates();
        engine::Routines::ResumeDue();
        engine::Tweens::Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        world.RunLateUpdates();
        world.FlushDestroys();
    }
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    static float Y(const engine::Component* c) { return c->transform()->localPosition().y; }
    static float X(const engine::Component* c) { return c->transform()->localPosition().x; }
    static float Scale(const engine::Component* c) { return c->transform()->localScale().x; }
    static engine::ui::CanvasGroup* Group(const engine::Component* c) {
        return c->GetComponent<engine::ui::CanvasGroup>();
    }

    engine::World world;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ui_testing

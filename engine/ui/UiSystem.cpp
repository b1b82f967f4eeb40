#include "engine/ui/UiSystem.h"

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

struct HitCandidate {
    Graphic* graphic;
    RectTransform::Placement placement;
};

struct State {
    Ref<Selectable> pressed;  // the control the current press started on
    Ref<Selectable> hovered;
    Ref<InputField> focused;
    bool overUI = false;
    bool gestureOnUI = false;
    std::function<void(bool)> textInputHook;
    // Scratch lists kept between frames so the steady state does not allocate.
    std::vector<HitCandidate> candidates;
    std::vector<Selectable*> selectables;
    std::vector<VerticalLayoutGroup*> layouts;
    UiMesh mesh;
    std::unique_ptr<UiRenderer> renderer;
    int drawCalls = 0;
};

State& S() {
    static State state;
    return state;
}

bool Contains(const RectTransform::Placement& pl, glm::vec2 p) {
    glm::mat2 linear{glm::vec2(pl.toCanvas[0]), glm::vec2(pl.toCanvas[1])};
    float det = glm::determinant(linear);
    if (det > -1e-12f && det < 1e-12f) return false;
    return pl.rect.Contains(glm::inverse(linear) * (p - glm::vec2(pl.toCanvas[2])));
}

// Visits every active object of every active root canvas in draw order with its placement and the canvas
// groups' combined state. `visit` returns false to skip the object's children.
template <class Visit>
void WalkNode(GameObject& go, const RectTransform::Placement& parent,
              const CanvasGroup::Effective& parentGroup, bool isRoot, Visit& visit) {
    RectTransform* rt = go.GetComponent<RectTransform>();
    RectTransform::Placement placement = parent;
    if (rt) placement = isRoot ? rt->placement() : rt->PlaceIn(parent);
    CanvasGroup::Effective group = CanvasGroup::Combine(parentGroup, go);
    if (!visit(go, placement, group)) return;
    for (Transform* child : go.transform()->children())
        if (child->gameObject()->activeSelf()) WalkNode(*child->gameObject(), placement, group, false, visit);
}

template <class Visit>
void Walk(Visit visit) {
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        CanvasGroup::Effective above = canvas->transform()->parent()
                                           ? CanvasGroup::Resolve(canvas->transform()->parent())
                                           : CanvasGroup::Effective{};
        WalkNode(*canvas->gameObject(), {}, above, true, visit);
    }
}

Selectable* HandlerFor(Graphic* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get());
                s && !s->IsDestroyed() && s->isActiveAndEnabled())
                return s;
    return nullptr;
}

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

void CollectFrame() {
    State& s = S();
    s.candidates.clear();
    s.selectables.clear();
    Walk([&](GameObject& go, const RectTransform::Placement& pl, const CanvasGroup::Effective& group) {
        for (auto& c : go.components()) {
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                if (g->enabled() && g->raycastTarget() && group.blocksRaycasts)
                    s.candidates.push_back({g, pl});
            } else if (auto* sel = dynamic_cast<Selectable*>(c.get())) {
                if (sel->enabled()) s.selectables.push_back(sel);
            }
        }
        return true;
    });
}

void RebuildLayouts() {
    State& s = S();
    s.layouts.clear();
    Walk([&](GameObject& go, const RectTransform::Placement&, const CanvasGroup::Effective&) {
        if (auto* layout = go.GetComponent<VerticalLayoutGroup>(); layout && layout->enabled())
            s.layouts.push_back(layout);
        return true;
    });
    for (VerticalLayoutGroup* layout : s.layouts)
        layout->ForceRebuildImmediate();  // outer ones first
}

Graphic* TopmostAt(glm::vec2 p) {
    const auto& candidates = S().candidates;
    for (size_t i = candidates.size(); i-- > 0;)
        if (Contains(candidates[i].placement, p)) return candidates[i].graphic;
    return nullptr;
}

void RoutePointer(const PointerState& pointer) {
    State& s = S();
    Graphic* hit = TopmostAt(pointer.position);
    s.overUI = hit != nullptr;
    if (pointer.pressed)
        s.gestureOnUI = s.overUI;
    else if (!pointer.held && !pointer.released)
        s.gestureOnUI = false;
    Selectable* under = HandlerFor(hit);
    s.hovered = under;

    if (pointer.pressed) {
        // A press anywhere but on the focused field ends its edit.
        if (InputField* focused = s.focused.Get(); focused && focused != under) UiSystem::Focus(nullptr);
        s.pressed = under && under->IsInteractable() ? under : nullptr;
        if (Selectable* p = s.pressed.Get()) p->OnPointerDown(pointer.position);
    } else if (pointer.held) {
        if (Selectable* p = s.pressed.Get(); p && p->IsInteractable()) p->OnDrag(pointer.position);
    }
    if (pointer.released) {
        Selectable* p = s.pressed.Get();
        s.pressed = nullptr;
        if (p) {
            p->OnPointerUp(pointer.position);
            if (p == HandlerFor(TopmostAt(pointer.position)) && p->IsInteractable())
                p->OnPointerClick(pointer.position);
        }
    }
}

void UpdateControlStates(bool held) {
    State& s = S();
    for (Selectable* sel : s.selectables) {
        if (sel->IsDestroyed()) continue;
        Selectable::State state = Selectable::State::Normal;
        if (!sel->IsInteractable())
            state = Selectable::State::Disabled;
        else if (held && s.pressed == sel && s.hovered == sel)
            state = Selectable::State::Pressed;
        else if (s.hovered == sel)
            state = Selectable::State::Highlighted;
        sel->SetState(state);
        sel->RefreshVisuals();
    }
}

}  // namespace

void UiSystem::Update(const PointerState& pointer, const TextInputState& text, int drawableW, int drawableH) {
    State& s = S();
    Canvas::SetScreenSize(drawableW, drawableH);
    if (InputField* f = s.focused.Get(); f && !f->IsInteractable()) Focus(nullptr);
    RebuildLayouts();
    CollectFrame();
    RoutePointer(pointer);
    bool handled = pointer.pressed || pointer.held || pointer.released;
    if (InputField* f = s.focused.Get()) {
        f->ProcessInput(text);
        handled = true;
    }
    // The pointer's callbacks and typing may have destroyed or moved things: collect again for the states.
    // A pointer that only hovers runs no callback.
    if (handled) CollectFrame();
    UpdateControlStates(pointer.held);
}

bool UiSystem::IsPointerOverUI() {
    return S().overUI;
}

bool UiSystem::IsGestureOnUI() {
    return S().gestureOnUI;
}

void UiSystem::NotePress(glm::vec2 position) {
    CollectFrame();  // what the last frame collected may have been destroyed since
    S().gestureOnUI = TopmostAt(position) != nullptr;
}

Graphic* UiSystem::Raycast(glm::vec2 canvasPoint) {
    CollectFrame();
    return TopmostAt(canvasPoint);
}

std::optional<glm::vec2> UiSystem::FindElementCenter(std::string_view path) {
    World* world = World::TryCurrent();
    GameObject* go = world ? world->Find(path) : nullptr;
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt) return std::nullopt;
    RectTransform::Placement pl = rt->placement();
    return glm::vec2(pl.toCanvas * glm::vec3(pl.rect.center(), 1.0f));
}

std::vector<UiSystem::ButtonInfo> UiSystem::ShownButtons() {
    std::vector<ButtonInfo> out;
    Walk([&](GameObject& go, const RectTransform::Placement& pl, const CanvasGroup::Effective& group) {
        if (group.alpha <= 0.0f) return false;
        Button* button = go.GetComponent<Button>();
        if (!button || !button->enabled() || !group.blocksRaycasts || !button->IsInteractable()) return true;
        glm::mat2 linear{glm::vec2(pl.toCanvas[0]), glm::vec2(pl.toCanvas[1])};
        float area = std::abs(glm::determinant(linear)) * pl.rect.width * pl.rect.height;
        if (area <= 0.0f) return true;
        Text* label = go.GetComponentInChildren<Text>();
        out.push_back({PathOf(go.transform()), label ? label->text() : std::string()});
        return true;
    });
    return out;
}

InputField* UiSystem::focusedInputField() {
    return S().focused.Get();
}

void UiSystem::Focus(InputField* field) {
    State& s = S();
    InputField* previous = s.focused.Get();
    if (previous == field) return;
    s.focused = field;
    if (previous) previous->OnFocusChanged(false);
    if (field) field->OnFocusChanged(true);
    if (s.textInputHook && (previous == nullptr) != (field == nullptr)) s.textInputHook(field != nullptr);
}

void UiSystem::SetTextInputHook(std::function<void(bool active)> hook) {
    S().textInputHook = std::move(hook);
}

void UiSystem::BuildMesh(UiMesh& mesh, int drawableW, int drawableH) {
    Canvas::SetScreenSize(drawableW, drawableH);
    mesh.Clear();
    InputField* focused = S().focused.Get();
    Text* caretLabel = focused ? focused->textComponent.Get() : nullptr;
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        mesh.SetCanvasScale(canvas->scaleFactor());
        CanvasGroup::Effective above = canvas->transform()->parent()
                                           ? CanvasGroup::Resolve(canvas->transform()->parent())
                                           : CanvasGroup::Effective{};
        auto visit = [&](GameObject& go, const RectTransform::Placement& pl,
                         const CanvasGroup::Effective& group) {
            if (group.alpha <= 0.0f) return false;  // nothing below can show
            for (auto& c : go.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->enabled()) continue;
                if (auto* text = dynamic_cast<Text*>(g)) mesh.SetFont(text->font());
                g->Populate(mesh, pl, group.alpha);
                if (g == caretLabel) focused->PopulateCaret(mesh, pl.toCanvas);
            }
            return true;
        };
        WalkNode(*canvas->gameObject(), {}, above, true, visit);
    }
}

void UiSystem::Render(int drawableW, int drawableH) {
    State& s = S();
    BuildMesh(s.mesh, drawableW, drawableH);
    if (!s.renderer) s.renderer = std::make_unique<UiRenderer>();
    s.drawCalls = s.renderer->Draw(s.mesh, drawableW, drawableH);
}

void UiSystem::ReleaseGraphics() {
    S().renderer.reset();
}

int UiSystem::lastDrawCalls() {
    return S().drawCalls;
}

void UiSystem::Reset() {
    State& s = S();
    s.pressed = nullptr;
    s.hovered = nullptr;
    s.focused = nullptr;
    s.overUI = false;
    s.gestureOnUI = false;
}

}  // namespace engine::ui

#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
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
    Ref<Selectable> keyFocus;             // the control the keys work on
    bool fieldHadKeys = false;            // a text field was edited in this frame's Update
    bool sidewaysKeysToGameplay = false;  // Left and Right steer this frame
    bool overUI = false;
    bool gestureOnUI = false;
    std::function<void(bool)> textInputHook;
    // Scratch lists kept between frames so the steady state does not allocate.
    std::vector<HitCandidate> candidates;
    std::vector<Selectable*> selectables;
    struct Navigable {
        Selectable* control;
        glm::vec2 center;  // canvas units
    };
    std::vector<Navigable> navigable;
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
        else if (s.hovered == sel || s.keyFocus == sel)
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
    if (pointer.pressed) s.keyFocus = nullptr;  // the mouse or a finger takes over from the keys
    RoutePointer(pointer);
    s.fieldHadKeys = s.focused.Get() != nullptr;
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

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Buttons on screen now, in drawing order (the last is the topmost).
template <typename Found>
void ForEachShownButton(Found found) {
    Walk([&](GameObject& go, const RectTransform::Placement& pl, const CanvasGroup::Effective& group) {
        if (group.alpha <= 0.0f) return false;
        Button* button = go.GetComponent<Button>();
        if (!button || !button->enabled() || !group.blocksRaycasts || !button->IsInteractable()) return true;
        glm::mat2 linear{glm::vec2(pl.toCanvas[0]), glm::vec2(pl.toCanvas[1])};
        float area = std::abs(glm::determinant(linear)) * pl.rect.width * pl.rect.height;
        if (area <= 0.0f) return true;
        found(go, *button);
        return true;
    });
}

}  // namespace

std::vector<UiSystem::ButtonInfo> UiSystem::ShownButtons() {
    std::vector<ButtonInfo> out;
    ForEachShownButton([&](GameObject& go, Button&) {
        Text* label = go.GetComponentInChildren<Text>();
        out.push_back({PathOf(go.transform()), label ? label->text() : std::string()});
    });
    return out;
}

namespace {

constexpr float kFocusRingGap = 14.0f;    // canvas units between a focused control and its ring
constexpr float kFocusRingWidth = 10.0f;  // canvas units
constexpr glm::vec4 kFocusRingColor{1.0f, 0.82f, 0.12f, 1.0f};

bool IsKey(std::string_view key, std::string_view name) {
    return EqualsIgnoringCase(key, name);
}

bool IsEnter(std::string_view key) {
    return IsKey(key, "Return") || IsKey(key, "Keypad Enter");
}

glm::vec2 CenterOf(const RectTransform::Placement& pl) {
    return glm::vec2(pl.toCanvas * glm::vec3(pl.rect.center(), 1.0f));
}

// A control the keys can work: a button or a text field that a click at its centre would reach (so nothing
// covered by a popup or a sheet), in drawing order.
bool Reachable(Selectable& control, const RectTransform::Placement& pl) {
    return control.IsInteractable() && HandlerFor(TopmostAt(CenterOf(pl))) == &control;
}

void CollectNavigable() {
    State& s = S();
    CollectFrame();
    s.navigable.clear();
    Walk([&](GameObject& go, const RectTransform::Placement& pl, const CanvasGroup::Effective& group) {
        if (group.alpha <= 0.0f) return false;
        Selectable* control = go.GetComponent<Button>();
        if (!control) control = go.GetComponent<InputField>();
        if (control && control->isActiveAndEnabled() && Reachable(*control, pl))
            s.navigable.push_back({control, CenterOf(pl)});
        return true;
    });
}

// The control the keys start from: the topmost one that Return clicks, or else the first.
Selectable* DefaultControl() {
    const auto& nav = S().navigable;
    for (size_t i = nav.size(); i-- > 0;)
        if (auto* button = dynamic_cast<Button*>(nav[i].control))
            for (const std::string& shortcut : button->shortcuts)
                if (IsEnter(shortcut)) return button;
    return nav.empty() ? nullptr : nav.front().control;
}

int IndexOf(const Selectable* control) {
    const auto& nav = S().navigable;
    for (size_t i = 0; i < nav.size(); ++i)
        if (nav[i].control == control) return static_cast<int>(i);
    return -1;
}

// Tab order is drawing order, round the end.
Selectable* Cycle(int from, int step) {
    const auto& nav = S().navigable;
    if (nav.empty()) return nullptr;
    const int n = static_cast<int>(nav.size());
    return nav[static_cast<size_t>(((from + step) % n + n) % n)].control;
}

// The nearest control whose centre lies in `direction` from the current one, a sideways distance counting
// twice (so the next row comes before a control further on in line). None there: the focus stays.
Selectable* Toward(int from, glm::vec2 direction) {
    const auto& nav = S().navigable;
    const glm::vec2 origin = nav[static_cast<size_t>(from)].center;
    Selectable* best = nav[static_cast<size_t>(from)].control;
    float bestScore = 0.0f;
    for (const auto& candidate : nav) {
        const glm::vec2 d = candidate.center - origin;
        const float along = glm::dot(d, direction);
        if (along <= 1.0f) continue;
        const float across = d.x * direction.y - d.y * direction.x;
        const float score = along * along + 4.0f * across * across;
        if (best == nav[static_cast<size_t>(from)].control || score < bestScore) {
            best = candidate.control;
            bestScore = score;
        }
    }
    return best;
}

void SetKeyFocus(Selectable* control) {
    State& s = S();
    s.keyFocus = control;
    // A text field with the key focus takes the typing, as if clicked.
    auto* field = dynamic_cast<InputField*>(control);
    if (field) {
        field->ActivateInputField();
    } else if (s.focused) {
        UiSystem::Focus(nullptr);
    }
}

// A navigation key: the focus moves, or, with none yet, goes to the default control.
bool Navigate(std::string_view key, bool shift) {
    State& s = S();
    glm::vec2 direction{0.0f};
    const bool tab = IsKey(key, "Tab");
    if (IsKey(key, "Up"))
        direction = {0, 1};
    else if (IsKey(key, "Down"))
        direction = {0, -1};
    else if (IsKey(key, "Left") && !s.sidewaysKeysToGameplay)
        direction = {-1, 0};
    else if (IsKey(key, "Right") && !s.sidewaysKeysToGameplay)
        direction = {1, 0};
    else if (!tab)
        return false;
    const int at = IndexOf(s.keyFocus.Get());
    if (at < 0)
        SetKeyFocus(DefaultControl());
    else
        SetKeyFocus(tab ? Cycle(at, shift ? -1 : 1) : Toward(at, direction));
    return true;
}

// The topmost reachable button that takes the key among its shortcuts.
void PressShortcut(std::string_view key) {
    const auto& nav = S().navigable;
    for (size_t i = nav.size(); i-- > 0;)
        if (auto* button = dynamic_cast<Button*>(nav[i].control))
            for (const std::string& shortcut : button->shortcuts)
                if (EqualsIgnoringCase(shortcut, key)) {
                    button->OnPointerClick(glm::vec2(0.0f));
                    return;
                }
}

void Activate(std::string_view key) {
    State& s = S();
    Selectable* focus = s.keyFocus.Get();
    if (!IsEnter(key) || IndexOf(focus) < 0) {
        PressShortcut(key);
    } else if (auto* field = dynamic_cast<InputField*>(focus)) {
        field->ActivateInputField();
    } else {
        focus->OnPointerClick(glm::vec2(0.0f));
    }
}

}  // namespace

void UiSystem::HandleKeys(const std::vector<std::string>& keysDown, bool shiftHeld) {
    State& s = S();
    if (!keysDown.empty()) CollectNavigable();
    for (const std::string& key : keysDown) {
        if (s.focused) {
            // Editing: the field keeps the typing; Tab, Up and Down leave it, Escape ends the edit.
            if (IsKey(key, "Escape"))
                Focus(nullptr);
            else if (IsKey(key, "Tab") || IsKey(key, "Up") || IsKey(key, "Down"))
                Navigate(key, shiftHeld);
        } else if (IsEnter(key) && s.fieldHadKeys) {
            // The Return that ended an edit sends the form: it clicks the button Return answers.
            PressShortcut(key);
        } else if (!Navigate(key, shiftHeld)) {
            Activate(key);
        }
        CollectNavigable();  // a click may have opened, closed or moved things
    }
    s.sidewaysKeysToGameplay = false;
}

Selectable* UiSystem::keyFocus() {
    return S().keyFocus.Get();
}

void UiSystem::LeaveSidewaysKeysToGameplay() {
    S().sidewaysKeysToGameplay = true;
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

namespace {

// A ring around the control the keys work on, just outside its edge, so it shows on any button colour.
void AddFocusRing(UiMesh& mesh, const RectTransform::Placement& pl, float alpha) {
    Rect ring = pl.rect;
    ring.x -= kFocusRingGap;
    ring.y -= kFocusRingGap;
    ring.width += 2 * kFocusRingGap;
    ring.height += 2 * kFocusRingGap;
    glm::vec4 color = kFocusRingColor;
    color.a *= alpha;
    mesh.AddShape(pl.toCanvas, ring, Shape::RoundedRect, glm::vec4(0.0f),
                  std::min(ring.width, ring.height) * 0.5f, kFocusRingWidth, color);
}

}  // namespace

void UiSystem::BuildMesh(UiMesh& mesh, int drawableW, int drawableH) {
    Canvas::SetScreenSize(drawableW, drawableH);
    mesh.Clear();
    InputField* focused = S().focused.Get();
    Text* caretLabel = focused ? focused->textComponent.Get() : nullptr;
    Selectable* keyFocus = S().keyFocus.Get();
    GameObject* ringed = keyFocus ? keyFocus->gameObject() : nullptr;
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
            if (&go == ringed) AddFocusRing(mesh, pl, group.alpha);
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
    s.keyFocus = nullptr;
    s.fieldHadKeys = false;
    s.sidewaysKeysToGameplay = false;
    s.overUI = false;
    s.gestureOnUI = false;
}

}  // namespace engine::ui

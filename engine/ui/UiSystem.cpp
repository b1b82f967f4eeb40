#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/locale/Strings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::ui {

namespace {

struct HitCandidate {
    Graphic* graphic;
    uint32_t node;  // in the tree of the collection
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
    std::function<void(const std::string&)> keyCapture;  // waits for the next key (CaptureNextKey)
    UiTree tree;
    // What the layouts and the controls' states were last brought up to date with (UiChanges; 0: never).
    uint64_t laidOutTree = 0, laidOutSizes = 0;
    uint64_t statesTree = 0;
    Selectable* statesKeyFocus = nullptr;
    uint64_t language = 0;  // the string tables' version the texts were last brought up to date with
    // Scratch lists kept between frames so the steady state does not allocate.
    std::vector<HitCandidate> candidates;
    uint64_t candidatesBuild = 0;  // the tree build the candidates' nodes belong to
    struct Control {
        Selectable* control;
        bool groupsInteractable;  // every canvas group above it lets it answer
    };
    std::vector<Control> selectables;
    struct Navigable {
        Selectable* control;
        Button* button;    // the control, when it is a button
        glm::vec2 center;  // canvas units
    };
    std::vector<Navigable> navigable;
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

// The tree as it stands now, every node placed.
UiTree& PlacedTree() {
    UiTree& tree = S().tree;
    tree.Refresh();
    tree.Place();
    return tree;
}

// Visits the placed tree in drawing order: every active object of every active root canvas with its
// placement and the canvas groups' combined state. `visit` returns false to skip the object's children.
template <class Visit>
void Walk(const UiTree& tree, Visit visit) {
    const auto& nodes = tree.nodes();
    for (uint32_t i = 0; i < nodes.size();)
        i = visit(i, nodes[i], tree.placement(i), tree.group(i)) ? i + 1 : nodes[i].end;
}

// The first active and enabled control on a transform or its parents.
Selectable* HandlerAbove(const Transform* from) {
    for (const Transform* t = from; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get());
                s && !s->IsDestroyed() && s->isActiveAndEnabled())
                return s;
    return nullptr;
}

// The control that takes a press on a hit graphic: the first active and enabled one on its object or its
// parents.
Selectable* HandlerFor(const HitCandidate* hit) {
    if (!hit) return nullptr;
    const State& s = S();
    if (s.candidatesBuild != s.tree.build()) return HandlerAbove(hit->graphic->transform());
    const auto& nodes = s.tree.nodes();
    int32_t n = static_cast<int32_t>(hit->node);
    for (; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
        const UiTree::Node& node = nodes[static_cast<size_t>(n)];
        for (const UiTree::Part& part : s.tree.parts(node))
            if (Selectable* c = part.control; c && !c->IsDestroyed() && c->isActiveAndEnabled()) return c;
        if (node.parent < 0) return HandlerAbove(node.object->transform()->parent());
    }
    return nullptr;
}

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// What the pointer can hit and the controls, as placed now.
void CollectFrame() {
    State& s = S();
    const UiTree& tree = PlacedTree();
    s.candidates.clear();
    s.selectables.clear();
    s.candidatesBuild = tree.build();
    const auto& nodes = tree.nodes();
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        const CanvasGroup::Effective& group = tree.group(i);
        for (const UiTree::Part& part : tree.parts(nodes[i])) {
            if (Graphic* g = part.graphic) {
                if (g->enabled() && g->raycastTarget() && group.blocksRaycasts)
                    s.candidates.push_back({g, i, tree.placement(i)});
            } else if (part.control->enabled()) {
                s.selectables.push_back({part.control, group.interactable});
            }
        }
    }
}

// After a change of language every text shown by key reads its own again, hidden ones too, so a panel shows
// the new words when it opens.
void RefreshLanguageIfChanged() {
    State& s = S();
    if (s.language == Strings::version()) return;
    s.language = Strings::version();
    RectTransform::SetRightToLeft(Strings::rightToLeft());
    if (World* world = World::TryCurrent())
        for (Text* text : world->FindObjectsOfType<Text>(true))
            text->RefreshLanguage();
}

// The layouts again, outer ones first, once something they measure changed: a rectangle, a text, the tree,
// a layout's settings.
void RebuildLayoutsIfChanged() {
    State& s = S();
    s.tree.Refresh();
    const auto& nodes = s.tree.nodes();
    bool changed = s.laidOutTree != UiChanges::tree() || s.laidOutSizes != UiChanges::sizes();
    for (size_t i = 0; !changed && i < s.tree.layouts().size(); ++i) {
        const VerticalLayoutGroup* layout = nodes[s.tree.layouts()[i]].layout;
        changed = layout->enabled() && layout->settingsChangedSinceRebuild();
    }
    if (!changed) return;
    // Noted before the rebuild: a layout that moves what another one measures gets another pass next frame.
    s.laidOutTree = UiChanges::tree();
    s.laidOutSizes = UiChanges::sizes();
    for (uint32_t n : s.tree.layouts())
        if (VerticalLayoutGroup* layout = nodes[n].layout; layout->enabled()) layout->ForceRebuildImmediate();
}

const HitCandidate* TopmostAt(glm::vec2 p) {
    const auto& candidates = S().candidates;
    for (size_t i = candidates.size(); i-- > 0;)
        if (Contains(candidates[i].placement, p)) return &candidates[i];
    return nullptr;
}

void RoutePointer(const PointerState& pointer) {
    State& s = S();
    const HitCandidate* hit = TopmostAt(pointer.position);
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

// Whether a control's state may differ from the one last shown: the tree or the key focus changed.
bool ControlStatesStale() {
    const State& s = S();
    return s.statesTree != UiChanges::tree() || s.statesKeyFocus != s.keyFocus.Get();
}

// Needs the controls collected in this frame.
void UpdateControlStates(bool held) {
    State& s = S();
    s.statesTree = UiChanges::tree();
    s.statesKeyFocus = s.keyFocus.Get();
    for (const State::Control& entry : s.selectables) {
        Selectable* sel = entry.control;
        if (sel->IsDestroyed()) continue;
        Selectable::State state = Selectable::State::Normal;
        if (!(sel->interactable() && entry.groupsInteractable && sel->isActiveAndEnabled()))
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
    RefreshLanguageIfChanged();
    RebuildLayoutsIfChanged();
    if (pointer.pressed) s.keyFocus = nullptr;  // the mouse or a finger takes over from the keys
    const bool pointerEvent = pointer.pressed || pointer.held || pointer.released;
    // Only a pointer that is there can hover; without one, nothing is hit-tested until a press comes.
    const bool hitTest = pointerEvent || pointer.present;
    if (hitTest) {
        CollectFrame();
        RoutePointer(pointer);
    } else {
        s.overUI = false;
        s.gestureOnUI = false;
        s.hovered = nullptr;
    }
    s.fieldHadKeys = s.focused.Get() != nullptr;
    bool handled = pointerEvent;
    if (InputField* f = s.focused.Get()) {
        f->ProcessInput(text);
        handled = true;
    }
    // The pointer's callbacks and typing may have destroyed or moved things: collect again for the states.
    // A pointer that only hovers runs no callback.
    const bool statesStale = ControlStatesStale();
    if (handled || (statesStale && !hitTest)) CollectFrame();
    if (hitTest || handled || statesStale) UpdateControlStates(pointer.held);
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
    const HitCandidate* hit = TopmostAt(canvasPoint);
    return hit ? hit->graphic : nullptr;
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
    Walk(PlacedTree(), [&](uint32_t, const UiTree::Node& node, const RectTransform::Placement& pl,
                           const CanvasGroup::Effective& group) {
        if (group.alpha <= 0.0f) return false;
        Button* button = node.button;
        if (!button || !button->enabled() || !group.blocksRaycasts || !button->IsInteractable()) return true;
        glm::mat2 linear{glm::vec2(pl.toCanvas[0]), glm::vec2(pl.toCanvas[1])};
        float area = std::abs(glm::determinant(linear)) * pl.rect.width * pl.rect.height;
        if (area <= 0.0f) return true;
        found(*node.object, *button);
        return true;
    });
}

}  // namespace

std::vector<UiSystem::ButtonInfo> UiSystem::ShownButtons() {
    std::vector<ButtonInfo> out;
    ForEachShownButton([&](GameObject& go, Button&) {
        Text* label = go.GetComponentInChildren<Text>();
        glm::vec2 corner{0}, size{0};
        if (auto* rect = go.GetComponent<RectTransform>()) {
            const Rect r = rect->canvasRect();
            corner = {r.xMin(), r.yMin()};
            size = {r.width, r.height};
        }
        out.push_back({PathOf(go.transform()), label ? label->text() : std::string(), corner, size});
    });
    return out;
}

std::vector<UiSystem::TextInfo> UiSystem::ShownTexts() {
    std::vector<TextInfo> out;
    const glm::vec2 screen = Canvas::SizeFor(Canvas::screenSize().x, Canvas::screenSize().y);
    Walk(PlacedTree(), [&](uint32_t, const UiTree::Node& node, const RectTransform::Placement& pl,
                           const CanvasGroup::Effective& group) {
        if (group.alpha <= 0.0f) return false;
        // On screen: some of its rectangle inside the canvas (closed panels are parked outside it or
        // scaled to nothing).
        glm::vec2 low(1e30f), high(-1e30f);
        for (glm::vec2 corner :
             {glm::vec2(pl.rect.xMin(), pl.rect.yMin()), glm::vec2(pl.rect.xMax(), pl.rect.yMax()),
              glm::vec2(pl.rect.xMin(), pl.rect.yMax()), glm::vec2(pl.rect.xMax(), pl.rect.yMin())}) {
            glm::vec2 c = glm::vec2(pl.toCanvas * glm::vec3(corner, 1.0f));
            low = glm::min(low, c);
            high = glm::max(high, c);
        }
        if (high.x <= low.x || high.y <= low.y || high.x <= 0 || high.y <= 0 || low.x >= screen.x ||
            low.y >= screen.y)
            return true;
        for (const UiTree::Part& part : PlacedTree().parts(node)) {
            Text* text = part.text;
            if (!text || !text->enabled() || text->text().empty() || text->color().a <= 0.0f) continue;
            const glm::mat2 linear{glm::vec2(pl.toCanvas[0]), glm::vec2(pl.toCanvas[1])};
            const float scale = std::sqrt(std::abs(glm::determinant(linear)));
            out.push_back({PathOf(node.object->transform()), text->text(), text->missingGlyphs(),
                           text->fontSize() * scale});
        }
        return true;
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
    Walk(s.tree, [&](uint32_t, const UiTree::Node& node, const RectTransform::Placement& pl,
                     const CanvasGroup::Effective& group) {
        if (group.alpha <= 0.0f) return false;
        Selectable* control = node.button;
        if (!control) control = node.field;
        if (control && control->isActiveAndEnabled() && Reachable(*control, pl))
            s.navigable.push_back({control, node.button, CenterOf(pl)});
        return true;
    });
}

// The control the keys start from: one marked to take the first focus, else the topmost button that Return
// clicks, else the first.
Selectable* DefaultControl() {
    const auto& nav = S().navigable;
    for (const auto& item : nav)
        if (item.control->firstKeyFocus) return item.control;
    for (size_t i = nav.size(); i-- > 0;)
        if (Button* button = nav[i].button)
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
        if (Button* button = nav[i].button)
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

void UiSystem::CaptureNextKey(std::function<void(const std::string&)> onKey) {
    S().keyCapture = std::move(onKey);
}

bool UiSystem::capturingKey() {
    return static_cast<bool>(S().keyCapture);
}

void UiSystem::HandleKeys(const std::vector<std::string>& keysDown, bool shiftHeld) {
    State& s = S();
    if (s.keyCapture && !keysDown.empty()) {
        auto capture = std::move(s.keyCapture);
        s.keyCapture = nullptr;
        capture(keysDown.front());
        return;
    }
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
    GlyphAtlas::Shared().BeginFrame();
    InputField* focused = S().focused.Get();
    Text* caretLabel = focused ? focused->textComponent.Get() : nullptr;
    Selectable* keyFocus = S().keyFocus.Get();
    GameObject* ringed = keyFocus ? keyFocus->gameObject() : nullptr;
    const UiTree& tree = PlacedTree();
    const auto& nodes = tree.nodes();
    for (const UiTree::Root& root : tree.roots()) {
        mesh.SetCanvasScale(root.canvas->scaleFactor());
        for (uint32_t i = root.node; i < nodes[root.node].end;) {
            const RectTransform::Placement& pl = tree.placement(i);
            const float alpha = tree.group(i).alpha;
            if (alpha <= 0.0f) {  // nothing below can show
                i = nodes[i].end;
                continue;
            }
            for (const UiTree::Part& part : tree.parts(nodes[i])) {
                Graphic* g = part.graphic;
                if (!g || !g->enabled()) continue;
                if (part.text) mesh.SetAtlas(&GlyphAtlas::Shared());
                g->Populate(mesh, pl, alpha);
                if (g == caretLabel) focused->PopulateCaret(mesh, pl.toCanvas);
            }
            if (nodes[i].object == ringed) AddFocusRing(mesh, pl, alpha);
            ++i;
        }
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

void UiSystem::AbandonGraphics() {
    State& s = S();
    if (s.renderer) s.renderer->Abandon();
    s.renderer.reset();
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
    s.keyCapture = nullptr;
    s.overUI = false;
    s.gestureOnUI = false;
    // The next world's interface is new: nothing seen of this one holds.
    s.tree.Invalidate();
    s.laidOutTree = s.laidOutSizes = s.statesTree = 0;
    s.statesKeyFocus = nullptr;
    s.candidates.clear();
    s.selectables.clear();
    s.navigable.clear();
}

}  // namespace engine::ui

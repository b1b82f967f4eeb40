#pragma once
// UiSystem: the toolkit's driver. Once per frame, after the Update hooks, the App calls Update with the
// pointer and the typed text; after the 3D pass it calls Render, which draws every active canvas. Layout,
// hit-testing, text measuring and building the mesh need no GL context; only Render does.
//
// Hit-testing: the topmost graphic under the pointer that is a raycast target wins (later siblings and later
// canvases draw on top); a canvas group that does not block raycasts lets the pointer through its subtree.
// The press goes to the first control on the hit graphic or its parents, and does nothing if it is not
// interactable.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Graphic;
class InputField;
class Selectable;
class UiMesh;

class UiSystem {
  public:
    static void Update(const PointerState& pointer, const TextInputState& text, int drawableW, int drawableH);
    // Draws every active root canvas over what is on screen (GL 3.3 core or GLES 3.0 context current).
    static void Render(int drawableW, int drawableH);
    // Frees the GL objects; call while the context is still current, before it goes.
    static void ReleaseGraphics();
    // Forgets the interface's GL objects without deleting them: their context is gone (lost or made again).
    // The next draw makes them anew, the glyph atlas included.
    static void AbandonGraphics();

    // Whether the pointer was over a blocking interface element in this frame's Update (gameplay ignores
    // presses there).
    static bool IsPointerOverUI();
    // Whether the pointer's current press (or the one released this frame) went down over a blocking
    // interface element: the whole gesture belongs to the interface, and gameplay ignores its hold, drag and
    // release.
    static bool IsGestureOnUI();
    // A press came down at `position` this frame: decides at once whether its gesture belongs to the
    // interface, so that gameplay sees the answer on the press frame itself (the App calls it before the
    // frame's Update; Update decides again after the frame's changes).
    static void NotePress(glm::vec2 position);
    // The topmost raycast-target graphic at a canvas point, or null.
    static Graphic* Raycast(glm::vec2 canvasPoint);
    // The centre in canvas units of the element at an object path ("Canvas/NamePanel/Confirm").
    static std::optional<glm::vec2> FindElementCenter(std::string_view path);
    struct ButtonInfo {
        std::string path;     // object path from the root
        std::string label;    // the first text label under the button ("" if none)
        glm::vec2 corner{0};  // its bottom left on the canvas, in canvas units
        glm::vec2 size{0};    // on the canvas, in canvas units (scaled as it is drawn)
    };
    // Buttons on screen now: active, interactable, in a blocking group, not faded out or scaled to nothing.
    static std::vector<ButtonInfo> ShownButtons();
    struct TextInfo {
        std::string path;  // object path from the root
        std::string text;
        int missingGlyphs;  // letters drawn without a glyph of any font (as boxes)
        float size = 0;     // the font size as drawn, in canvas units
    };
    // Texts on screen now: labels with text, active and enabled, not faded out, in drawing order.
    static std::vector<TextInfo> ShownTexts();

    // Keyboard and gamepad work on the interface, after Update (the App calls it with the key names pressed
    // this frame). Tab / Shift+Tab and the arrows move the key focus between the buttons and text fields a
    // click could reach; Return clicks the focused button or starts editing the focused field. Without a
    // key focus, Return and Escape click the topmost shown button that takes them among its shortcuts.
    // While a field is edited, the keys are its own, but for Tab, Up and Down, which leave it, and Escape,
    // which ends the edit; the Return that ends an edit also clicks the button Return answers.
    static void HandleKeys(const std::vector<std::string>& keysDown, bool shiftHeld);
    // The next key pressed goes to `onKey` alone (binding a key in the settings): nothing navigates, clicks
    // or answers a shortcut with it. An empty function cancels a capture that waits.
    static void CaptureNextKey(std::function<void(const std::string&)> onKey);
    static bool capturingKey();
    // The control the keys work on (drawn with a focus ring), or null: nothing has it until a navigation
    // key, and a press of the mouse or a finger takes it away.
    static Selectable* keyFocus();
    // For this frame, Left and Right belong to gameplay (they steer) and do not move the key focus.
    static void LeaveSidewaysKeysToGameplay();

    // Text input focus. The hook (set by the App) starts or stops the platform's text input.
    static InputField* focusedInputField();
    static void Focus(InputField* field);
    static void SetTextInputHook(std::function<void(bool active)> hook);

    // Fills `mesh` with every active canvas as drawn at this drawable size (what Render uploads).
    static void BuildMesh(UiMesh& mesh, int drawableW, int drawableH);
    static int lastDrawCalls();
    // Forgets the press, hover and focus (a test's world going away).
    static void Reset();
};

}  // namespace engine::ui

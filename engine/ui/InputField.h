#pragma once
// InputField: a one-line text entry in any script. A tap focuses it, and the whole text is selected then, so
// typing replaces it; while focused it takes the text UiSystem feeds it each frame (typed UTF-8, Backspace
// and Delete, which repeat while held, the arrows, Home and End, Ctrl+A to select everything again, Enter),
// shows a blinking caret where the next letter goes, and asks the platform to start text input (UiSystem's
// text input hook). Enter, or a press anywhere else, ends the edit (onEndEdit).

#include <string>

#include "engine/ui/EventList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Text;
class UiMesh;

class InputField : public Behaviour<InputField, Selectable> {
  public:
    // The label that shows the typed text, and the hint shown while there is none.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    EventList<const std::string&> onValueChanged;
    EventList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; fires onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Most code points the text may hold; 0 = no limit.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    // Caret blinks per second.
    float caretBlinkRate = 0.85f;
    float caretWidth = 4.0f;  // canvas units
    glm::vec4 caretColor{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 selectionColor{0.25f, 0.55f, 1.0f, 0.35f};

    bool isFocused() const;
    // Where the next letter goes, in code points from the start; whether the whole text is selected.
    size_t caretPosition() const { return caret_; }
    bool allSelected() const { return selectAll_; }
    void SelectAll() { selectAll_ = !text_.empty(); }
    void ActivateInputField();
    void DeactivateInputField();
    // Applies one frame of typing; UiSystem calls it while this field has the focus.
    void ProcessInput(const TextInputState& input);
    // Whether the blinking caret shows now (real time since the focus began).
    bool caretVisible() const;
    // Adds the caret (or the selection); UiSystem calls it right after drawing textComponent.
    void PopulateCaret(UiMesh& mesh, const glm::mat3& textToCanvas) const;

    void RefreshVisuals() override;
    void OnPointerClick(glm::vec2 canvasPoint) override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    void OnFocusChanged(bool focused);

    // One press of an editing key, or a repeat of a held one.
    void Backspace();
    void Delete();
    void MoveCaret(int step);
    // The keys of `input` this frame, held keys repeating.
    void ApplyKeys(const TextInputState& input);
    void Insert(const std::string& typed);
    void Changed(const std::string& before);

    std::string text_;
    int characterLimit_ = 0;
    float focusTime_ = 0.0f;
    size_t caret_ = 0;  // code points
    bool selectAll_ = false;
    // The held key that repeats and when it repeats next (real time).
    int repeatKey_ = -1;
    float repeatAt_ = 0.0f;
};

}  // namespace engine::ui

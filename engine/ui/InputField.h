#pragma once
// InputField: a one-line text entry. A tap focuses it; while focused it takes the text UiSystem feeds it each
// frame (typed UTF-8, backspace, enter), shows a blinking caret after the text, and asks the platform to
// start text input (UiSystem's text input hook). Enter, or a press anywhere else, ends the edit (onEndEdit).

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

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    // Applies one frame of typing; UiSystem calls it while this field has the focus.
    void ProcessInput(const TextInputState& input);
    // Whether the blinking caret shows now (real time since the focus began).
    bool caretVisible() const;
    // Adds the caret after the text; UiSystem calls it right after drawing textComponent.
    void PopulateCaret(UiMesh& mesh, const glm::mat3& textToCanvas) const;

    void RefreshVisuals() override;
    void OnPointerClick(glm::vec2 canvasPoint) override;
    void OnDisable() override;

  private:
    friend class UiSystem;
    void OnFocusChanged(bool focused);

    std::string text_;
    int characterLimit_ = 0;
    float focusTime_ = 0.0f;
};

}  // namespace engine::ui

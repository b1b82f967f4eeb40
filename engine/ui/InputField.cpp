#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void InputField::SetText(std::string text) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    if (characterLimit_ > 0) text.resize(utf8::Truncate(text, static_cast<size_t>(characterLimit_)).size());
    text_ = std::move(text);
    RefreshVisuals();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    SetTextWithoutNotify(text_);
}

bool InputField::isFocused() const {
    return UiSystem::focusedInputField() == this;
}

void InputField::ActivateInputField() {
    if (IsInteractable()) UiSystem::Focus(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) UiSystem::Focus(nullptr);
}

void InputField::OnFocusChanged(bool focused) {
    if (focused) {
        focusTime_ = Time::realtimeSinceStartup();
    } else {
        onEndEdit.Invoke(text_);
    }
}

void InputField::ProcessInput(const TextInputState& input) {
    std::string edited = text_;
    if (input.backspace) utf8::PopBack(edited);
    if (!input.text.empty()) {
        std::vector<char32_t> typed;
        utf8::Decode(input.text, typed);
        size_t count = utf8::CodepointCount(edited);
        for (char32_t cp : typed) {
            if (cp < 0x20 || cp == 0x7F) continue;  // control characters are not text
            if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
            utf8::Append(edited, cp);
            ++count;
        }
    }
    if (edited != text_) {
        text_ = std::move(edited);
        RefreshVisuals();
        onValueChanged.Invoke(text_);
    }
    if (input.enter) DeactivateInputField();
}

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    if (caretBlinkRate <= 0.0f) return true;
    float period = 1.0f / caretBlinkRate;
    float phase = std::fmod(Time::realtimeSinceStartup() - focusTime_, period);
    return phase < period * 0.5f;
}

void InputField::PopulateCaret(UiMesh& mesh, const glm::mat3& textToCanvas) const {
    Text* label = textComponent.Get();
    if (!label || !caretVisible()) return;
    Font* font = label->font();
    if (!font) return;
    const TextLayout& layout = label->Layout();
    float size = label->resolvedFontSize();
    glm::vec2 pen = layout.endPen();
    if (layout.glyphs().empty()) {
        // No text: the caret stands where the first letter would, by the label's alignment.
        Rect r = label->rectTransform() ? label->rectTransform()->rect() : Rect{};
        float lineHeight = font->lineHeight() * size;
        float top = r.yMax() - (r.height - lineHeight) * (1.0f - VerticalFactor(label->ReadingAlignment()));
        pen = {r.xMin() + r.width * HorizontalFactor(label->ReadingAlignment()),
               top - (lineHeight - (font->ascent() - font->descent()) * size) * 0.5f - font->ascent() * size};
    }
    Rect caret{pen.x + 2.0f, pen.y + font->descent() * size, caretWidth,
               (font->ascent() - font->descent()) * size};
    mesh.AddShape(textToCanvas, caret, Shape::RoundedRect, caretColor);
}

void InputField::RefreshVisuals() {
    if (Text* label = textComponent.Get(); label && label->text() != text_) label->SetText(text_);
    if (Graphic* hint = placeholder.Get()) hint->SetCrossFadeAlpha(text_.empty() ? 1.0f : 0.0f);
}

void InputField::OnPointerClick(glm::vec2 /*canvasPoint*/) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine::ui

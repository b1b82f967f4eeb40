/*
 * Edits one UTF-8 string through a caret counted in code points and a flag that selects the whole
 * text; byte offsets are worked out just before an insert or erase. ProcessInput takes a frame
 * through select all, the editing keys and typed text, then compares the result with the text it
 * began with, so listeners hear of a frame's edits once. UiSystem holds the focus: activating and
 * deactivating only ask it for a change, and OnFocusChanged starts and ends the edit.
 * RefreshVisuals passes the text to the label, whose layout PopulateCaret reads to place the
 * caret.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // Compared after the cut to the limit: with a limit of 3 and "abc" held, setting "abcd" leaves
    // "abc" and fires nothing.
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    // The limit counts code points but resize counts bytes, so the cut is made at the byte length
    // of the truncated text and never splits a letter.
    if (characterLimit_ > 0) text.resize(utf8::Truncate(text, static_cast<size_t>(characterLimit_)).size());
    text_ = std::move(text);
    caret_ = utf8::CodepointCount(text_);
    selectAll_ = false;
    RefreshVisuals();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Setting the text again cuts it to the new limit. It also moves the caret to the end and
    // drops the selection, without firing onValueChanged.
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
    // A key held across a change of focus must not go on repeating in the new edit.
    repeatKey_ = -1;
    if (focused) {
        // The text as it stands is selected: the first letter typed replaces it.
        focusTime_ = Time::realtimeSinceStartup();
        caret_ = utf8::CodepointCount(text_);
        SelectAll();
    } else {
        selectAll_ = false;
        onEndEdit.Invoke(text_);
    }
}

namespace {

// The byte where code point `index` of `text` starts.
size_t ByteOf(const std::string& text, size_t index) {
    return utf8::Truncate(text, index).size();
}

// A held editing key repeats this long after its press, then at this interval (seconds of real time).
constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 0.05f;

}  // namespace

void InputField::Backspace() {
    if (selectAll_) {
        text_.clear();
        caret_ = 0;
        selectAll_ = false;
    } else if (caret_ > 0) {
        // Both offsets are taken before the erase, so a letter of several bytes goes as a whole:
        // in "aéb" with the caret at 2, bytes 1 and 2 are removed.
        size_t from = ByteOf(text_, caret_ - 1), to = ByteOf(text_, caret_);
        text_.erase(from, to - from);
        --caret_;
    }
}

void InputField::Delete() {
    if (selectAll_) {
        Backspace();
    } else if (caret_ < utf8::CodepointCount(text_)) {
        size_t from = ByteOf(text_, caret_), to = ByteOf(text_, caret_ + 1);
        // The caret index stays: the letters after it move up to it.
        text_.erase(from, to - from);
    }
}

void InputField::MoveCaret(int step) {
    const size_t count = utf8::CodepointCount(text_);
    if (selectAll_) {
        // The selection gives way to a caret at the end the arrow points to.
        caret_ = step < 0 ? 0 : count;
        selectAll_ = false;
        return;
    }
    if (step < 0 && caret_ > 0) --caret_;
    if (step > 0 && caret_ < count) ++caret_;
}

void InputField::ApplyKeys(const TextInputState& input) {
    // Left and Right follow the text's direction: in Arabic or Hebrew, Left moves on through the text.
    Text* label = textComponent.Get();
    // The direction comes from the label's first line, so an empty text or layout must be ruled
    // out before front() is read; such a field counts as left to right.
    const bool rightToLeft = label && !label->text().empty() && !label->Layout().lines().empty() &&
                             label->Layout().lines().front().rightToLeft;
    const int forward = rightToLeft ? -1 : 1;
    // The order here, in `held` and in the switch must agree: 0 Backspace, 1 Delete, 2 Left, 3
    // Right. Either Backspace signal counts, and both in one frame make a single press.
    const bool pressed[] = {input.pressed.backspace || input.backspace, input.pressed.del, input.pressed.left,
                            input.pressed.right};
    const bool held[] = {input.held.backspace, input.held.del, input.held.left, input.held.right};
    auto act = [&](int key) {
        switch (key) {
            case 0:
                Backspace();
                break;
            case 1:
                Delete();
                break;
            case 2:
                MoveCaret(-forward);
                break;
            default:
                MoveCaret(forward);
                break;
        }
    };
    const float now = Time::realtimeSinceStartup();
    for (int key = 0; key < 4; ++key) {
        if (!pressed[key]) continue;
        act(key);
        // When several keys go down in one frame each acts once, but only the last in this order
        // goes on to repeat.
        repeatKey_ = key;
        repeatAt_ = now + kRepeatDelay;
    }
    // Checked after the presses, so a key already up again in the frame of its press acts once and
    // does not repeat.
    if (repeatKey_ >= 0 && !held[repeatKey_]) repeatKey_ = -1;
    // A slow frame repeats as often as the time it took holds, within reason.
    for (int repeats = 0; repeatKey_ >= 0 && now >= repeatAt_ && repeats < 8; ++repeats) {
        act(repeatKey_);
        // Stepping from the due time, not from now, keeps the rate independent of the frame rate.
        // A key pressed at 0 s and next seen at 0.62 s repeats for 0.50, 0.55 and 0.60, and is due
        // again at 0.65.
        repeatAt_ += kRepeatInterval;
    }
    // After eight repeats the remaining backlog is dropped, or a long stall would go on deleting
    // letters over the next frames.
    if (repeatKey_ >= 0 && now >= repeatAt_) repeatAt_ = now + kRepeatInterval;
    if (input.pressed.home || input.pressed.end) {
        caret_ = input.pressed.home ? 0 : utf8::CodepointCount(text_);
        selectAll_ = false;
    }
}

void InputField::Insert(const std::string& typed) {
    std::vector<char32_t> letters;
    utf8::Decode(typed, letters);
    std::string added;
    size_t count = utf8::CodepointCount(text_);
    bool any = false;
    for (char32_t cp : letters) {
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;  // control characters are not text
        // The selection is cleared only at the first real letter, so input made up of control
        // characters leaves the text alone. The count restarts at 0, giving the new text the whole
        // limit.
        if (!any && selectAll_) {
            // The selection is replaced by what is typed.
            text_.clear();
            caret_ = count = 0;
            selectAll_ = false;
        }
        any = true;
        // Letters past the limit are dropped: with a limit of 5 and "abcd" held, typing "xyz" adds
        // only "x".
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        utf8::Append(added, cp);
        ++count;
    }
    if (added.empty()) return;
    text_.insert(ByteOf(text_, caret_), added);
    caret_ += utf8::CodepointCount(added);
}

void InputField::Changed(const std::string& before) {
    if (text_ == before) return;
    // The label is brought up to date before the listeners run, so they see it showing the new
    // text.
    RefreshVisuals();
    onValueChanged.Invoke(text_);
}

void InputField::ProcessInput(const TextInputState& input) {
    const std::string before = text_;
    // Select all comes first so that a key or letter of the same frame acts on the selection.
    // Enter comes last, so the frame's typing is in the text and reported before the focus is
    // given up.
    if (input.selectAll) SelectAll();
    ApplyKeys(input);
    if (!input.text.empty()) Insert(input.text);
    Changed(before);
    if (input.enter) DeactivateInputField();
}

bool InputField::caretVisible() const {
    if (!isFocused()) return false;
    // A rate of zero or less means a steady caret, and keeps the division below from dividing by
    // zero.
    if (caretBlinkRate <= 0.0f) return true;
    float period = 1.0f / caretBlinkRate;
    float phase = std::fmod(Time::realtimeSinceStartup() - focusTime_, period);
    // The caret shows in the first half of each period, so it is visible as soon as the focus
    // begins. At 0.85 blinks per second the period is about 1.18 s, with 0.59 s of it shown.
    return phase < period * 0.5f;
}

void InputField::PopulateCaret(UiMesh& mesh, const glm::mat3& textToCanvas) const {
    Text* label = textComponent.Get();
    if (!label || !caretVisible()) return;
    Font* font = label->font();
    if (!font) return;
    // This refers to the buffer all labels share, so no other label may be measured until the
    // drawing is done. The size read next comes from the fit this call has just stored.
    const TextLayout& layout = label->Layout();
    float size = label->resolvedFontSize();
    if (selectAll_ && !layout.glyphs().empty()) {
        // The selection: a band over the whole text, which the next letter typed replaces.
        float left = layout.glyphs().front().pen.x, right = left;
        // Glyphs need not be listed from left to right, so the ends are searched for instead of
        // taken from the first and last.
        for (const TextLayout::Placed& g : layout.glyphs()) {
            left = std::min(left, g.pen.x);
            right = std::max(right, g.pen.x + g.advance);
        }
        const float baseline = layout.glyphs().front().pen.y;
        // Descent is negative, so the band starts below the baseline: with ascent 0.8, descent
        // -0.2 and size 40 it starts 8 units under it and is 40 high.
        Rect band{left - 2.0f, baseline + font->descent() * size, right - left + 4.0f,
                  (font->ascent() - font->descent()) * size};
        mesh.AddShape(textToCanvas, band, Shape::RoundedRect, selectionColor, 6.0f);
        return;
    }
    glm::vec2 pen = layout.CaretPen(caret_);
    if (layout.glyphs().empty()) {
        // No text: the caret stands where the first letter would, by the label's alignment.
        Rect r = label->rectTransform() ? label->rectTransform()->rect() : Rect{};
        float lineHeight = font->lineHeight() * size;
        // A vertical factor of 1 puts the line at the top of the rectangle and 0 at the bottom. In
        // a height of 100, a line of 40 with factor 0.5 starts 30 below the top edge.
        float top = r.yMax() - (r.height - lineHeight) * (1.0f - VerticalFactor(label->ReadingAlignment()));
        pen = {r.xMin() + r.width * HorizontalFactor(label->ReadingAlignment()),
               top - (lineHeight - (font->ascent() - font->descent()) * size) * 0.5f - font->ascent() * size};
    }
    Rect caret{pen.x + 2.0f, pen.y + font->descent() * size, caretWidth,
               (font->ascent() - font->descent()) * size};
    mesh.AddShape(textToCanvas, caret, Shape::RoundedRect, caretColor);
}

void InputField::RefreshVisuals() {
    // This runs every frame, so the label is set only when its text differs.
    if (Text* label = textComponent.Get(); label && label->text() != text_) label->SetText(text_);
    if (Graphic* hint = placeholder.Get()) hint->SetCrossFadeAlpha(text_.empty() ? 1.0f : 0.0f);
}

void InputField::OnPointerClick(glm::vec2 /*canvasPoint*/) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Giving up the focus here ends the edit of a field that is switched off while being typed in.
    DeactivateInputField();
}

}  // namespace engine::ui

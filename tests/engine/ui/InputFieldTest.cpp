// Typing into a field: focus on tap, UTF-8 text, backspace by code point, the character limit, the end of an
// edit, the platform's text input switched on and off, the selection a focus makes, held keys and the caret.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

// Drives an input field with simulated taps and typing, then checks its text, its label and
// placeholder, its events and the calls that switch platform text input on and off. The fixture
// puts the field on a background panel with the label and placeholder as children, and records
// every event and hook call in vectors. Those vectors keep order and repeats, so a test can prove
// that something happened exactly once. Typing is dropped without focus, so a test that types
// calls Focus() first.
struct FieldFixture : UiFixture {
    FieldFixture() {
        Image* background = Panel("NameField", {0, 300}, {800, 120});
        field = background->gameObject()->AddComponent<InputField>();
        label =
            Element("Text", {0, 0}, {760, 100}, background->gameObject())->gameObject()->AddComponent<Text>();
        hint = Element("Placeholder", {0, 0}, {760, 100}, background->gameObject())
                   ->gameObject()
                   ->AddComponent<Text>();
        hint->SetText("Enter name...");
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& s) { values.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        UiSystem::SetTextInputHook([this](bool on) { platformInput.push_back(on); });
    }
    // The hook is set on UiSystem itself and captures this fixture, so it is cleared here before
    // the vector it writes to is gone.
    ~FieldFixture() override { UiSystem::SetTextInputHook(nullptr); }
    void Focus() { Tap(At({0, 300})); }

    InputField* field;
    Text* label;
    Text* hint;
    std::vector<std::string> values, ended;
    std::vector<bool> platformInput;
};

}  // namespace

TEST_F(FieldFixture, TypesOnlyWhileFocused) {
    Type("ignored");
    EXPECT_EQ(field->text(), "");
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(platformInput, (std::vector<bool>{true}));
    Type("Zoë ");
    Type("Ça");
    EXPECT_EQ(field->text(), "Zoë Ça");
    EXPECT_EQ(label->text(), "Zoë Ça");
    EXPECT_FLOAT_EQ(hint->crossFadeAlpha(), 0.0f);
    // One notification per Type call, each carrying the whole text so far rather than the piece
    // just typed.
    EXPECT_EQ(values, (std::vector<std::string>{"Zoë ", "Zoë Ça"}));
}

TEST_F(FieldFixture, BackspaceRemovesWholeCodePoints) {
    Focus();
    // Three code points in five bytes: removing a single byte would leave half of "é" behind.
    Type("añé");
    Type("", true);
    EXPECT_EQ(field->text(), "añ");
    Type("", true);
    Type("", true);
    Type("", true);  // on an empty field: nothing happens
    EXPECT_EQ(field->text(), "");
    EXPECT_FLOAT_EQ(hint->crossFadeAlpha(), 1.0f);
    EXPECT_EQ(values.size(), 4u);  // "añé", "añ", "a", ""
}

TEST_F(FieldFixture, CharacterLimitCountsCodePoints) {
    field->SetCharacterLimit(5);
    Focus();
    Type("ÅÄÖ");
    Type("üßx");  // only two more fit
    EXPECT_EQ(field->text(), "ÅÄÖüß");
    Type("\x01\t");  // control characters are not text
    EXPECT_EQ(field->text(), "ÅÄÖüß");

    // Lowering the limit cuts the text already there, at once and by code points: "ÅÄ" is two
    // characters but four bytes.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->text(), "ÅÄ");
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(FieldFixture, EnterOrAPressElsewhereEndsTheEdit) {
    Focus();
    Type("Ava", false, true);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ava"}));
    Focus();
    TextInputState end;
    end.pressed.end = true;  // the caret after "Ava", which the focus selected
    Frame({last, false, false, false}, end);
    Type("n");
    Tap(At({0, -600}));  // on nothing
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ava", "Avan"}));
    EXPECT_EQ(platformInput, (std::vector<bool>{true, false, true, false}));
    Focus();
    field->gameObject()->SetActive(false);  // a field that goes away gives the focus up
    EXPECT_EQ(UiSystem::focusedInputField(), nullptr);
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(FieldFixture, CaretBlinksWhileFocused) {
    EXPECT_FALSE(field->caretVisible());
    Focus();
    int shown = 0, hidden = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        (field->caretVisible() ? shown : hidden)++;
    }
    // The two counts add up to 120, so each must lie between 31 and 89; the wide margin leaves the
    // exact blink rate and phase open.
    EXPECT_GT(shown, 30);
    EXPECT_GT(hidden, 30);
}

TEST_F(FieldFixture, SettingTextByCodeNotifiesOnce) {
    field->SetText("Player1234");
    // Setting an equal text again raises no event. The label follows without focus and without a
    // frame.
    field->SetText("Player1234");
    EXPECT_EQ(values, (std::vector<std::string>{"Player1234"}));
    EXPECT_EQ(label->text(), "Player1234");
}

namespace {

TextInputState Keys(TextInputState::Keys pressed, TextInputState::Keys held = {}) {
    TextInputState input;
    input.pressed = pressed;
    input.held = held;
    return input;
}

}  // namespace

// A field that takes the focus selects its text: typing replaces it (a generated name gives way to the typed
// one), Backspace clears it, and Ctrl+A selects everything again.
TEST_F(FieldFixture, TheTextIsSelectedOnFocusAndWhatIsTypedReplacesIt) {
    field->SetText("Player1234");
    Focus();
    EXPECT_TRUE(field->allSelected());
    Type("Maya");
    EXPECT_EQ(field->text(), "Maya");
    EXPECT_FALSE(field->allSelected());
    Type(" Li");
    EXPECT_EQ(field->text(), "Maya Li");

    TextInputState selectAll;
    selectAll.selectAll = true;
    Frame({last, false, false, false}, selectAll);
    EXPECT_TRUE(field->allSelected());
    Type("", true);
    EXPECT_EQ(field->text(), "");
    Type("小明");
    EXPECT_EQ(field->text(), "小明");
}

// Held, Backspace waits a moment and then goes on deleting until it is let go.
TEST_F(FieldFixture, AHeldBackspaceRepeatsUntilItIsLetGo) {
    field->SetText("abcdefghijklmnopqrstuvwxyz");
    Focus();
    Frame({last, false, false, false}, Keys({.end = true}));  // the caret at the end, nothing selected
    Frame({last, false, false, false}, Keys({.backspace = true}, {.backspace = true}));
    EXPECT_EQ(field->text(), "abcdefghijklmnopqrstuvwxy");
    for (int i = 0; i < 24; ++i)  // 0.4 s: no repeat yet
        Frame({last, false, false, false}, Keys({}, {.backspace = true}));
    EXPECT_EQ(field->text(), "abcdefghijklmnopqrstuvwxy");
    for (int i = 0; i < 30; ++i)  // 0.5 s more: about ten repeats
        Frame({last, false, false, false}, Keys({}, {.backspace = true}));
    const size_t held = field->text().size();
    EXPECT_LE(held, 25u - 6u);
    EXPECT_GE(held, 25u - 14u);
    for (int i = 0; i < 30; ++i)  // let go: nothing more goes
        Frame({last, false, false, false});
    EXPECT_EQ(field->text().size(), held);
}

// The arrows, Home and End move the caret, and what is typed goes in there; in a right-to-left name Left
// moves on through the text.
TEST_F(FieldFixture, ArrowsHomeAndEndMoveTheCaretWhereTypingGoes) {
    field->SetText("Hop");
    Focus();
    Frame({last, false, false, false}, Keys({.home = true}));
    EXPECT_EQ(field->caretPosition(), 0u);
    Type("Herd ");
    EXPECT_EQ(field->text(), "Herd Hop");
    Frame({last, false, false, false}, Keys({.right = true}));
    Frame({last, false, false, false}, Keys({.right = true}));
    Type("-");
    EXPECT_EQ(field->text(), "Herd Ho-p");
    Frame({last, false, false, false}, Keys({.del = true}));
    Frame({last, false, false, false}, Keys({.end = true}));
    Type("!");
    EXPECT_EQ(field->text(), "Herd Ho-!");

    field->SetText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");  // shalom
    Frame({last, false, false, false}, Keys({.home = true}));
    Frame({last, false, false, false}, Keys({.left = true}));
    EXPECT_EQ(field->caretPosition(), 1u) << "Left reads on in Hebrew";
    Frame({last, false, false, false}, Keys({.right = true}));
    EXPECT_EQ(field->caretPosition(), 0u);
}

// Control characters, the C0 and DEL and the C1 set (a next-line U+0085 among them), are not text: typed
// among letters they are left out.
TEST_F(FieldFixture, ControlCharactersAreLeftOut) {
    Focus();
    Type(
        "a\x01"
        "b\xC2\x85"
        "c\x7F\xC2\x9F"
        "d");
    EXPECT_EQ(field->text(), "abcd");
}

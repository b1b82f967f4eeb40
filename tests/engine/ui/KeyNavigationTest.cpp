// The interface without a mouse: Tab and the arrows move the key focus between the controls a click could
// reach, Return clicks the focused one, and Return and Escape answer through the buttons' shortcuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

// A small form, in drawing order: a name field at the top, "No" and "Yes" side by side below it (Yes answers
// Return), "Back" at the bottom (it answers Escape), and "Hidden" under a sheet that covers it.
struct Form : UiFixture {
    Form() {
        Image* box = Panel("Name", {0, 400}, {600, 120});
        field = box->gameObject()->AddComponent<InputField>();
        field->targetGraphic = box;
        RectTransform* label = Element("Text", {0, 0}, {600, 120}, box->gameObject());
        Text* typed = label->gameObject()->AddComponent<Text>();
        typed->SetRaycastTarget(false);
        field->textComponent = typed;

        no = MakeButton("No", {-250, 0});
        yes = MakeButton("Yes", {250, 0});
        yes->shortcuts = {"Return"};
        back = MakeButton("Back", {0, -400});
        back->shortcuts = {"Escape"};
        hidden = MakeButton("Hidden", {0, -800});
        Panel("Sheet", {0, -800}, {1080, 300});  // drawn after it, on top
        Frame();
    }
    Button* MakeButton(const std::string& name, glm::vec2 position) {
        Image* image = Panel(name, position, {300, 150});
        auto* button = image->gameObject()->AddComponent<Button>();
        button->targetGraphic = image;
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // One frame in which these keys went down.
    void Keys(std::vector<std::string> keys, bool shift = false, const TextInputState& text = {}) {
        Frame({last, false, false, false}, text);
        UiSystem::HandleKeys(keys, shift);
    }
    std::string Focused() const {
        Selectable* focus = UiSystem::keyFocus();
        return focus ? focus->gameObject()->name() : "";
    }

    InputField* field;
    Button *no, *yes, *back, *hidden;
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(Form, TabStartsAtTheReturnButtonAndCyclesInDrawingOrderPastWhatIsCovered) {
    EXPECT_EQ(Focused(), "") << "no focus until a navigation key";
    Keys({"Tab"});
    EXPECT_EQ(Focused(), "Yes");
    Frame();
    EXPECT_EQ(yes->state(), Selectable::State::Highlighted) << "the focused button is lit as when hovered";
    Keys({"Tab"});
    EXPECT_EQ(Focused(), "Back");
    Keys({"Tab"});
    EXPECT_EQ(Focused(), "Name") << "round the end, past the covered button";
    EXPECT_TRUE(field->isFocused()) << "a field with the key focus takes the typing";
    Keys({"Tab"}, true);
    EXPECT_EQ(Focused(), "Back") << "Shift+Tab goes back and leaves the field";
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Form, TheArrowsGoToTheNearestControlThatWay) {
    struct Step {
        const char* key;
        const char* focused;
    };
    const Step steps[] = {
        {"Down", "Yes"},                   // the first key only shows the focus
        {"Left", "No"},   {"Left", "No"},  // nothing further left: it stays
        {"Down", "Back"}, {"Down", "Back"}, {"Up", "No"}, {"Right", "Yes"}, {"Up", "Name"},
    };
    for (const Step& step : steps) {
        Keys({step.key});
        EXPECT_EQ(Focused(), step.focused) << step.key;
    }
    Keys({"Down"});
    EXPECT_FALSE(field->isFocused()) << "Down leaves the field";

    // While gameplay steers with them, Left and Right leave the focus where it is.
    const std::string before = Focused();
    UiSystem::LeaveSidewaysKeysToGameplay();
    ASSERT_EQ(before, "No");
    Keys({"Right"});
    EXPECT_EQ(Focused(), before);
    Keys({"Right"});
    EXPECT_EQ(Focused(), "Yes") << "only for the frame it was asked for";
}

TEST_F(Form, ReturnClicksTheFocusedButtonAndOtherwiseTheShortcuts) {
    Keys({"Return"});
    Keys({"Escape"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Yes", "Back"})) << "without a focus: the shortcuts";
    Keys({"Tab"});
    Keys({"Left"});
    Keys({"Return"});
    Keys({"Keypad Enter"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Yes", "Back", "No", "No"}));

    // A button switched off is not clicked, by focus or shortcut.
    no->SetInteractable(false);
    yes->SetInteractable(false);
    Keys({"Return"});
    EXPECT_EQ(clicks.size(), 4u);

    // The covered button is not reached by its shortcut either, when an uncovered one has it.
    hidden->shortcuts = {"Escape"};
    Keys({"Escape"});
    EXPECT_EQ(clicks.back(), "Back");
}

TEST_F(Form, AFieldReachedByKeysTakesTypingAndReturnSendsTheForm) {
    Keys({"Up"});
    Keys({"Up"});
    ASSERT_EQ(Focused(), "Name");
    Keys({}, false, {"Maya", false, false});
    EXPECT_EQ(field->text(), "Maya");
    Keys({"Return"}, false, {"", false, true});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Yes"})) << "the Return that ends the edit sends the form";

    // Escape ends an edit without answering anything.
    Keys({"Return"});  // Return on the focused field edits it again
    ASSERT_TRUE(field->isFocused());
    Keys({"Escape"});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Form, TheFocusShowsAsARingAndAPressTakesItAway) {
    UiMesh plain;
    UiSystem::BuildMesh(plain, width, height);
    Keys({"Tab"});
    UiMesh ringed;
    UiSystem::BuildMesh(ringed, width, height);
    EXPECT_EQ(ringed.quadCount(), plain.quadCount() + 1);

    Tap(At({-250, 0}));
    EXPECT_EQ(Focused(), "") << "the mouse took over";
    EXPECT_EQ(clicks, (std::vector<std::string>{"No"}));
    UiMesh after;
    UiSystem::BuildMesh(after, width, height);
    EXPECT_EQ(after.quadCount(), plain.quadCount());
}

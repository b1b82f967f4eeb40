// What the pointer hits and what a press does: the topmost raycast target wins, canvas groups let the pointer
// through or switch controls off, and a button clicks only when released over itself.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

// Two overlapping buttons: "Back" first (drawn below), "Front" after it (drawn on top), overlapping at the
// centre.
struct TwoButtons : UiFixture {
    TwoButtons() {
        back = MakeButton("Back", {-50, 0});
        front = MakeButton("Front", {50, 0});
        back->onClick.AddListener([this] { clicks += "B"; });
        front->onClick.AddListener([this] { clicks += "F"; });
    }
    Button* MakeButton(const std::string& name, glm::vec2 position) {
        Image* image = Panel(name, position, {200, 100});
        auto* button = image->gameObject()->AddComponent<Button>();
        button->targetGraphic = image;
        return button;
    }
    Button* back;
    Button* front;
    std::string clicks;
};

}  // namespace

TEST_F(TwoButtons, TopmostTargetWinsAndSiblingOrderDecides) {
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, "F");
    Tap(At({-120, 0}));  // only the back one is there
    EXPECT_EQ(clicks, "FB");

    back->transform()->SetAsLastSibling();  // now drawn on top
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, "FBB");
}

TEST_F(TwoButtons, GraphicsThatAreNotTargetsLetThePointerThrough) {
    front->GetComponent<Image>()->SetRaycastTarget(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, "B");
}

TEST_F(TwoButtons, ALabelOnAButtonPassesThePressToTheButton) {
    RectTransform* label = Element("Label", {0, 0}, {200, 100}, front->gameObject());
    label->gameObject()->AddComponent<Text>()->SetText("Front");
    Tap(At({50, 0}));
    EXPECT_EQ(clicks, "F");
}

TEST_F(TwoButtons, CanvasGroupsBlockOrSwitchOff) {
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();

    // Not blocking: the pointer goes through to the button below.
    group->SetBlocksRaycasts(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, "B");
    EXPECT_TRUE(UiSystem::IsPointerOverUI());

    // Blocking but not interactable: the front one takes the press and does nothing with it.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, "B");
    EXPECT_EQ(front->state(), Selectable::State::Disabled);

    // Hidden the way a closed panel is: faded out, neither interactable nor blocking.
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    Tap(At({100, 0}));
    EXPECT_EQ(clicks, "B");
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
}

TEST_F(TwoButtons, ClickFiresOnReleaseOverTheSameButtonOnly) {
    Press(At({100, 0}));
    EXPECT_EQ(clicks, "");  // nothing on the press itself
    EXPECT_EQ(front->state(), Selectable::State::Pressed);
    Release(At({100, 0}));
    EXPECT_EQ(clicks, "F");

    Press(At({100, 0}));
    Drag(At({400, 400}));  // slid off
    EXPECT_NE(front->state(), Selectable::State::Pressed);
    Release(At({400, 400}));
    EXPECT_EQ(clicks, "F");

    Press(At({100, 0}));
    Release(At({-120, 0}));  // released over the other button: neither clicks
    EXPECT_EQ(clicks, "F");

    Press(At({-400, 0}));  // pressed on nothing, released on a button
    Release(At({100, 0}));
    EXPECT_EQ(clicks, "F");

    Frame({At({100, 0}), true, false, true});  // down and up within one frame (a scripted tap)
    EXPECT_EQ(clicks, "FF");
}

TEST_F(TwoButtons, PressedStateTintsWithoutTouchingTheColour) {
    Image* image = front->GetComponent<Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Press(At({100, 0}));
    EXPECT_EQ(image->tint(), front->colors.pressed);
    EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    Release(At({100, 0}));
    EXPECT_EQ(image->tint(), front->colors.highlighted);
}

// A gesture belongs to where it went down: a press on a button keeps the whole drag and its release for the
// interface even off the button, and a press beside the buttons stays the game's even when it slides onto
// one.
TEST_F(TwoButtons, AGestureBelongsToTheInterfaceWhenItWentDownOnIt) {
    Press(At({0, 0}));
    EXPECT_TRUE(UiSystem::IsGestureOnUI());
    Drag(At({0, 500}));
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    EXPECT_TRUE(UiSystem::IsGestureOnUI());
    Release(At({0, 500}));
    EXPECT_TRUE(UiSystem::IsGestureOnUI()) << "the release frame still belongs to it";
    Frame({At({0, 500})});
    EXPECT_FALSE(UiSystem::IsGestureOnUI());

    Press(At({0, 500}));
    EXPECT_FALSE(UiSystem::IsGestureOnUI());
    Drag(At({0, 0}));
    EXPECT_TRUE(UiSystem::IsPointerOverUI());
    EXPECT_FALSE(UiSystem::IsGestureOnUI());
    Release(At({0, 0}));
    EXPECT_FALSE(UiSystem::IsGestureOnUI());
}

TEST_F(TwoButtons, PointerOverUiAndElementLookup) {
    Frame({At({0, 0})});
    EXPECT_TRUE(UiSystem::IsPointerOverUI());
    Frame({At({0, 500})});
    EXPECT_FALSE(UiSystem::IsPointerOverUI());

    auto centre = UiSystem::FindElementCenter("Canvas/Front");
    ASSERT_TRUE(centre.has_value());
    EXPECT_EQ(*centre, At({50, 0}));
    EXPECT_FALSE(UiSystem::FindElementCenter("Canvas/Missing").has_value());

    RectTransform* label = Element("Label", {0, 0}, {100, 50}, front->gameObject());
    label->gameObject()->AddComponent<Text>()->SetText("Go");
    back->SetInteractable(false);
    auto shown = UiSystem::ShownButtons();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].path, "Canvas/Front");
    EXPECT_EQ(shown[0].label, "Go");
    front->transform()->SetLocalScale({0, 0, 0});  // a popup scaled away is not shown
    EXPECT_TRUE(UiSystem::ShownButtons().empty());
}

TEST_F(TwoButtons, HigherCanvasesDrawAndHitOnTop) {
    GameObject* overlay = world.CreateGameObject("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->SetSortingOrder(10);
    Image* cover = Panel("Cover", {0, 0}, {1080, 1920}, overlay);
    Tap(At({100, 0}));
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(UiSystem::Raycast(At({100, 0})), cover);
    overlay->SetActive(false);
    Tap(At({100, 0}));
    EXPECT_EQ(clicks, "F");
}

TEST_F(TwoButtons, AButtonDestroyedByItsOwnClickIsSafe) {
    front->onClick.AddListener([this] { Destroy(front->gameObject()); });
    Tap(At({100, 0}));
    Frame({At({100, 0})});
    EXPECT_EQ(clicks, "F");
    Tap(At({100, 0}));
    EXPECT_EQ(clicks, "F");  // gone: nothing there any more
}

// A pointer that stays put still sees what moves under it: nothing has to be pressed for the hover to follow
// a button that slides away (a move raises no change of the tree or the sizes).
TEST_F(TwoButtons, TheHoverFollowsAButtonThatMovesUnderAStillPointer) {
    Frame({At({120, 0})});
    EXPECT_TRUE(UiSystem::IsPointerOverUI());
    EXPECT_EQ(front->state(), Selectable::State::Highlighted);
    front->transform()->SetLocalPosition({50, 600, 0});
    Frame({At({120, 0})});
    EXPECT_FALSE(UiSystem::IsPointerOverUI());
    EXPECT_EQ(front->state(), Selectable::State::Normal);
}

// A run without a pointer (headless, no input script) hover-tests nothing, yet its controls follow every
// change of what they depend on, and a press that does come is hit-tested as it lands.
TEST_F(TwoButtons, WithoutAPointerControlsStillFollowTheirGroupsAndPressesStillLand) {
    PointerState still{At({100, 0})};
    still.present = false;
    Frame(still);
    EXPECT_FALSE(UiSystem::IsPointerOverUI()) << "no pointer hovers";
    EXPECT_EQ(front->state(), Selectable::State::Normal);

    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    Frame(still);
    group->SetInteractable(false);
    Frame(still);
    EXPECT_EQ(front->state(), Selectable::State::Disabled);
    group->SetInteractable(true);
    back->SetInteractable(false);
    Frame(still);
    EXPECT_EQ(front->state(), Selectable::State::Normal);
    EXPECT_EQ(back->state(), Selectable::State::Disabled);

    // The front button moved since the last hit test: the press finds it where it is now.
    front->transform()->SetLocalPosition({50, 600, 0});
    PointerState press{At({50, 600}), true, true, false};
    press.present = false;
    Frame(press);
    PointerState release{At({50, 600}), false, false, true};
    release.present = false;
    Frame(release);
    EXPECT_EQ(clicks, "F");
}

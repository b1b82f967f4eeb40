// The popup registry and one popup's answers: callbacks answered once, in order; one-shot end listeners;
// labels; popups opening over panels and over each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

using UG::UI::AnimationType;
using Result = UGPopupChild::CallbackResult;
using ui_testing::PanelFixture;

namespace {

// Two popups with different animation types under one registry, built asleep like the panels.
// Tests that need more labels or fewer must change them before Wake, when the popups look for
// their parts.
struct Popups : PanelFixture {
    Popups() {
        engine::GameObject* root = Element("Popups");
        root->AddComponent<UGPopup>();
        notification = Make("notification", AnimationType::popup, root);
        policy = Make("policy", AnimationType::popupAlert, root);
        // A permanent listener, kept across closes, unlike those added with AddOnEndCallback. Only
        // notification is counted.
        notification->onEnd.AddListener([this] { ++ends; });
    }
    UGPopupChild* Make(const std::string& id, AnimationType type, engine::GameObject* root) {
        engine::GameObject* go = Element(id, root);
        Label(go, "Title", RUITextType::title);
        Label(go, "Body", RUITextType::text);
        auto* popup = go->AddComponent<UGPopupChild>();
        popup->Id = id;
        popup->animationType = type;
        return popup;
    }
    // The Text holds the string and the RUISetText beside it carries the type by which a popup
    // finds its label.
    engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, RUITextType type) {
        engine::GameObject* go = Element(name, parent);
        auto* text = go->AddComponent<engine::ui::Text>();
        go->AddComponent<RUISetText>()->textType = type;
        return text;
    }
    static std::string TextOf(engine::GameObject* popup, const std::string& path) {
        // The path must name an existing child with a Text, since no step of the lookup is
        // checked.
        return popup->transform()->Find(path)->gameObject()->GetComponent<engine::ui::Text>()->text();
    }
    bool Shown(UGPopupChild* popup) const {
        // Popups hide by scaling to 0, so the scale is tested here where the panels test their y
        // position.
        return Scale(popup) > 0.99f && Group(popup)->alpha() > 0.99f && Group(popup)->interactable();
    }

    UGPopupChild* notification;
    UGPopupChild* policy;
    int ends = 0;
};

}  // namespace

TEST_F(Popups, RegistrationHidesEveryPopup) {
    Wake();
    EXPECT_EQ(UGPopup::Get("policy"), policy);
    EXPECT_EQ(UGPopup::Get("Policy"), nullptr);  // ids are case-sensitive
    EXPECT_EQ(UGPopup::Get("settings"), nullptr);
    EXPECT_FLOAT_EQ(Scale(notification), 0);
    EXPECT_FLOAT_EQ(Scale(policy), 0);
    EXPECT_FALSE(Group(policy)->interactable());
}

TEST_F(Popups, ChainedSettersFillTheLabelsAndOpen) {
    Wake();
    // The chain works because each setter returns the popup itself.
    UGPopup::Get("notification")->SetTitle("Heads up")->SetText("A new race is ready")->OnOpen();
    Run(0.6f);
    EXPECT_TRUE(Shown(notification));
    EXPECT_EQ(UGPopup::activePopup, notification);
    EXPECT_EQ(TextOf(notification->gameObject(), "Title"), "Heads up");
    EXPECT_EQ(TextOf(notification->gameObject(), "Body"), "A new race is ready");
}

TEST_F(Popups, TheLastLabelOfATypeIsTheOneWrittenTo) {
    // Added before Wake and after the fixture's own labels, so it is the last title label found.
    // The first one stays empty.
    Label(notification->gameObject(), "Subtitle", RUITextType::title);
    Wake();
    notification->SetTitle("Hi");
    EXPECT_EQ(TextOf(notification->gameObject(), "Subtitle"), "Hi");
    EXPECT_EQ(TextOf(notification->gameObject(), "Title"), "");
}

TEST_F(Popups, SettingATitleWithoutATitleLabelIsLoggedAndDropped) {
    // A label on an inactive object is not found, which leaves the popup without a title label
    // while Body is still there.
    notification->gameObject()->transform()->Find("Title")->gameObject()->SetActive(false);
    Wake();
    engine::LogCapture log;
    EXPECT_EQ(notification->SetTitle("Hi"), notification);  // the chain goes on
    EXPECT_TRUE(log.HasError("no title label"));
}

// Pairs the integer handed to CallbackInvoke with the enum value the callbacks must receive: 1
// gives yes and 0 gives no.
struct AnswerCase {
    int result;
    Result delivered;
};
struct Answers : Popups, ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, EveryCallbackGetsTheAnswerInOrderOnce) {
    Wake();
    std::vector<std::string> calls;
    // Each entry joins the callback's letter to the number of the answer, so one comparison checks
    // the order, the value and the number of calls.
    notification->AddCallback([&](Result r) { calls.push_back("a" + std::to_string(static_cast<int>(r))); })
        ->AddCallback([&](Result r) { calls.push_back("b" + std::to_string(static_cast<int>(r))); })
        ->OnOpen();
    Run(0.6f);
    notification->CallbackInvoke(GetParam().result);
    std::string d = std::to_string(static_cast<int>(GetParam().delivered));
    // No frame has run since CallbackInvoke, so the callbacks are called inside it and do not wait
    // for the closing animation.
    EXPECT_EQ(calls, (std::vector<std::string>{"a" + d, "b" + d}));
    Run(0.6f);
    EXPECT_FALSE(Shown(notification));

    notification->CallbackInvoke(GetParam().result);  // nothing left to call; it only closes again
    Run(0.6f);
    EXPECT_EQ(calls.size(), 2u);
    // Two closes, the second on a popup already closed, with two runs each make 4.
    EXPECT_EQ(ends, 4);  // a popup's onEnd runs twice per close
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, Answers,
                         ::testing::Values(AnswerCase{1, Result::yes}, AnswerCase{0, Result::no}));

TEST_F(Popups, ACallbackAddedWhileAnsweringIsDroppedWithTheRest) {
    Wake();
    int late = 0;
    // The inner callback joins the list while that list is being answered. The list is empty
    // afterwards, so the addition is dropped without being called, and the second answer finds
    // nothing.
    notification->AddCallback([&](Result) { notification->AddCallback([&](Result) { ++late; }); });
    notification->CallbackInvoke(1);
    EXPECT_EQ(notification->pendingCallbacks(), 0u);
    notification->CallbackInvoke(1);
    EXPECT_EQ(late, 0);
}

TEST_F(Popups, OnEndCallbacksRunOnceAfterTheCloseHasEnded) {
    Wake();
    int once = 0;
    notification->AddOnEndCallback([&] { ++once; })->OnOpen();
    Run(0.6f);
    notification->CallbackInvoke(1);
    // 15 frames into the close. The remaining 21 let it finish.
    Run(0.25f);
    EXPECT_EQ(once, 0);  // still closing
    Run(0.35f);
    EXPECT_EQ(once, 1);
    // A second full cycle, with the other answer, shows that the callback was removed after its
    // first run.
    notification->OnOpen();
    Run(0.6f);
    notification->CallbackInvoke(0);
    Run(0.6f);
    EXPECT_EQ(once, 1);
}

TEST_F(Popups, APopupOpensOverThePanelAndOverOtherPopups) {
    engine::GameObject* panels = Element("Panels");
    panels->AddComponent<UGPanel>()->startPanel = "Game";
    auto* game = Animated<UGPanelChild>("Game", AnimationType::alpha, panels);
    // The fixture made the Popups root first, so without this the panels would come after it and
    // be drawn over the popups.
    panels->transform()->SetAsFirstSibling();
    Wake();
    UGPopup::Get("notification")->OnOpen();
    // Opened while notification is still opening. Neither closes the other, and activePopup simply
    // names the latest.
    UGPopup::Get("policy")->OnOpen();
    Run(0.6f);
    EXPECT_TRUE(Shown(notification));
    EXPECT_TRUE(Shown(policy));
    EXPECT_EQ(UGPopup::activePopup, policy);
    EXPECT_EQ(UGPanel::Instance->activePanel, game);
    // An open popup does not switch off the panel beneath it.
    EXPECT_TRUE(Group(game)->interactable());
}

// One animated element on its own: where each animation type parks, opens and closes it, on which clock,
// and how often its completion steps and events run.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/log/Log.h"
#include "ui/UGMaster.h"

using UG::UI::AnimationType;
using ui_testing::PanelFixture;

namespace {

constexpr float kW = 1080, kH = 1920;

struct Element : PanelFixture {
    UGMaster* Make(AnimationType type) {
        master = Animated<UGMaster>("Panel", type);
        master->onBegin.AddListener([this] { ++begins; });
        master->onEnd.AddListener([this] { ++ends; });
        Wake();
        return master;
    }
    UGMaster* master = nullptr;
    int begins = 0, ends = 0;
};

struct Parked {
    AnimationType type;
    glm::vec2 position;
    float scale;
    float alpha;        // the layout's alpha is 1
    bool interactable;  // the layout's flags are on
};

struct ShotDownTable : Element, ::testing::WithParamInterface<Parked> {};

}  // namespace

TEST_P(ShotDownTable, ParksEachTypeInItsHiddenState) {
    const Parked& want = GetParam();
    Make(want.type)->ShotDown();
    Frame();
    EXPECT_FLOAT_EQ(X(master), want.position.x);
    EXPECT_FLOAT_EQ(Y(master), want.position.y);
    EXPECT_FLOAT_EQ(Scale(master), want.scale);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), want.alpha);
    EXPECT_EQ(Group(master)->interactable(), want.interactable);
    EXPECT_EQ(Group(master)->blocksRaycasts(), want.interactable);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ShotDownTable,
                         ::testing::Values(Parked{AnimationType::alpha, {0, 2 * kH}, 1, 0, false},
                                           Parked{AnimationType::horizontalUp, {0, 2 * kH}, 1, 1, false},
                                           Parked{AnimationType::horizontalDown, {0, -2 * kH}, 1, 1, false},
                                           Parked{AnimationType::vertical, {2 * kW, 0}, 1, 1, false},
                                           // the popup type leaves its canvas group alone
                                           Parked{AnimationType::popup, {0, 0}, 0, 1, true},
                                           Parked{AnimationType::popupAlert, {0, 0}, 0, 0, false}));

TEST_F(Element, AlphaOpensInPlaceAndFadesInOverItsTime) {
    Make(AnimationType::alpha)->ShotDown();
    Frame();
    master->Open(0);
    Frame();
    EXPECT_FLOAT_EQ(Y(master), 0);  // back in place at once
    Run(0.25f - ui_testing::kFrame);
    EXPECT_NEAR(Group(master)->alpha(), 0.5f, 0.02f);  // linear
    EXPECT_FALSE(Group(master)->interactable());
    EXPECT_EQ(begins, 0);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 1);
    EXPECT_TRUE(Group(master)->interactable());
    EXPECT_TRUE(Group(master)->blocksRaycasts());
    EXPECT_EQ(begins, 1);
}

TEST_F(Element, SlidingTypesShowAtOnceSlideHomeAndLeaveWithoutFading) {
    Make(AnimationType::horizontalUp)->ShotDown();
    Frame();
    Group(master)->SetAlpha(0.3f);
    master->Open(0);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 1);
    Run(0.6f);
    EXPECT_FLOAT_EQ(Y(master), 0);
    EXPECT_EQ(begins, 1);

    master->Close();
    Run(0.25f);
    EXPECT_NEAR(Y(master), kH / 2, 40);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 1);  // still opaque while it leaves
    EXPECT_TRUE(Group(master)->interactable());
    Run(0.26f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 0);
    Frame();  // the shot down's zero-length move lands at the next update
    EXPECT_FLOAT_EQ(Y(master), 2 * kH);
}

TEST_F(Element, PopupAlertShrinksToHalfWhileFadingThenSnapsToNothing) {
    Make(AnimationType::popupAlert);
    master->Open(0);
    Run(0.6f);
    master->Close();
    Run(0.25f);
    EXPECT_GT(Scale(master), 0.5f);
    EXPECT_LT(Scale(master), 1.0f);
    EXPECT_GT(Group(master)->alpha(), 0.0f);
    EXPECT_LT(Group(master)->alpha(), 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Scale(master), 0.5f);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 0);
    Frame();
    EXPECT_FLOAT_EQ(Scale(master), 0);
}

// How the other types leave (alpha, horizontalUp and popupAlert have their own tests above): where each
// stands a fifth and half of the way through its 0.5 s close.
struct Leaving {
    AnimationType type;
    glm::vec2 halfway;  // local position
    float fifthScale;   // the popup's in-out-back ease swells it first
    float halfScale;
    float halfAlpha;  // the sliding types keep theirs while they leave
};

struct CloseTable : Element, ::testing::WithParamInterface<Leaving> {};

TEST_P(CloseTable, LeavesTheScreenItsOwnWay) {
    const Leaving& want = GetParam();
    Make(want.type);
    master->Open(0);
    Run(0.6f);
    ASSERT_EQ(begins, want.type == AnimationType::popup ? 2 : 1);
    master->Close();
    Run(0.1f);
    EXPECT_NEAR(Scale(master), want.fifthScale, 0.025f);
    Run(0.15f);
    EXPECT_NEAR(X(master), want.halfway.x, 40);
    EXPECT_NEAR(Y(master), want.halfway.y, 40);
    EXPECT_NEAR(Scale(master), want.halfScale, 0.02f);
    EXPECT_NEAR(Group(master)->alpha(), want.halfAlpha, 0.02f);
    EXPECT_EQ(ends, 0);
    Run(0.26f);
    EXPECT_GE(ends, 1);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(OtherTypes, CloseTable,
                         ::testing::Values(Leaving{AnimationType::horizontalDown, {0, -kH / 2}, 1, 1, 1},
                                           Leaving{AnimationType::vertical, {kW / 2, 0}, 1, 1, 1},
                                           Leaving{AnimationType::popup, {0, 0}, 1.09f, 0.5f, 0.5f}));

// A popup opens with the in-out-back ease: it grows past its full size before it settles.
TEST_F(Element, APopupOvershootsItsSizeAsItOpens) {
    Make(AnimationType::popup)->ShotDown();
    Frame();
    master->Open(0);
    Run(0.4f);
    EXPECT_NEAR(Scale(master), 1.09f, 0.025f);
    Run(0.11f);
    EXPECT_FLOAT_EQ(Scale(master), 1);
}

TEST_F(Element, OpensFinishWhileTheGameIsPausedButClosesWait) {
    Make(AnimationType::alpha)->ShotDown();
    Frame();
    engine::Time::SetTimeScale(0);
    master->Open(0);
    Run(0.6f);
    EXPECT_TRUE(Group(master)->interactable());
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 1);

    master->Close();
    Run(2);
    EXPECT_FLOAT_EQ(Group(master)->alpha(), 1);
    EXPECT_EQ(ends, 0);
    engine::Time::SetTimeScale(1);
    Run(0.6f);
    EXPECT_EQ(ends, 1);
}

TEST_F(Element, OpenWithACloseTimeClosesItselfOnGameTime) {
    Make(AnimationType::alpha);
    master->Open(2);
    Run(1.9f);
    EXPECT_EQ(ends, 0);
    Run(0.7f);
    EXPECT_EQ(ends, 1);

    // Half speed: the two seconds are game seconds.
    engine::Time::SetTimeScale(0.5f);
    master->Open(2);
    Run(3.5f);
    EXPECT_EQ(ends, 1);
    Run(2);
    EXPECT_EQ(ends, 2);
}

TEST_F(Element, ZeroOrNegativeCloseTimeSchedulesNothing) {
    Make(AnimationType::alpha);
    master->Open(0);
    master->Open(-1);
    EXPECT_FALSE(engine::Routines::IsInvoking(master));
    Run(5);
    EXPECT_EQ(ends, 0);
}

TEST_F(Element, PopupTypesRunTheirCompletionStepsTwiceButOneShotListenersOnce) {
    Make(AnimationType::popup);
    int once = 0;
    master->Open(0);
    Run(0.6f);
    EXPECT_EQ(begins, 2);

    master->dynamicOnEnd.Add([&] { ++once; });
    master->Close();
    Run(0.6f);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(once, 1);

    master->Open(0);
    Run(0.6f);
    master->Close();
    Run(0.6f);
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(once, 1);  // gone after the first close
}

TEST_F(Element, ACloseStartedJustBeforeAnOpenStillEndsHidden) {
    Make(AnimationType::alpha);
    master->Close();
    master->Open(0);
    Run(0.6f);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(Y(master), 2 * kH);  // parked by the close's shot down
}

TEST_F(Element, MissingPartsAreLoggedAndTheAnimationDropped) {
    engine::GameObject* bare = world.CreateGameObject("Bare", canvas->transform());
    auto* lonely = bare->AddComponent<UGMaster>();
    Wake();
    engine::LogCapture log;
    lonely->Open(0);
    lonely->Close();
    lonely->ShotDown();
    Run(1);
    EXPECT_TRUE(log.HasError("Bare"));
    EXPECT_TRUE(log.HasError("CanvasGroup"));
}

// Where rectangles land: anchors, pivot and size delta inside a parent, the canvas's size for window shapes,
// and canvas groups combining down the tree.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

// Checks where rectangles land on the canvas, how the canvas is sized for a window, and how canvas
// groups add up along a chain of parents. Each row of the table gives a child's anchors, pivot,
// position and size delta, and the parameterized test places that child in a fixed parent and
// compares its canvas rectangle. The remaining tests cover scale and rotation, sizing against
// anchors, window shapes and group settings. Rectangles are read straight after a setter, but the
// canvas takes a new window size only when Frame() runs.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // in canvas units, inside a 400 x 200 parent whose bottom left is at (100, 50)
    friend void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }
};

// Size is the anchor span plus sizeDelta; the pivot sits at its own fraction of the anchor span,
// plus anchoredPosition. For "stretched inset pivot offset" the span is 400 x 200, so the size is
// 360 x 180. Pivot (0, 1) lands at x = 100 + 0 + 5 = 105 and y = 50 + 200 = 250, and the bottom
// edge is 250 - 180 = 70. When both anchors coincide, as in "top right corner", the span is zero
// and sizeDelta is the size itself.
const RectCase kRectCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
    {"centred moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 40}, {280, 110, 100, 40}},
    {"bottom left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 40}, {300, 150, 100, 40}},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 220, 50, 20}},
    {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
    {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 60, 360, 180}},
    {"stretched inset pivot offset", {0, 0}, {1, 1}, {0, 1}, {5, 0}, {-40, -20}, {105, 70, 360, 180}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 190, 400, 60}},
    {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
};

class RectCases : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

}  // namespace

TEST_P(RectCases, LandsWhereAnchorsPivotAndSizeSay) {
    const RectCase& c = GetParam();
    RectTransform* parent = Element("Parent", {0, 0}, {400, 200});
    // Anchors and pivot all at the bottom left make the anchored position the parent's bottom left
    // corner in canvas units, as the table assumes.
    parent->SetAnchors({0, 0}, {0, 0});
    parent->SetPivot({0, 0});
    parent->SetAnchoredPosition({100, 50});
    RectTransform* rt = Element("Child", c.anchoredPosition, c.sizeDelta, parent->gameObject());
    // Changing anchors or pivot must leave anchoredPosition and sizeDelta as they were; the
    // expected rectangles rely on the values passed to Element above.
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);

    Rect r = rt->canvasRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
    // rect() is relative to the element's own pivot.
    EXPECT_NEAR(rt->rect().x, -c.pivot.x * c.expected.width, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, RectCases, ::testing::ValuesIn(kRectCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest takes only letters, digits and underscores in these names, so "top strip" becomes
    // "top_strip".
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST_F(UiFixture, ScaleAndRotationComeFromTheTransform) {
    RectTransform* rt = Element("Scaled", {0, 0}, {100, 50});
    rt->transform()->SetLocalScale({2, 2, 1});
    Rect r = rt->canvasRect();
    EXPECT_NEAR(r.width, 200, 1e-3f);
    // Scaling works about the pivot, here the canvas centre at x = 540: half of the doubled width
    // is 100, so the left edge is at 440.
    EXPECT_NEAR(r.x, 440, 1e-3f);
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    r = rt->canvasRect();
    // After the quarter turn canvasRect() is the upright box around the element: the height of 50,
    // doubled, has become the width.
    EXPECT_NEAR(r.width, 100, 1e-2f);
    EXPECT_NEAR(r.height, 200, 1e-2f);
    // The turned element reaches 100 units up and down but only 50 sideways, so 90 is inside
    // vertically and outside horizontally.
    EXPECT_TRUE(rt->ContainsCanvasPoint(At({0, 90})));
    EXPECT_FALSE(rt->ContainsCanvasPoint(At({90, 0})));
    // Scaled to nothing, as a closed popup is: it covers no point.
    rt->transform()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(rt->ContainsCanvasPoint(At({0, 0})));
}

TEST_F(UiFixture, SetSizeWithCurrentAnchorsAndCanvasPosition) {
    RectTransform* rt = Element("Bar", {0, 0}, {0, 0});
    rt->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    EXPECT_NEAR(rt->rect().width, 300, 1e-3f);
    // The anchors span half of the 1080 canvas, 540 units, so a width of 300 needs a negative size
    // delta of -240. Vertically they coincide, and the delta is the height.
    EXPECT_NEAR(rt->sizeDelta().x, 300 - 540, 1e-3f);
    EXPECT_NEAR(rt->rect().height, 80, 1e-3f);

    RectTransform* child = Element("Child", {0, 0}, {10, 10}, rt->gameObject());
    rt->transform()->SetLocalScale({2, 2, 1});
    // The parent's scale of 2 doubles the child's offset on the canvas, so the setter has to undo
    // that scale for the position to read back unchanged.
    child->SetCanvasPosition({100, 200});
    EXPECT_NEAR(child->canvasPosition().x, 100, 1e-3f);
    EXPECT_NEAR(child->canvasPosition().y, 200, 1e-3f);
}

struct ScreenCase {
    int w, h;
    float scale;
    glm::vec2 canvasSize;
};

TEST(CanvasScaling, FitsTheReferenceResolutionIntoTheWindow) {
    const ScreenCase cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},         // the reference itself
        {540, 960, 0.5f, {1080, 1920}},           // same shape, smaller
        {1080, 2340, 1.0f, {1080, 2340}},         // a taller phone: more canvas height
        {1920, 1080, 0.5625f, {3413.33f, 1920}},  // landscape desktop: height limits
        {720, 1920, 2.0f / 3.0f, {1080, 2880}},   // narrow: width limits
        {640, 360, 0.3f, {2133.33f, 1200}},       // low and wide: at least 0.3 points a unit
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(Canvas::ScaleFor(c.w, c.h), c.scale, 1e-4f);
        glm::vec2 size = Canvas::SizeFor(c.w, c.h);
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f);
    }
    // At 3 pixels a point the floor is three times as many pixels a unit (the input layer's CanvasMetrics
    // gives the same, tested beside it).
    Canvas::SetPixelsPerPoint(3.0f);
    EXPECT_NEAR(Canvas::ScaleFor(1920, 1080), 0.9f, 1e-4f);
    Canvas::SetPixelsPerPoint(1.0f);
}

// A canvas that keeps to the safe area lays its children out clear of the insets (points, here one pixel
// each); one that does not spans the whole screen.
TEST_F(UiFixture, ACanvasThatKeepsToTheSafeAreaLeavesTheNotchAndTheHomeIndicatorFree) {
    auto* rt = canvas->GetComponent<RectTransform>();
    Frame();
    Canvas::SetSafeAreaInsets({96, 0, 48, 0});
    EXPECT_EQ(canvas->GetComponent<Canvas>()->rootRect(), glm::vec4(0, 0, 1080, 1920)) << "not asked to";
    canvas->GetComponent<Canvas>()->SetKeepsToSafeArea(true);
    Frame();
    EXPECT_EQ(canvas->GetComponent<Canvas>()->rootRect(), glm::vec4(0, 48, 1080, 1920 - 96 - 48));
    const Rect r = rt->canvasRect();
    EXPECT_NEAR(r.yMin(), 48.0f, 1e-3f);
    EXPECT_NEAR(r.yMax(), 1920.0f - 96.0f, 1e-3f);
    Canvas::SetSafeAreaInsets({0, 0, 0, 0});
}

TEST_F(UiFixture, CanvasRectFollowsTheWindow) {
    auto* rt = canvas->GetComponent<RectTransform>();
    EXPECT_EQ(rt->rect().size(), glm::vec2(1080, 1920));  // before any update: the reference size
    width = 1920;
    height = 1080;
    // The new width and height reach the canvas only through this frame.
    Frame();
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->size().x, 3413.33f, 0.01f);
    EXPECT_NEAR(rt->canvasRect().x, 0, 1e-3f);
    EXPECT_NEAR(rt->canvasRect().width, 3413.33f, 0.01f);
    // A full-screen panel stretches with it.
    RectTransform* panel = Element("Panel", {0, 0}, {0, 0});
    panel->StretchToParent();
    EXPECT_NEAR(panel->canvasRect().width, 3413.33f, 0.01f);
}

TEST_F(UiFixture, CanvasGroupsCombineDownTheTree) {
    GameObject* outer = Element("Outer", {0, 0}, {100, 100})->gameObject();
    GameObject* middle = Element("Middle", {0, 0}, {100, 100}, outer)->gameObject();
    GameObject* inner = Element("Inner", {0, 0}, {100, 100}, middle)->gameObject();
    auto* g1 = outer->AddComponent<CanvasGroup>();
    auto* g2 = middle->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.5f);
    g1->SetInteractable(false);
    g2->SetBlocksRaycasts(false);

    // The inner object has no group of its own and takes those above it: alphas multiply, 0.5 *
    // 0.5 = 0.25, and one "off" anywhere up the chain switches the flag off.
    CanvasGroup::Effective e = CanvasGroup::Resolve(inner->transform());
    EXPECT_FLOAT_EQ(e.alpha, 0.25f);
    EXPECT_FALSE(e.interactable);
    EXPECT_FALSE(e.blocksRaycasts);
    e = CanvasGroup::Resolve(outer->transform());
    EXPECT_TRUE(e.blocksRaycasts);  // a child's group does not reach up

    // The walk upwards now stops at the middle group, so the outer group's alpha and its
    // interactable setting no longer count.
    g2->SetIgnoreParentGroups(true);
    e = CanvasGroup::Resolve(inner->transform());
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_TRUE(e.interactable);

    g2->SetEnabled(false);  // a disabled group counts for nothing
    e = CanvasGroup::Resolve(inner->transform());
    // Alpha is 0.5 here as well, but now from the outer group; the two flags below tell the cases
    // apart. Disabling the middle group also drops its ignore setting, so the outer one counts
    // again.
    EXPECT_FLOAT_EQ(e.alpha, 0.5f);
    EXPECT_FALSE(e.interactable);
    EXPECT_TRUE(e.blocksRaycasts);
}

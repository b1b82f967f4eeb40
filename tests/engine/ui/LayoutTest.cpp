// The vertical layout: children stacked from the top with padding and spacing, aligned, sized when it
// controls them, skipping inactive ones, and rebuilt at once on request (a row growing pushes the ones below
// it down).
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>

#include "UiFixture.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

// A 600 x 1000 list centred on the canvas (top edge at y = 1460, left edge at x = 240) with three rows.
struct ListFixture : UiFixture {
    ListFixture() {
        list = Element("List", {0, 0}, {600, 1000});
        layout = list->gameObject()->AddComponent<VerticalLayoutGroup>();
        layout->padding = {10, 20, 30, 40};
        layout->spacing = 5;
        for (int i = 0; i < 3; ++i)
            rows[i] = Element("Row" + std::to_string(i), {0, 0}, {200, 100}, list->gameObject());
    }
    float Top(int i) const { return rows[i]->canvasRect().yMax(); }
    RectTransform* list;
    VerticalLayoutGroup* layout;
    RectTransform* rows[3];
};

}  // namespace

TEST_F(ListFixture, StacksFromTheTopWithPaddingAndSpacing) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(Top(0), 1460 - 30);
    EXPECT_FLOAT_EQ(Top(1), 1460 - 30 - 105);
    EXPECT_FLOAT_EQ(Top(2), 1460 - 30 - 210);
    EXPECT_FLOAT_EQ(rows[0]->canvasRect().xMin(), 240 + 10);
    EXPECT_FLOAT_EQ(layout->preferredHeight(), 30 + 3 * 100 + 2 * 5 + 40);

    // A growing spacer pushes the rows below it down, as soon as the layout is rebuilt.
    rows[1]->SetSizeDelta({200, 152});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(Top(2), 1460 - 30 - 105 - 157);

    // An inactive child takes no room; sibling order is list order.
    rows[1]->gameObject()->SetActive(false);
    rows[2]->transform()->SetAsFirstSibling();
    layout->ForceRebuildImmediate();
    EXPECT_FLOAT_EQ(Top(2), 1460 - 30);
    EXPECT_FLOAT_EQ(Top(0), 1460 - 30 - 105);
}

TEST_F(ListFixture, AlignsAndControlsChildSizes) {
    layout->childAlignment = TextAnchor::MiddleCenter;
    layout->ForceRebuildImmediate();
    // Inner area 570 wide from x = 250; the stack (310 tall) centred in the inner 930.
    EXPECT_FLOAT_EQ(rows[0]->canvasRect().center().x, 250 + 285);
    EXPECT_FLOAT_EQ(Top(0), 1460 - 30 - (930 - 310) / 2.0f);

    layout->childAlignment = TextAnchor::UpperLeft;
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->childForceExpandHeight = true;
    layout->ForceRebuildImmediate();
    EXPECT_FLOAT_EQ(rows[0]->rect().width, 570);
    EXPECT_FLOAT_EQ(rows[0]->rect().height, 100 + (930 - 310) / 3.0f);
    EXPECT_FLOAT_EQ(rows[2]->canvasRect().yMin(), 1460 - 1000 + 40);
}

TEST_F(ListFixture, UiSystemRebuildsLayoutsEachFrame) {
    rows[0]->SetSizeDelta({200, 300});
    Frame();
    EXPECT_FLOAT_EQ(Top(1), 1460 - 30 - 305);
}

namespace {

// The frames lay the list out again after any change to what it measures, and only the frame is asked to:
// after one frame, each change below must move the rows to where a rebuild from scratch puts them.
struct Relayout {
    const char* change;
    void (*apply)(ListFixture&);
};

void PrintTo(const Relayout& r, std::ostream* os) {
    *os << r.change;
}

Text* LabelOf(ListFixture& f) {
    return f.rows[0]->GetComponent<Text>();
}

struct RelayoutAfterAChange : ListFixture, ::testing::WithParamInterface<Relayout> {
    // Row 0 holds a label whose height the list takes as the row's.
    RelayoutAfterAChange() {
        label = rows[0]->gameObject()->AddComponent<Text>();
        label->SetText("One line");
        label->SetFontSize(40);
        layout->controlChildHeight = true;
        outside = Element("Outside", {0, 0}, {200, 100});
    }
    std::array<glm::vec2, 3> Corners() const {
        std::array<glm::vec2, 3> out;
        for (int i = 0; i < 3; ++i)
            out[static_cast<size_t>(i)] = {rows[i]->canvasRect().xMin(), Top(i)};
        return out;
    }
    Text* label;
    RectTransform* outside;
};

const Relayout kRelayouts[] = {
    {"a row's size",
     [](ListFixture& f) {
         f.rows[1]->SetSizeDelta({200, 300});
     }},
    {"a row's anchors",
     [](ListFixture& f) {
         f.rows[1]->SetAnchors({0, 0}, {0, 0.5f});
     }},
    {"a label's text", [](ListFixture& f) { LabelOf(f)->SetText("Three\nlines\nnow"); }},
    {"a label's font size", [](ListFixture& f) { LabelOf(f)->SetFontSize(120); }},
    {"a row switched off", [](ListFixture& f) { f.rows[0]->gameObject()->SetActive(false); }},
    {"a row moved first", [](ListFixture& f) { f.rows[2]->transform()->SetAsFirstSibling(); }},
    {"a row that leaves", [](ListFixture& f) { f.rows[0]->transform()->SetParent(f.canvas->transform()); }},
    {"a row that joins",
     [](ListFixture& f) {
         Transform* joining = f.canvas->transform()->Find("Outside");
         joining->SetParent(f.list->transform());
         joining->SetAsFirstSibling();
     }},
    {"the spacing", [](ListFixture& f) { f.layout->spacing = 40; }},
    {"the padding", [](ListFixture& f) { f.layout->padding.left = 100; }},
    {"the layout switched on",
     [](ListFixture& f) {
         f.layout->SetEnabled(false);
         f.Frame();
         f.rows[1]->SetSizeDelta({200, 300});
         f.Frame();
         f.layout->SetEnabled(true);
     }},
};

}  // namespace

TEST_P(RelayoutAfterAChange, MovesTheRowsOnTheNextFrame) {
    Frame();
    Frame();  // the first layout moved the rows, so it ran once more; the list is settled now
    const auto before = Corners();
    GetParam().apply(*this);
    Frame();
    const auto after = Corners();
    EXPECT_NE(after, before) << "the change moves a row";
    layout->ForceRebuildImmediate();
    EXPECT_EQ(Corners(), after) << "the frame left the list as a rebuild lays it out";
}

INSTANTIATE_TEST_SUITE_P(Changes, RelayoutAfterAChange, ::testing::ValuesIn(kRelayouts),
                         [](const ::testing::TestParamInfo<Relayout>& info) {
                             std::string name;
                             for (const char* c = info.param.change; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

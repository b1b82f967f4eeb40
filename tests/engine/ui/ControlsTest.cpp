// Sliders follow the finger along their track and keep their value in range; toggles flip on a tap and show
// their check mark only while on.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiFixture;

namespace {

// A 1000-wide slider centred on the canvas (track from x = 40 to 1040) with a fill and a handle.
struct SliderFixture : UiFixture {
    SliderFixture() {
        Image* background = Panel("Slider", {0, 0}, {1000, 60});
        slider = background->gameObject()->AddComponent<Slider>();
        RectTransform* area = Element("Fill Area", {0, 0}, {0, 0}, slider->gameObject());
        area->StretchToParent();
        RectTransform* fill = Panel("Fill", {0, 0}, {0, 0}, area->gameObject())->rectTransform();
        fill->SetSizeDelta({0, 0});
        RectTransform* handle = Panel("Handle", {0, 0}, {60, 60}, area->gameObject())->rectTransform();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    float TrackX(float fraction) const { return 40 + 1000 * fraction; }
    Slider* slider;
    std::vector<float> changes;
};

}  // namespace

TEST_F(SliderFixture, PressAndDragSetTheValue) {
    slider->SetRange(0, 10);
    Press({TrackX(0.25f), 960});
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    Drag({TrackX(0.8f), 990});  // off the slider vertically still drags
    EXPECT_NEAR(slider->value(), 8.0f, 1e-3f);
    Drag({TrackX(1.5f), 960});  // past the end: clamps
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    Release({TrackX(1.5f), 960});
    EXPECT_EQ(changes.size(), 3u);

    // The fill ends and the handle sits at the value.
    slider->SetValue(5);
    Rect fill = slider->fillRect->canvasRect();
    EXPECT_NEAR(fill.xMin(), TrackX(0), 1e-3f);
    EXPECT_NEAR(fill.xMax(), TrackX(0.5f), 1e-3f);
    EXPECT_NEAR(slider->handleRect->canvasRect().center().x, TrackX(0.5f), 1e-3f);
}

TEST_F(SliderFixture, WholeNumbersAndRangeClamp) {
    slider->SetRange(1, 5);
    slider->SetWholeNumbers(true);
    Press({TrackX(0.6f), 960});  // 1 + 4 * 0.6 = 3.4
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    Drag({TrackX(0.65f), 960});  // 3.6 rounds to 4
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    Drag({TrackX(0.66f), 960});  // still 4: no change event
    Release({TrackX(0.66f), 960});
    EXPECT_EQ(changes, (std::vector<float>{1.0f, 3.0f, 4.0f}));  // SetRange moved 0 up to 1 first

    changes.clear();
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(changes, (std::vector<float>{1.0f}));
}

TEST_F(SliderFixture, ANonInteractableSliderIgnoresTheFinger) {
    slider->SetInteractable(false);  // a progress marker driven by code
    Press({TrackX(0.9f), 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(UiFixture, ToggleFlipsOnTapAndShowsItsCheck) {
    Image* box = Panel("Toggle", {0, 0}, {80, 80});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = Panel("Check", {0, 0}, {60, 60}, box->gameObject());
    check->SetShape(Shape::Check);
    check->SetRaycastTarget(false);
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frame();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->crossFadeAlpha(), 1.0f);

    Tap(At({0, 0}));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->crossFadeAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(check->color().a, 1.0f);  // the colour stays the designer's
    Tap(At({0, 0}));
    toggle->SetIsOn(true);  // already on: no event
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

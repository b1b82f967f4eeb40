/*
 * Lays out the tuning card as rows of caption, control and value box, and wires them to a
 * DevelopmentPanel component on the card. The row helpers create the controls and return them;
 * BuildDevelopmentPanel stores them in the panel's fields and connects their change events to its
 * methods. Steering rows get an editable field, the free test sliders a plain label. The card ends
 * up inactive inside a layer that stays active and carries the switch.
 */
#include "content/DevelopmentInterface.h"

#include "content/BootInterfaceKit.h"
#include "devtools/DevelopmentPanel.h"
#include "devtools/DevelopmentPanelSwitch.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace content {

using namespace kit;
using engine::ui::Shape;
using engine::ui::TextAnchor;

namespace {

// Eight rows fill the card from 120 to 120 + 8 * 84 = 792 units below its top. Save and Close
// start 850 below the top of the 1000-unit card, so a ninth row, ending at 876, would run into
// them.
constexpr float kRowHeight = 84;
constexpr float kTextSize = 42;
constexpr float kFirstRowTop = 120;  // below the title
constexpr glm::vec4 kTrack{0.82f, 0.85f, 0.9f, 1.0f};

// One row of the card: its rectangle spans the card's width at `row` (0 = top row).
engine::GameObject* Row(engine::GameObject* card, const std::string& name, int row) {
    // Measured downward from the card's top, hence the minus sign in the offset below: row 3
    // starts at 120 + 3 * 84 = 372, so its y is -372.
    float top = kFirstRowTop + kRowHeight * static_cast<float>(row);
    engine::GameObject* go = Pin(card, name, {0.5f, 1.0f}, {0, -top}, {980, kRowHeight})->gameObject();
    engine::GameObject* caption = Pin(go, "Caption", {0.0f, 0.5f}, {20, 0}, {320, kRowHeight})->gameObject();
    Label(caption, "Text", name, kTextSize, kInk, TextAnchor::MiddleLeft)->SetWrap(false);
    return go;
}

engine::ui::Slider* SliderIn(engine::GameObject* row, float minValue, float maxValue) {
    // Columns within the 980-unit row: caption 20 to 340, this control 350 to 750, value box 770
    // to 960. Widening one means moving its neighbours.
    engine::GameObject* track = Pin(row, "Slider", {0.0f, 0.5f}, {350, 0}, {400, 24})->gameObject();
    // Only the track takes the pointer; the fill and handle let it through to the object that
    // holds the Slider.
    Paint(track, kTrack, 12, Shape::RoundedRect, true);
    engine::ui::RectTransform* fill = Fill(track, "Fill");
    Paint(fill->gameObject(), kSky, 12);
    engine::ui::RectTransform* handle = Pin(track, "Handle", {0.0f, 0.5f}, {0, 0}, {64, 64});
    // Pin left the pivot on the handle's left edge; centring it makes the middle of the circle
    // mark the value.
    handle->SetPivot({0.5f, 0.5f});
    Paint(handle->gameObject(), kWhite, 0, Shape::Circle)->SetOutline(6, kSky);
    auto* slider = track->AddComponent<engine::ui::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetRange(minValue, maxValue);
    return slider;
}

// The value box at the right end of a row: a text field for the two steering values, a label for the rest.
engine::GameObject* ValueBox(engine::GameObject* row) {
    engine::GameObject* box = Pin(row, "Value", {1.0f, 0.5f}, {-20, 0}, {190, 68})->gameObject();
    Paint(box, kWhite, 20, Shape::RoundedRect, true)->SetOutline(4, kMuted);
    return box;
}

engine::ui::Text* ValueText(engine::GameObject* box) {
    // Label has no inset of its own, so an extra rectangle inset by 14 keeps the text off the
    // outline: a 190 x 68 box leaves 162 x 40.
    engine::ui::Text* text = Label(Fill(box, "Text", 14)->gameObject(), "Value", "", 40, kInk);
    text->SetWrap(false);
    return text;
}

engine::ui::InputField* ValueField(engine::GameObject* row) {
    engine::GameObject* box = ValueBox(row);
    auto* field = box->AddComponent<engine::ui::InputField>();
    // ValueBox has already painted the box, so its Image exists to be fetched here.
    field->targetGraphic = box->GetComponent<engine::ui::Image>();
    field->SetCharacterLimit(12);
    field->textComponent = ValueText(box);
    return field;
}

engine::ui::Text* ValueLabel(engine::GameObject* row) {
    engine::GameObject* box = ValueBox(row);
    // A read-only value needs no pointer, so the target that ValueBox switched on for the text
    // fields is switched off again.
    box->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    return ValueText(box);
}

engine::ui::Toggle* ToggleIn(engine::GameObject* row) {
    engine::GameObject* box = Pin(row, "Toggle", {0.0f, 0.5f}, {350, 0}, {68, 68})->gameObject();
    Paint(box, kWhite, 18, Shape::RoundedRect, true)->SetOutline(5, kMuted);
    engine::GameObject* check = Fill(box, "Check", 14)->gameObject();
    auto* mark = Paint(check, kGo, 10);
    auto* toggle = box->AddComponent<engine::ui::Toggle>();
    // The green mark, not the white box, is the toggle's graphic, so the box stays as a frame
    // around it.
    toggle->graphic = mark;
    return toggle;
}

using Change = void (DevelopmentPanel::*)(float);

// Builds a row whose slider runs evenly either side of zero, so a range of 180 gives -180 to 180.
// The label is passed by reference and is filled in on the panel itself, before the listener is
// attached.
engine::ui::Slider* FreeSlider(engine::GameObject* card, DevelopmentPanel* panel, const std::string& name,
                               int row, float range, engine::Ref<engine::ui::Text>& label, Change change) {
    engine::GameObject* go = Row(card, name, row);
    engine::ui::Slider* slider = SliderIn(go, -range, range);
    label = ValueLabel(go);
    // Written directly because the listener is not attached yet; without this the label would stay
    // empty until the first change.
    label->SetText(DevelopmentPanel::FormatValue(slider->value()));
    slider->onValueChanged.AddListener(panel, change);
    return slider;
}

}  // namespace

engine::GameObject* BuildDevelopmentPanel(engine::GameObject* canvas) {
    engine::GameObject* layer = Fill(canvas, "Development")->gameObject();
    // The layer has no graphic of its own, so the pointer passes it everywhere but on the card.

    engine::GameObject* card =
        Pin(layer, "DevelopmentPanel", {0.5f, 0.0f}, {0, 24}, {1020, 1000})->gameObject();
    Paint(card, kCard, 40, Shape::RoundedRect, true)->SetOutline(6, glm::vec4(kInk.r, kInk.g, kInk.b, 0.2f));
    engine::GameObject* title = Pin(card, "Title", {0.5f, 1.0f}, {0, -20}, {980, 90})->gameObject();
    Label(title, "Text", "Steering tuning", 56, kInk);
    // Added before the rows because they store their controls in its fields and bind listeners to
    // it.
    auto* panel = card->AddComponent<DevelopmentPanel>();

    engine::GameObject* damping = Row(card, "Damping", 0);
    panel->sliderDamping = SliderIn(damping, 0, 30);
    panel->dampingField = ValueField(damping);
    // Connected after the range and the value field are set, so building the row does not call
    // into a half-filled panel.
    panel->sliderDamping->onValueChanged.AddListener(panel, &DevelopmentPanel::ChangeSliderDamping);

    engine::GameObject* multiplier = Row(card, "Multiplier", 1);
    panel->sliderMultiplier = SliderIn(multiplier, 0, 0.5f);
    panel->multiplier = ValueField(multiplier);
    panel->sliderMultiplier->onValueChanged.AddListener(panel, &DevelopmentPanel::ChangeSliderMultiplier);

    engine::GameObject* scale = Row(card, "Scale by time", 2);
    panel->scaleByTime = ToggleIn(scale);
    panel->scaleByTime->onValueChanged.AddListener(panel, &DevelopmentPanel::ChangeScaleByTime);

    panel->rotationX =
        FreeSlider(card, panel, "Rotation X", 3, 180, panel->rX, &DevelopmentPanel::ChangeSliderRotationX);
    panel->rotationY =
        FreeSlider(card, panel, "Rotation Y", 4, 180, panel->rY, &DevelopmentPanel::ChangeSliderRotationY);
    panel->positionX =
        FreeSlider(card, panel, "Position X", 5, 50, panel->pX, &DevelopmentPanel::ChangeSliderPositionX);
    panel->positionY =
        FreeSlider(card, panel, "Position Y", 6, 50, panel->pY, &DevelopmentPanel::ChangeSliderPositionY);
    panel->positionZ =
        FreeSlider(card, panel, "Position Z", 7, 50, panel->pZ, &DevelopmentPanel::ChangeSliderPositionZ);

    // The switch sits on the layer rather than the card, so hiding the card does not deactivate
    // the object the switch lives on.
    auto* panelSwitch = layer->AddComponent<DevelopmentPanelSwitch>();
    panelSwitch->panel = card;
    // Centres at -230 and 230 with a width of 400 leave a gap of 60 between Save and Close.
    Button(card, "Save", "Save", {0.5f, 0.0f}, {-230, 30}, {400, 120}, kGo, kWhite, 54)
        ->onClick.AddListener(panel, &DevelopmentPanel::Save);
    engine::ui::Button* close =
        Button(card, "Close", "Close", {0.5f, 0.0f}, {230, 30}, {400, 120}, kMuted, kWhite, 54);
    close->shortcuts = {"Escape"};
    close->onClick.AddListener(panelSwitch, &DevelopmentPanelSwitch::Close);

    // Closed last, once the controls and listeners are in place; the returned layer itself stays
    // active.
    card->SetActive(false);
    return layer;
}

}  // namespace content

#pragma once
// DevelopmentPanel: the live tuning panel for the steering. It shows the settings record's damping,
// multiplier and scale-by-time on two sliders and a toggle; moving a slider only changes the text beside it,
// and Save writes the three values into the live record (GameManager::Instance->settings). An animal copies
// them into its steering when it is created and each time the player's rider mounts it, so a save reaches
// the next animal the player mounts, never the one ridden now. The rotation and position sliders are free
// test values that only echo into their labels. The controls are wired by the interface builder
// (content/DevelopmentInterface.cpp); the Change… operations are bound to their change events.

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class DevelopmentPanel : public engine::Behaviour<DevelopmentPanel> {
  public:
    engine::Ref<engine::ui::InputField> dampingField;  // shows sliderDamping's value
    engine::Ref<engine::ui::Slider> sliderDamping;     // rotationDamping
    engine::Ref<engine::ui::InputField> multiplier;    // shows sliderMultiplier's value
    engine::Ref<engine::ui::Slider> sliderMultiplier;  // multiplier
    engine::Ref<engine::ui::Toggle> scaleByTime;       // scaleByTime
    engine::Ref<engine::ui::Slider> rotationX, rotationY;
    engine::Ref<engine::ui::Text> rX, rY;
    engine::Ref<engine::ui::Slider> positionX, positionY, positionZ;
    engine::Ref<engine::ui::Text> pX, pY, pZ;

    // Shows the record's values on the sliders and the toggle.
    void Start() override;
    // A panel closed and opened again shows the record as it is now; unsaved slider moves are dropped.
    void OnEnable() override;

    void ChangeSliderDamping(float value);
    void ChangeSliderMultiplier(float value);
    void ChangeScaleByTime(bool value);
    void ChangeSliderRotationX(float value);
    void ChangeSliderRotationY(float value);
    void ChangeSliderPositionX(float value);
    void ChangeSliderPositionY(float value);
    void ChangeSliderPositionZ(float value);

    // Writes multiplier, rotationDamping and scaleByTime, in that order, into the live settings record. The
    // values typed into the two text fields are not read.
    void Save();

    // A value as the panel writes it: the shortest text that reads back as the same float ("0.1", "12").
    static std::string FormatValue(float value);

  private:
    void ShowSettings();
    // The name of the first steering control that is not wired, or null when all are.
    const char* MissingControl() const;

    bool _started = false;
};

#pragma once
// TutorialPanel: the hint layer of the panel "Tutorial": a hand that mimes the gesture to make, a one-line
// hint and the steering arrows. The press hint runs on real time, so it keeps moving while the tutorial has
// stopped time; the release hint follows the time scale.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TutorialPanel : public engine::Behaviour<TutorialPanel> {
  public:
    static constexpr const char* kPanelId = "Tutorial";
    // Hand positions, local to the panel.
    static constexpr glm::vec3 kCornerPoint{250.0f, 250.0f, 0.0f};
    static constexpr glm::vec3 kCentre{0.0f, 0.0f, 0.0f};

    engine::Ref<engine::ui::RectTransform> hand;
    engine::Ref<engine::ui::RectTransform> arrowPanel;  // hidden until the rider lands
    engine::Ref<engine::ui::Text> tutorialText;

    // The component on the registered panel "Tutorial", or null.
    static TutorialPanel* Find();

    void Start() override;
    // The hint follows the device in the player's hands: when it changes, the words change with it.
    void Update() override;

    // Shows the hint of `key` (a key of the string table) in the words of the device the player is using:
    // the key as it stands for a finger and a mouse ("Press"), its ".keyboard" text with the bound keys
    // ("Press Space") or its ".gamepad" text ("Press A") where the table has them.
    void SetHint(const char* key);

    // "Press": the hand moves from the corner to the centre over `duration` real seconds, again and again.
    void PlayHandPress(float duration);
    // "Hold": the hand rests on the centre.
    void PlayHandHold();
    // "Release": the hand moves from the centre to the corner over `duration` game seconds, again and
    // again. Does nothing while that animation already runs.
    void PlayHandPickUp(float duration);
    void StopHandPickUp();
    // Plays the music "Openning" (bound to the interface by the layout).
    void PlayMusic();

    bool pressHintRunning() const { return _pressHand.IsActive(); }
    bool pickUpHintRunning() const { return _pickUpHand.IsActive(); }

  private:
    engine::Transform* Hand() const { return hand ? hand->transform() : nullptr; }
    void ShowHint();
    void PutHand(const glm::vec3& localPosition);

    engine::Sequence _pressHand;
    engine::Sequence _pickUpHand;  // empty when none runs
    std::string _hintKey;          // the hint shown; empty before the first
    // What the hint was written for: the device, the language and the key bindings then.
    engine::InputDevice _hintDevice = engine::InputDevice::Touch;
    uint64_t _hintLanguage = 0;
    std::string _hintKeys;
};

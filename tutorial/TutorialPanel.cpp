/*
 * Drives the hint layer's text and its hand animations. The hand methods set a hint key, then move
 * or rest the hand with a looping sequence. ShowHint turns the key into words and records the
 * device, language version and key bindings it used; Update compares those each frame and rewrites
 * the hint when one differs. A missing hand or label is skipped, so the other still works.
 */
#include "tutorial/TutorialPanel.h"

#include "engine/locale/Strings.h"
#include "engine/log/Log.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/tween/Tweens.h"
#include "sound/SoundManager.h"
#include "ui/UGPanel.h"

namespace {
constexpr const char* kTag = "Tutorial";
}

TutorialPanel* TutorialPanel::Find() {
    UGPanelChild* panel = UGPanel::Get(kPanelId);
    return panel ? panel->GetComponent<TutorialPanel>() : nullptr;
}

void TutorialPanel::Start() {
    if (arrowPanel) arrowPanel->gameObject()->SetActive(false);
}

void TutorialPanel::Update() {
    if (_hintKey.empty()) return;
    const std::string keys = engine::Input::pressKey();
    if (engine::Input::device() != _hintDevice || engine::Strings::version() != _hintLanguage ||
        keys != _hintKeys)
        ShowHint();
}

void TutorialPanel::SetHint(const char* key) {
    _hintKey = key ? key : "";
    ShowHint();
}

void TutorialPanel::ShowHint() {
    // Recorded before the label check, so a panel without a label does not come back here every
    // frame.
    _hintDevice = engine::Input::device();
    _hintLanguage = engine::Strings::version();
    _hintKeys = engine::Input::pressKey();
    if (!tutorialText) return;
    // On a keyboard "tutorial.press" looks for "tutorial.press.keyboard"; without that entry, or
    // with an empty suffix, the plain key is shown.
    const char* suffix = _hintDevice == engine::InputDevice::Keyboard  ? ".keyboard"
                         : _hintDevice == engine::InputDevice::Gamepad ? ".gamepad"
                                                                       : "";
    const std::string variant = _hintKey + suffix;
    if (*suffix && engine::Strings::Has(variant)) {
        const engine::KeyBindings& keys = engine::PlayerSettings::keys();
        tutorialText->SetText(engine::Strings::Format(variant, {keys.leap, keys.steerLeft, keys.steerRight}));
    } else {
        tutorialText->SetTextKey(_hintKey);
    }
}

void TutorialPanel::PutHand(const glm::vec3& localPosition) {
    if (engine::Transform* h = Hand()) h->SetLocalPosition(localPosition);
}

void TutorialPanel::PlayHandPress(float duration) {
    SetHint("tutorial.press");
    engine::Log::Debug(kTag, "Start !");
    PutHand(kCornerPoint);
    engine::Transform* h = Hand();
    if (!h) return;
    engine::Tweens::Kill(h);
    _pressHand = engine::Tweens::CreateSequence();
    _pressHand.Append(engine::Tweens::LocalMove(h, kCentre, duration))
        .AppendCallback([this] { PutHand(kCornerPoint); })
        .SetLoops(-1)
        .SetUpdate(true);
}

void TutorialPanel::PlayHandHold() {
    SetHint("tutorial.hold");
    PutHand(kCentre);
    _pressHand.Kill();
}

void TutorialPanel::PlayHandPickUp(float duration) {
    // Must come first: a repeated call would otherwise restart the movement from the centre each
    // time.
    if (_pickUpHand.IsActive()) return;
    SetHint("tutorial.release");
    engine::Transform* h = Hand();
    if (!h) return;
    engine::Tweens::Kill(h);
    PutHand(kCentre);
    _pickUpHand = engine::Tweens::CreateSequence();
    _pickUpHand.Append(engine::Tweens::LocalMove(h, kCornerPoint, duration))
        .AppendCallback([this] { PutHand(kCentre); })
        .SetLoops(-1);
}

void TutorialPanel::StopHandPickUp() {
    PutHand(kCornerPoint);
    _pickUpHand.Pause();
    _pickUpHand.Kill();
    // An empty sequence lets the next PlayHandPickUp pass its IsActive check.
    _pickUpHand = {};
}

void TutorialPanel::PlayMusic() {
    Sound::SoundManager::PlayMusic("Openning");
}

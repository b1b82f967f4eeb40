#include "tutorial/TutorialPanel.h"

#include "engine/log/Log.h"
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

void TutorialPanel::SetHint(const char* key) {
    if (tutorialText) tutorialText->SetTextKey(key);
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
    _pickUpHand = {};
}

void TutorialPanel::PlayMusic() {
    Sound::SoundManager::PlayMusic("Openning");
}

/*
 * Shows a banner once the self player has finished with a place, and animates it for as long as
 * that rider is the current one. Update polls LevelManager each frame and moves between hidden and
 * shown through Hide and Celebrate; Bob then computes the height from the time shown.
 */
#include "hud/FinishBanner.h"

#include <cmath>
#include <numbers>

#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelManager.h"
#include "leaderboard/FinishPanel.h"

namespace Dustvane::Script {

void FinishBanner::Start() {
    // The resting height is read once, before Bob moves anything. Each frame's offset is added to
    // this value, so the offsets do not pile up.
    if (auto* rect = banner ? banner->GetComponent<engine::ui::RectTransform>() : nullptr)
        restY_ = rect->anchoredPosition().y;
    Hide();
}

void FinishBanner::Update() {
    LevelManager* levels = LevelManager::Instance;
    PlayerMovement* self = levels ? levels->selfPlayer.Get() : nullptr;
    // The rider it shows is gone (its level cleared for the next race) or is not this race's: it goes.
    if (shown_ && (!celebrated_ || celebrated_.Get() != self)) Hide();
    // Being finished is not enough: the words are chosen by place, so the banner waits until one
    // above 0 is set.
    if (!shown_ && self && self->Finished() && self->place > 0) Celebrate(*self);
    if (shown_) Bob();
}

void FinishBanner::Celebrate(PlayerMovement& self) {
    celebrated_ = &self;
    shown_ = true;
    shownFor_ = 0;
    if (words) words->SetTextKey(FinishPanel::PlaceWordsKey(self.place));
    if (banner) banner->SetActive(true);
}

void FinishBanner::Hide() {
    celebrated_ = nullptr;
    shown_ = false;
    if (banner) banner->SetActive(false);
}

// It drops in with an overshoot, then bobs gently in place.
void FinishBanner::Bob() {
    auto* rect = banner ? banner->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return;
    // Unscaled time keeps the banner moving even when game time is slowed or stopped.
    shownFor_ += engine::Time::unscaledDeltaTime();
    float y = restY_;
    if (shownFor_ < kDropDuration) {
        // The ease runs from 0 to 1, so the offset shrinks from kDropHeight to 0. OutBack passes 1
        // on the way, which makes the offset briefly negative and gives the overshoot.
        y += kDropHeight * (1.0f - engine::EvaluateEase(engine::Ease::OutBack, shownFor_ / kDropDuration));
    } else {
        // Counting from the end of the drop makes the sine start at 0, so the bob takes over at
        // restY_ without a jump.
        float phase = (shownFor_ - kDropDuration) / kBobPeriod;
        y += kBobHeight * std::sin(2.0f * std::numbers::pi_v<float> * phase);
    }
    glm::vec2 at = rect->anchoredPosition();
    rect->SetAnchoredPosition({at.x, y});
}

}  // namespace Dustvane::Script

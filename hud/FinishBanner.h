#pragma once
// FinishBanner: the moment the self player crosses the line. A banner drops in across the screen with the
// place in words ("You won!", "2nd place"...) and keeps bobbing until the results cover it; it goes when the
// old race is cleared away for the next one.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "riders/PlayerMovement.h"

namespace Dustvane::Script {

class FinishBanner : public engine::Behaviour<FinishBanner> {
  public:
    static constexpr float kDropDuration = 0.45f;  // seconds from above the screen to its place
    static constexpr float kDropHeight = 700.0f;   // canvas units above its place it starts from
    static constexpr float kBobHeight = 18.0f;     // canvas units of its bob, up and down
    static constexpr float kBobPeriod = 0.9f;      // seconds of one bob

    engine::Ref<engine::GameObject> banner;  // shown from the crossing to the next race
    engine::Ref<engine::ui::Text> words;     // the place in words

    void Start() override;
    void Update() override;

  private:
    void Celebrate(PlayerMovement& self);
    void Hide();
    void Bob();

    engine::Ref<PlayerMovement> celebrated_;  // the rider whose crossing the banner shows
    bool shown_ = false;                      // the banner is up (its rider may be gone since)
    float restY_ = 0;                         // the banner's place on the canvas
    float shownFor_ = 0;                      // game seconds since it dropped in
};

}  // namespace Dustvane::Script

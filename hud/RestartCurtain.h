#pragma once
// RestartCurtain: the screen's answer to the restart button. The old race dims at the press and a card says
// the next race is coming; just before the old race is cleared away the screen goes dark for a moment, and it
// opens again on the new line-up as soon as that stands, which then counts down. The screen is never dark for
// long, and never still: the card keeps moving while it waits.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "hud/FadeInAndOut.h"

class RestartCurtain : public engine::Behaviour<RestartCurtain> {
  public:
    static constexpr float kDimAlpha = 0.45f;     // the old race, dimmed, while the next is on its way
    static constexpr float kDimSeconds = 0.25f;   // the press to the dimmed screen
    static constexpr float kDarkSeconds = 0.2f;   // dimmed to dark, ending as the old race is cleared away
    static constexpr float kOpenSeconds = 0.25f;  // dark to the new line-up
    static constexpr float kPulsePeriod = 0.8f;   // seconds of one beat of the card
    static constexpr float kPulseScale = 0.06f;   // the card's beat, a share of its size

    engine::Ref<FadeInAndOut> fade;        // the full-screen fade
    engine::Ref<engine::GameObject> card;  // "the next race is coming", shown while the screen waits

    void Start() override;
    void Update() override;

  private:
    void Close();
    void WaitForTheLevel();
    void Open();
    void Pulse();

    bool down_ = false;  // a restart is on its way: the screen is dimmed or dark
    bool dark_ = false;  // the screen has gone dark for the clearing
    float waited_ = 0;   // real seconds since the press
};

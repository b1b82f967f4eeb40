#pragma once
// FirstRaceTips: what the tutorial cannot show, told once during the player's first race: the goal at the
// start, then that obstacles knock a rider out, and, the first time the player's bird shows its "!", that a
// wild bird must be left. One tip at a time in one card, each shown for `showTime` seconds of game time and
// faded in and out; from the second race on the card stays hidden.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class FirstRaceTips : public engine::Behaviour<FirstRaceTips> {
  public:
    // The tips' keys in the string table.
    static constexpr const char* kGoal = "tips.goal";
    static constexpr const char* kObstacles = "tips.obstacles";
    static constexpr const char* kWild = "tips.wild";

    engine::Ref<engine::ui::Text> tipText;
    engine::Ref<engine::ui::CanvasGroup> group;  // the card's fade
    float showTime = 3.5f;                       // game seconds a tip stays
    float fadeTime = 0.3f;

    void Update() override;
    // The key of the tip on screen now; empty when none shows.
    const std::string& current() const { return current_; }

  private:
    bool FirstRace() const;
    void Queue(const char* tip);
    void Show(float dt);

    bool raceSeen_ = false;  // the start tips have been queued for this race
    bool wildTold_ = false;
    std::vector<const char*> queue_;
    std::string current_;
    float shownFor_ = 0;
};

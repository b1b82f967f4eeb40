#pragma once
// StorageNotice: tells the player what the data directory means for this run, the moment the game finds
// it: that this copy of the game saves nothing (another one holds the folder), or that a file there was set
// aside. One line at a time in one card, each shown for `showTime` seconds of real time (it may come up on
// a menu, paused or not) and faded in and out; the lines come from engine::StorageNotices.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class StorageNotice : public engine::Behaviour<StorageNotice> {
  public:
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<engine::ui::CanvasGroup> group;  // the card's fade
    float showTime = 7.0f;                       // real seconds a line stays
    float fadeTime = 0.3f;

    void Start() override;
    void Update() override;
    // The line on screen now; empty when none shows.
    const std::string& current() const { return current_; }

  private:
    void Collect();
    void Show(float dt);

    std::vector<std::string> queue_;
    std::string current_;
    float shownFor_ = 0;
};

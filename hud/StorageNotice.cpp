/*
 * Moves new storage lines into a queue and shows them one by one in order of arrival, on unscaled
 * time; an empty current line means that the card is free.
 */
#include "hud/StorageNotice.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/files/StorageNotices.h"
#include "engine/time/Time.h"

void StorageNotice::Start() {
    if (group) group->SetAlpha(0);
}

void StorageNotice::Update() {
    Collect();
    Show(engine::Time::unscaledDeltaTime());
}

void StorageNotice::Collect() {
    if (!engine::StorageNotices::HasNew()) return;
    for (std::string& line : engine::StorageNotices::Take())
        queue_.push_back(std::move(line));
}

void StorageNotice::Show(float dt) {
    if (current_.empty() || shownFor_ >= showTime) {
        current_.clear();
        if (queue_.empty()) {
            if (group) group->SetAlpha(0);
            return;
        }
        current_ = queue_.front();
        queue_.erase(queue_.begin());
        shownFor_ = 0;
        if (noticeText) noticeText->SetText(current_);
    }
    shownFor_ += dt;
    const float fade = std::max(fadeTime, 0.01f);
    // The lower of the two ramps wins: with 7 s and a 0.3 s fade, alpha is 0.5 at 0.15 s, 1 in
    // between and 0.5 again at 6.85 s.
    const float alpha = std::min(engine::math::Clamp01(shownFor_ / fade),
                                 engine::math::Clamp01((showTime - shownFor_) / fade));
    if (group) group->SetAlpha(alpha);
}

#include "leaderboard/LeaderboardPanel.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "leaderboard/LeaderboardManager.h"

namespace Dustvane::Script::Leaderboard {

using engine::ui::RectTransform;
using ::Leaderboard::LeaderboardItem;

namespace {
constexpr const char* kTag = "Leaderboard";

RectTransform* RectOf(LeaderboardItem* item) {
    return item ? item->GetComponent<RectTransform>() : nullptr;
}

// Re-parents a row or the spacer without moving it on screen.
void MoveKeepingPlace(RectTransform* rect, RectTransform* parent) {
    glm::vec2 onScreen = rect->canvasPosition();
    rect->transform()->SetParent(parent->transform(), false);
    rect->SetCanvasPosition(onScreen);
}
}  // namespace

void LeaderboardPanel::Init() {
    StopRunningJump();
    LeaderboardManager* manager = leaderboardManager.get();
    if (!manager || !manager->selfUser) {
        engine::Log::Error(kTag,
                           "LeaderboardPanel.Init: there is no leaderboard store yet; the view is not built");
        return;
    }
    RebuildList();

    int rankBefore = manager->selfUser->rank;
    const UserModel* profile = userManager ? userManager->GetUserModel() : nullptr;
    if (!profile) {
        engine::Log::Error(kTag, "LeaderboardPanel.Init: there is no profile; the board keeps its cups");
        return;
    }
    manager->SetCurrentCup(profile->cups);
    if (manager->selfUser->rank == rankBefore) return;

    Show();
    if (canvasGroup) canvasGroup->SetBlocksRaycasts(false);
    engine::StartRoutine(this, DelayedJump());
}

void LeaderboardPanel::RebuildList() {
    // Hidden at once: the old rows leave the layout now, though they are destroyed only at the end of the
    // frame.
    for (auto& item : _items)
        if (item) {
            item->gameObject()->SetActive(false);
            engine::Destroy(item->gameObject());
        }
    _items.clear();
    _selfItem = nullptr;
    if (!contextPanel) {
        engine::Log::Error(kTag, "LeaderboardPanel.contextPanel is not set; no rows are built");
        return;
    }
    // The rows show the board as it stood before this race; the jump brings them up to date.
    for (const auto& user : leaderboardManager->leaderboard.users) {
        const bool self = user->IsSelf();
        LeaderboardItem* itemTemplate = self ? selfItemTemplate.Get() : otherItemTemplate.Get();
        if (!itemTemplate) {
            engine::Log::Error(kTag, std::string("LeaderboardPanel.") +
                                         (self ? "selfItemTemplate" : "otherItemTemplate") +
                                         " is not set; the row of \"" + user->userName + "\" is left out");
            continue;
        }
        engine::GameObject* row = engine::Instantiate(*itemTemplate->gameObject(), contextPanel->transform());
        auto* item = row->GetComponent<LeaderboardItem>();
        item->Init(user);
        _items.emplace_back(item);
        if (self) _selfItem = item;
    }
    // Laid out before the frame is drawn: a view shown in this frame never shows the new rows piled up.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(contextPanel.Get());
}

void LeaderboardPanel::Show() {
    if (canvasGroup) {
        canvasGroup->SetAlpha(1.0f);
        canvasGroup->SetBlocksRaycasts(false);
    }
    engine::StartRoutine(this, LookTarget(RectOf(_selfItem.Get()), 0.0f));
}

void LeaderboardPanel::Hide() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0.0f);
    canvasGroup->SetBlocksRaycasts(false);
}

void LeaderboardPanel::Jump() {
    engine::StartRoutine(this, JumpPhases());
}

engine::Routine LeaderboardPanel::DelayedJump() {
    co_await engine::WaitForSecondsRealtime{kJumpDelay};
    Jump();
}

LeaderboardItem* LeaderboardPanel::FindJumpTarget() const {
    if (!_selfItem || !_selfItem->Data()) return nullptr;
    const int cups = _selfItem->Data()->cup;
    // Strictly fewer: a made-up player with the player's new cups stays above the player.
    for (const auto& item : _items)
        if (item && item->Data() && item->Data()->cup < cups) return item.Get();
    return nullptr;
}

engine::Routine LeaderboardPanel::JumpPhases() {
    if (!_selfItem || !contextPanel || !jumpObjectParent || !emptyObject) {
        engine::Log::Error(kTag,
                           "LeaderboardPanel: the player's row, contextPanel, jumpObjectParent or "
                           "emptyObject is missing; no jump");
        co_return;
    }
    RectTransform* self = RectOf(_selfItem.Get());

    // Lift: the row shows its new cups (its place changes when it lands), leaves the list to a spacer of its
    // height, and grows.
    _selfItem->UpdateCups();
    engine::Ref<LeaderboardItem> target = FindJumpTarget();
    if (!target) co_return;
    emptyObject->transform()->SetParent(contextPanel->transform(), false);
    emptyObject->transform()->SetSiblingIndex(self->transform()->GetSiblingIndex());
    MoveKeepingPlace(self, jumpObjectParent.Get());
    engine::Tweens::Scale(self->transform(), kLiftScale, kLiftTime);
    engine::StartRoutine(this, SetEmptySpaceHeight(kGapHeight, 0.0f, kLiftTime));
    co_await engine::WaitForSecondsRealtime{kLiftTime};

    // Fly to the target row while the list scrolls it to the centre height, so the row stays in view however
    // far it climbs: the list runs down under it.
    if (!target || !_selfItem) co_return;
    glm::vec2 landing = RectOf(target.Get())->canvasPosition();
    if (centerPoint) landing.y = centerPoint->canvasPosition().y;
    engine::StartRoutine(this, LookTarget(RectOf(target.Get()), kFlyTime));
    engine::Ref<RectTransform> flying = self;
    engine::Tweens::To(
        self, [flying] { return flying ? glm::vec3(flying->canvasPosition(), 0.0f) : glm::vec3(0.0f); },
        [flying](const glm::vec3& p) {
            if (flying) flying->SetCanvasPosition(glm::vec2(p));
        },
        glm::vec3(landing, 0.0f), kFlyTime);
    co_await engine::WaitForSecondsRealtime{kOpenGapAfterFlyStart};

    // Open a gap just above the target row while the flight ends, and shrink back.
    if (!target || !_selfItem) co_return;
    emptyObject->transform()->SetSiblingIndex(target->transform()->GetSiblingIndex());
    engine::StartRoutine(this, SetEmptySpaceHeight(0.0f, kGapHeight, kGapTime));
    engine::Tweens::Scale(self->transform(), 1.0f, kGapTime);
    co_await engine::WaitForSecondsRealtime{kDropInAfterOpenGap};

    // Drop into the gap, put the spacer away, centre the row and bring every row up to date.
    if (!_selfItem) co_return;
    MoveKeepingPlace(self, contextPanel.Get());
    self->transform()->SetSiblingIndex(emptyObject->transform()->GetSiblingIndex());
    emptyObject->transform()->SetParent(jumpObjectParent->transform(), false);
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(contextPanel.Get());
    engine::StartRoutine(this, LookTarget(self, kScrollTime));
    for (auto& item : _items)
        if (item) item->UpdateView();
}

engine::Routine LeaderboardPanel::LookTarget(engine::Ref<RectTransform> target, float duration) {
    co_await engine::NextFrame{};
    if (!target || !contextPanel || !centerPoint) co_return;
    const glm::vec2 start = contextPanel->canvasPosition();
    const float offset = target->canvasPosition().y - centerPoint->canvasPosition().y;
    const glm::vec2 end = start - glm::vec2(0.0f, offset);
    const float startTime = engine::Time::time();
    if (duration == 0.0f) {
        contextPanel->SetCanvasPosition(end);
        if (canvasGroup) canvasGroup->SetBlocksRaycasts(true);
        co_return;
    }
    for (;;) {
        const float elapsed = engine::Time::time() - startTime;
        const float t = engine::math::Clamp01(elapsed / duration);
        if (contextPanel) contextPanel->SetCanvasPosition(start + (end - start) * t);
        if (elapsed > duration) {
            if (canvasGroup) canvasGroup->SetBlocksRaycasts(true);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine LeaderboardPanel::SetEmptySpaceHeight(float startValue, float finalValue, float duration) {
    if (!emptyObject) co_return;
    emptyObject->SetSizeDelta({0.0f, startValue});
    const float startTime = engine::Time::time();
    co_await engine::NextFrame{};
    for (;;) {
        if (!emptyObject) co_return;
        const float ratio = duration > 0.0f ? (engine::Time::time() - startTime) / duration : 2.0f;
        emptyObject->SetSizeDelta(
            {0.0f, engine::math::LerpUnclamped(startValue, finalValue, engine::math::Clamp01(ratio))});
        if (RectTransform* parent = emptyObject->parentRect())
            engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
        if (ratio > 1.0f) co_return;
        co_await engine::NextFrame{};
    }
}

void LeaderboardPanel::StopRunningJump() {
    // The rows a running jump animates are about to be rebuilt: stop it (its lift, flight, gaps and scroll)
    // and take the spacer out of the list so the new rows start from a closed list.
    engine::Routines::StopAll(this);
    if (_selfItem) {
        engine::Tweens::Kill(_selfItem->transform());
        engine::Tweens::Kill(RectOf(_selfItem.Get()));
    }
    if (emptyObject && jumpObjectParent &&
        emptyObject->transform()->parent() != jumpObjectParent->transform())
        emptyObject->transform()->SetParent(jumpObjectParent->transform(), false);
    if (emptyObject) emptyObject->SetSizeDelta({0.0f, 0.0f});
}

}  // namespace Dustvane::Script::Leaderboard

/*
 * Shows or hides an element by switching its input and fading its canvas group at zero length.
 * ShotDown decides by panel id and calls Open or Close. Input and isActive change at once, while
 * the alpha follows at the tween service's next update.
 */
#include "ui/UGFix.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "ui/CanvasGroupFade.h"

void UGFix::Awake() {
    myCanvasGroup = GetComponent<engine::ui::CanvasGroup>();
}

bool UGFix::ShownOn(const std::string& panelId) const {
    return isAllPanelOpen || std::find(panelIds.begin(), panelIds.end(), panelId) != panelIds.end();
}

bool UGFix::IsSeen() const {
    const engine::ui::CanvasGroup* group = myCanvasGroup.Get();
    // isActive starts false, so only the alpha gives away an element that was built visible and
    // has not been matched to a panel yet.
    return isActive || (group && group->alpha() > 0.0f);
}

bool UGFix::ShotDown(const std::string& panelId) {
    if (isAllPanelOpen) {
        // Once open, such an element starts no new tween on later panel changes.
        if (!isActive) Open();
        return true;
    }
    if (ShownOn(panelId)) {
        Open();
        return true;
    }
    Close();
    return false;
}

void UGFix::Open() {
    if (engine::ui::CanvasGroup* group = myCanvasGroup.Get()) {
        FadeCanvasGroup(group, 1.0f, 0.0f);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    } else {
        engine::Log::Error("UGFix", "\"" + gameObject()->name() + "\" has no CanvasGroup; cannot show it");
    }
    isActive = true;
}

void UGFix::Close() {
    if (engine::ui::CanvasGroup* group = myCanvasGroup.Get()) {
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
        FadeCanvasGroup(group, 0.0f, 0.0f);
    } else {
        engine::Log::Error("UGFix", "\"" + gameObject()->name() + "\" has no CanvasGroup; cannot hide it");
    }
    isActive = false;
}

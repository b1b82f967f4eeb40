/*
 * Animates an interface element on and off the screen in the way its animationType picks. Open
 * starts tweens on real time that end in AnimationBegin, which turns input on. Close starts tweens
 * on game time that end in AnimationFinish, which tells the listeners and has ShotDown park the
 * element. The switches must agree for each type: Open has to bring back the position, scale or
 * alpha that Close and ShotDown took away.
 */
#include "ui/UGMaster.h"

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "ui/CanvasGroupFade.h"
#include "ui/UGCanvas.h"

using engine::Ease;
using engine::Tweens;
using UG::UI::AnimationType;

namespace {
constexpr const char* kTag = "UGMaster";
}

void UGMaster::Awake() {
    FindParts();
}

void UGMaster::FindParts() {
    myCanvasGroup = GetComponent<engine::ui::CanvasGroup>();
    myRectangle = GetComponent<engine::ui::RectTransform>();
}

// Open, Close and ShotDown ask this first, so past it they use both parts without a check.
bool UGMaster::HasParts() const {
    if (myCanvasGroup && myRectangle) return true;
    engine::Log::Error(kTag,
                       "interface element \"" + gameObject()->name() + "\" (id \"" + Id +
                           "\") needs a CanvasGroup and a RectTransform on its object; animation dropped");
    return false;
}

bool UGMaster::IsShown() const {
    if (!gameObject()->activeInHierarchy() || !myCanvasGroup || !myRectangle) return false;
    if (engine::ui::CanvasGroup::Resolve(transform()).alpha < 0.01f) return false;
    engine::ui::Rect r = myRectangle->canvasRect();
    if (r.width < 1.0f || r.height < 1.0f) return false;
    glm::vec2 screen =
        engine::ui::Canvas::SizeFor(engine::ui::Canvas::screenSize().x, engine::ui::Canvas::screenSize().y);
    // The comparisons are strict: an element that only touches the edge, such as one whose xMin
    // equals screen.x, counts as not shown.
    return r.xMax() > 0 && r.yMax() > 0 && r.xMin() < screen.x && r.yMin() < screen.y;
}

// Opening.

void UGMaster::Open(float closeTime) {
    if (!HasParts()) return;
    switch (animationType) {
        case AnimationType::alpha:
            OpenAlpha();
            break;
        case AnimationType::horizontalUp:
        case AnimationType::horizontalDown:
        case AnimationType::vertical:
            OpenSlide();
            break;
        case AnimationType::popup:
        case AnimationType::popupAlert:
            OpenPopup();
            break;
    }
    // The delay runs from this call, not from the end of the animation: with closeTime 2 and
    // animationTime 0.5 the element stands fully open for about 1.5 s at normal time scale. Zero
    // or less leaves it open until Close is called.
    if (closeTime > 0) {
        engine::Ref<UGMaster> self(this);
        engine::Routines::Invoke(this, closeTime, [self] {
            if (self) self->Close();
        });
    }
}

void UGMaster::OpenAlpha() {
    // The callback holds a Ref because the element may be destroyed before the tween completes.
    engine::Ref<UGMaster> self(this);
    // ShotDown parks this type two canvas heights up, so it has to be put back at y 0 for the fade
    // to be seen.
    Tweens::LocalMoveY(transform(), 0.0f, 0.0f).SetUpdate(true);
    FadeCanvasGroup(myCanvasGroup.Get(), 1.0f, animationTime)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (self) self->AnimationBegin();
        });
}

void UGMaster::OpenSlide() {
    engine::Ref<UGMaster> self(this);
    // AnimationFinish leaves the alpha at 0 and a slide does not fade, so without this the element
    // would come in unseen.
    if (myCanvasGroup->alpha() < 1.0f) myCanvasGroup->SetAlpha(1.0f);
    Tweens::LocalMove(transform(), glm::vec3(0.0f), animationTime)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (self) self->AnimationBegin();
        });
}

void UGMaster::OpenPopup() {
    engine::Ref<UGMaster> self(this);
    auto begin = [self] {
        if (self) self->AnimationBegin();
    };
    Tweens::Scale(transform(), glm::vec3(1.0f), animationTime)
        .SetEase(Ease::InOutBack)
        .SetUpdate(true)
        .OnComplete(begin);
    FadeCanvasGroup(myCanvasGroup.Get(), 1.0f, animationTime)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete(begin);
}

// Input comes on only here, once an opening tween has completed. The group is checked after the
// listeners have run, since one of them may take it away.
void UGMaster::AnimationBegin() {
    onBegin.Invoke();
    if (!myCanvasGroup) return;
    myCanvasGroup->SetInteractable(true);
    myCanvasGroup->SetBlocksRaycasts(true);
}

// Closing, on game time.

void UGMaster::Close() {
    if (!HasParts()) return;
    engine::Ref<UGMaster> self(this);
    auto finish = [self] {
        if (self) self->AnimationFinish();
    };
    const glm::vec2 canvas = UGCanvas::canvasSize;
    engine::ui::CanvasGroup* group = myCanvasGroup.Get();
    switch (animationType) {
        case AnimationType::alpha:
            FadeCanvasGroup(group, 0.0f, animationTime).SetEase(Ease::Linear).OnComplete(finish);
            break;
        case AnimationType::horizontalUp:
            // On a canvas 1000 units high the element leaves from y 0 to 1000, and ShotDown then
            // parks it at 2000.
            Tweens::LocalMoveY(transform(), canvas.y, animationTime).SetEase(Ease::Linear).OnComplete(finish);
            break;
        case AnimationType::horizontalDown:
            Tweens::LocalMoveY(transform(), -canvas.y, animationTime)
                .SetEase(Ease::Linear)
                .OnComplete(finish);
            break;
        case AnimationType::vertical:
            Tweens::LocalMoveX(transform(), canvas.x, animationTime).SetEase(Ease::Linear).OnComplete(finish);
            break;
        case AnimationType::popup:
        case AnimationType::popupAlert: {
            // popupAlert stops at half size, but it fades out over the same time, and ShotDown
            // then takes its scale to 0.
            float scale = animationType == AnimationType::popup ? 0.0f : 0.5f;
            Tweens::Scale(transform(), glm::vec3(scale), animationTime)
                .SetEase(Ease::InOutBack)
                .OnComplete(finish);
            FadeCanvasGroup(group, 0.0f, animationTime).SetEase(Ease::Linear).OnComplete(finish);
            break;
        }
    }
}

void UGMaster::AnimationFinish() {
    onEnd.Invoke();
    dynamicOnEnd.Invoke();
    // These listeners serve one close only; onEnd keeps its own for the next.
    dynamicOnEnd.Clear();
    if (myCanvasGroup) {
        myCanvasGroup->SetInteractable(false);
        // Cleared directly, because the parking tween moves or shrinks the element only at the
        // next tween update.
        myCanvasGroup->SetAlpha(0.0f);
    }
    ShotDown();
}

// Parking, with zero-length tweens on game time (they take effect at the tween service's next update).

void UGMaster::ShotDown() {
    if (!HasParts()) return;
    const glm::vec2 canvas = UGCanvas::canvasSize;
    engine::ui::CanvasGroup* group = myCanvasGroup.Get();
    // The slides pass false and keep their alpha, as the parking distance is what hides them.
    auto hide = [group](bool clearAlpha) {
        if (clearAlpha) group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    };
    switch (animationType) {
        case AnimationType::alpha:
            hide(true);
            Tweens::LocalMoveY(transform(), 2.0f * canvas.y, 0.0f);
            break;
        case AnimationType::horizontalUp:
            hide(false);
            Tweens::LocalMoveY(transform(), 2.0f * canvas.y, 0.0f);
            break;
        case AnimationType::horizontalDown:
            hide(false);
            Tweens::LocalMoveY(transform(), -2.0f * canvas.y, 0.0f);
            break;
        case AnimationType::vertical:
            hide(false);
            Tweens::LocalMoveX(transform(), 2.0f * canvas.x, 0.0f);
            break;
        case AnimationType::popup:
            Tweens::Scale(transform(), glm::vec3(0.0f), 0.0f);
            break;
        case AnimationType::popupAlert:
            hide(true);
            Tweens::Scale(transform(), glm::vec3(0.0f), 0.0f);
            break;
    }
}

#pragma once
// UGMaster: the base of every animated interface element, the full-screen panels (UGPanelChild) and the
// popups (UGPopupChild). It opens its element with one of six animations, closes it with another, or parks it
// hidden at once (ShotDown), and fires onBegin when an opening has ended and onEnd when a closing has ended.
//
// Openings run on real time, so a panel still opens while the game is paused; closings run on game time and
// stand still while the time scale is 0. Nothing cancels a running tween: an Open during a Close plays beside
// it, and each tween's end runs its completion step. The popup types put the completion step on both of
// their tweens, so it runs twice at the end of each of their animations.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventList.h"
#include "engine/ui/RectTransform.h"
#include "ui/AnimationType.h"

class UGMaster : public engine::Behaviour<UGMaster> {
  public:
    std::string Id;  // the key a registry finds this element under
    UG::UI::AnimationType animationType = UG::UI::AnimationType::alpha;
    float animationTime = 0.5f;  // seconds, for every open and close tween
    // An opening has ended (designer-bound): run from the opening tween's completion, on real time, in frame
    // step 6; a popup's opening ends its scale and its fade tween, and each end fires it. Never fires for an
    // opening cut short (its tweens killed, ShotDown, the element destroyed).
    engine::ui::EventList<> onBegin;
    // A closing has ended (designer-bound): run from the closing tween's completion, on game time (a time
    // scale of 0 holds it back), in frame step 6, before the element is parked hidden. Never fires for a
    // closing cut short.
    engine::ui::EventList<> onEnd;
    // Right after onEnd; emptied after each firing, so a listener added here runs once.
    engine::Event<> dynamicOnEnd;
    engine::Ref<engine::ui::CanvasGroup> myCanvasGroup;
    engine::Ref<engine::ui::RectTransform> myRectangle;

    void Awake() override;

    // Starts the opening; with closeTime > 0 the element closes by itself that many seconds of game time
    // later.
    virtual void Open(float closeTime);
    // Starts the closing and returns at once.
    virtual void Close();
    // The hidden resting state, at once: parked off-screen or scaled to nothing, not interactable.
    virtual void ShotDown();
    // The completion step of a closing.
    virtual void AnimationFinish();

    // On screen now: active, not faded out or scaled to nothing, and overlapping the canvas.
    bool IsShown() const;

  protected:
    // The completion step of an opening.
    virtual void AnimationBegin();
    // The canvas group and rectangle; false (with an error naming the element) when the layout lacks one.
    bool HasParts() const;
    void FindParts();

  private:
    void OpenAlpha();
    void OpenSlide();
    void OpenPopup();
};

/*
 * Adapts a canvas group to the general alpha tween through a getter and a setter.
 */
#include "ui/CanvasGroupFade.h"

#include "engine/tween/Fades.h"

engine::Tween FadeCanvasGroup(engine::ui::CanvasGroup* group, float endAlpha, float duration) {
    return engine::FadeAlpha(
        group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha,
        duration);
}

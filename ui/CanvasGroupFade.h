#pragma once
// CanvasGroupFade: the alpha tween of a canvas group, for the panel framework's fades. The group is the
// tween's target: Tweens::Kill(group) stops it, and it ends silently if the group goes away.

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

engine::Tween FadeCanvasGroup(engine::ui::CanvasGroup* group, float endAlpha, float duration);

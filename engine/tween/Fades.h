#pragma once
// Fades: alpha tweens for the interface toolkit, which wraps them for canvas groups and images. They are
// value tweens with the default ease; `target` is the faded component, so Kill(target) stops its fades.

#include <functional>

#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Object;

// Tweens an alpha (a canvas group's) from its current value to `endAlpha`.
Tween FadeAlpha(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                float endAlpha, float duration);
// Tweens only the alpha of a colour (an image's); red, green and blue are read fresh on every update, so a
// colour change during the fade is kept.
Tween FadeColorAlpha(Object* target, std::function<glm::vec4()> getColor,
                     std::function<void(const glm::vec4&)> setColor, float endAlpha, float duration);

}  // namespace engine

/*
 * Builds alpha fades as ordinary value tweens, wrapping a colour's getter and setter so that
 * Tweens::To sees a single float.
 */
#include "engine/tween/Fades.h"

#include <memory>
#include <utility>

#include "engine/tween/Tweens.h"

namespace engine {

Tween FadeAlpha(Object* target, std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                float endAlpha, float duration) {
    return Tweens::To(target, std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween FadeColorAlpha(Object* target, std::function<glm::vec4()> getColor,
                     std::function<void(const glm::vec4&)> setColor, float endAlpha, float duration) {
    // The getter is shared by both closures: one allocation instead of two copies.
    auto get = std::make_shared<std::function<glm::vec4()>>(std::move(getColor));
    auto getter = [get] { return (*get)().a; };
    // The getter runs on every write, not only when the start value is read, so whatever it refers
    // to must stay valid for as long as the tween can update.
    auto setter = [get, set = std::move(setColor)](float a) {
        glm::vec4 c = (*get)();
        c.a = a;
        set(c);
    };
    return Tweens::To(target, std::move(getter), std::move(setter), endAlpha, duration);
}

}  // namespace engine

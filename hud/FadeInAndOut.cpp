/*
 * Fades the alpha of the Image that Start finds on the same object, by tweens that read and write
 * its colour. PlayFadeIn and PlayFadeOut share Fade and end in a callback, while FadeTo first
 * clears the way for itself and reports nothing.
 */
#include "hud/FadeInAndOut.h"

#include "engine/log/Log.h"
#include "engine/tween/Fades.h"
#include "engine/tween/Tweens.h"

void FadeInAndOut::Start() {
    panel = GetComponent<engine::ui::Image>();
}

void FadeInAndOut::PlayFadeIn() {
    Fade(fadeIn, inCallback);
}

void FadeInAndOut::PlayFadeOut() {
    Fade(fadeOut, outCallback);
}

void FadeInAndOut::FadeTo(float alpha, float seconds) {
    engine::ui::Image* image = panel.Get();
    if (!image) {
        engine::Log::Error("FadeInAndOut", "\"" + gameObject()->name() + "\" has no Image to fade");
        return;
    }
    // An older fade left running would go on writing its own alpha to the same image.
    engine::Tweens::Kill(image);
    engine::FadeColorAlpha(
        image, [image] { return image->color(); }, [image](const glm::vec4& c) { image->SetColor(c); }, alpha,
        seconds);
}

void FadeInAndOut::Fade(float alpha, const std::function<void()>& callback) {
    engine::ui::Image* image = panel.Get();
    if (!image) {
        engine::Log::Error("FadeInAndOut", "\"" + gameObject()->name() + "\" has no Image to fade");
        return;
    }
    engine::FadeColorAlpha(
        image, [image] { return image->color(); }, [image](const glm::vec4& c) { image->SetColor(c); }, alpha,
        duration)
        .OnComplete([callback] {
            if (callback) callback();
        });
}

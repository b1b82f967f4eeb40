#pragma once
// FadeInAndOut: fades a full-screen image to one of two alphas over `duration`, then runs the matching
// callback if one is set. A fade starts from the image's current alpha and does not stop one already running.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class FadeInAndOut : public engine::Behaviour<FadeInAndOut> {
  public:
    engine::Ref<engine::ui::Image> panel;  // the image on the same object, taken before the first frame
    float fadeIn = 1.0f;                   // the alpha PlayFadeIn reaches
    float fadeOut = 0.0f;                  // the alpha PlayFadeOut reaches
    float duration = 0.5f;                 // seconds, either way
    std::function<void()> outCallback;
    std::function<void()> inCallback;

    void Start() override;
    void PlayFadeIn();
    void PlayFadeOut();
    // Stops the image's running fades and fades it to `alpha` over `seconds` (no callback).
    void FadeTo(float alpha, float seconds);

  private:
    void Fade(float alpha, const std::function<void()>& callback);
};

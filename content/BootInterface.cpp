#include "content/BootInterface.h"

#include "content/BootInterfaceKit.h"
#include "content/DevelopmentInterface.h"
#include "content/HudInterface.h"
#include "content/MenuInterface.h"
#include "content/PolicyDocuments.h"
#include "content/SettingsInterface.h"
#include "devtools/DevelopmentBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "hud/FadeInAndOut.h"
#include "hud/RestartCurtain.h"
#include "ui/UGBackgroundPanel.h"
#include "ui/UGCanvas.h"
#include "ui/UGFixPanel.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

namespace content {

using namespace kit;

namespace {

engine::GameObject* Layer(engine::GameObject* canvas, const std::string& name) {
    return Fill(canvas, name)->gameObject();
}

}  // namespace

engine::GameObject* BuildBootInterface() {
    RegisterNameHubTemplate();
    auto& world = engine::World::Current();
    // Built asleep and woken at the end, so every element finds its parts when it is created.
    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->SetActive(false);
    canvas->AddComponent<engine::ui::RectTransform>();
    // Buttons and text keep clear of a phone's notch and home indicator.
    canvas->AddComponent<engine::ui::Canvas>()->SetKeepsToSafeArea(true);
    canvas->AddComponent<UGCanvas>();

    engine::GameObject* backgrounds = Layer(canvas, "Backgrounds");
    backgrounds->AddComponent<UGBackgroundPanel>();
    BuildMenuBackdrop(backgrounds);

    engine::GameObject* overlays = Layer(canvas, "Overlays");
    overlays->AddComponent<UGFixPanel>();
    BuildTopShade(overlays);

    engine::GameObject* panels = Layer(canvas, "Panels");
    panels->AddComponent<UGPanel>()->startPanel = "Splash";
    BuildSplashPanel(panels);
    BuildNamePanel(panels);
    BuildGamePanel(panels);
    BuildTutorialPanel(panels);
    BuildFinishPanel(panels);

    engine::GameObject* popups = Layer(canvas, "Popups");
    popups->AddComponent<UGPopup>();
    BuildPolicyPopup(popups, LoadDocumentHost());
    BuildNotificationPopup(popups);

    BuildPausePanel(canvas);
    BuildStorageNotice(canvas);
    BuildSettingsPanel(canvas);

    engine::GameObject* fade = Layer(canvas, "ScreenFade");
    Paint(fade, glm::vec4(0, 0, 0, 0));
    auto* fader = fade->AddComponent<FadeInAndOut>();
    fader->fadeIn = 1;
    fader->fadeOut = 0;
    fader->duration = 0.35f;
    auto* curtain = fade->AddComponent<RestartCurtain>();
    curtain->fade = fader;
    // What the screen says while the next race is on its way.
    engine::GameObject* card = kit::Pin(fade, "NextRace", {0.5f, 0.5f}, {0, 0}, {720, 200})->gameObject();
    kit::Paint(card, kit::kCard, 48);
    kit::Label(card, "Words", "Saddle up!", 96, kit::kInk);
    curtain->card = card;

    // Above everything, the screen fade included: the tuning panel stays usable while the screen fades.
    if (DevelopmentBuild::enabled) BuildDevelopmentPanel(canvas);

    canvas->SetActive(true);
    return canvas;
}

}  // namespace content

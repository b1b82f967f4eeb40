#pragma once
// The menu screens of the boot interface: the splash and name entry panels, the menu backdrop, and the
// "policy" and "notification" popups.

#include <string>

#include "engine/core/GameObject.h"

namespace content {

// Under the panel registry's object.
void BuildSplashPanel(engine::GameObject* panels);
void BuildNamePanel(engine::GameObject* panels);
// Under the background registry's object.
void BuildMenuBackdrop(engine::GameObject* backgrounds);
// Under the popup registry's object; `documentHost` is where the legal documents live.
void BuildPolicyPopup(engine::GameObject* popups, const std::string& documentHost);
void BuildNotificationPopup(engine::GameObject* popups);

}  // namespace content

#pragma once
// The boot scene's interface, laid out for a portrait phone on the 1080 x 1920 reference canvas and scaled to
// any window: the backgrounds, the fixed overlays, the panels (start panel "Splash"), the popups and the
// screen fade. Built before the game manager, so the popups are registered before it asks for "policy".

#include "engine/core/GameObject.h"

namespace content {

// Builds the interface in the scene being built and returns its root canvas.
engine::GameObject* BuildBootInterface();

}  // namespace content

#pragma once
// Binds the hint layer of the panel "Tutorial" to the panel's layout: the hand ("Hand"), the hint label
// ("Hint/Text") and the two steering arrows ("ArrowLeft", "ArrowRight"), which are gathered under one
// "Arrows" object so the step logic shows and hides them together. The hand is re-anchored so that its
// place in the layout becomes the hint animations' centre point (0, 0).

#include "engine/core/GameObject.h"

class TutorialPanel;

namespace content {

// Adds (or returns) the TutorialPanel of `panel`, the object of the panel "Tutorial". A missing part is
// logged as an error and its hint is left out.
TutorialPanel* AttachTutorialHints(engine::GameObject* panel);

}  // namespace content

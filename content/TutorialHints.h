#pragma once
// The hint layer of the panel "Tutorial": a hand, a one-line hint and the steering arrows, wired to a
// TutorialPanel on the panel's object. Parts the layout already has (children "Hand", "Hint/Text",
// "Arrows" or "ArrowLeft" and "ArrowRight") are used as they are; missing ones are made.

#include "engine/core/GameObject.h"

class TutorialPanel;

namespace content {

// Adds (or returns) the TutorialPanel of `panel`, the object of the panel "Tutorial".
TutorialPanel* AttachTutorialHints(engine::GameObject* panel);

}  // namespace content

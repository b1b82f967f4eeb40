#pragma once
// The developer tuning panel of development builds: a card over the lower part of the screen with the
// steering sliders, the scale-by-time toggle, the free test sliders, Save and Close, and the switch that
// opens it with its key. Built on top of everything else on the boot canvas, closed.

#include "engine/core/GameObject.h"

namespace content {

// Under the boot canvas; returns the layer that holds the switch and the (closed) panel.
engine::GameObject* BuildDevelopmentPanel(engine::GameObject* canvas);

}  // namespace content

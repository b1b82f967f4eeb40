#pragma once
// NameHubPanel: the name tag over a rider. Each rider makes a copy of the tag's template, has it follow the
// rider, and writes its name into nameText. The tag is a small screen-space label: after every frame's
// movement it is placed over the point `heightOffset` above its own object, as the main camera sees it, so it
// always faces the camera and keeps its size; it hides while that point is behind the camera.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class NameHubPanel : public engine::Behaviour<NameHubPanel> {
  public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::RectTransform> tag;  // the label's plate, anchored at the canvas's bottom left
    float heightOffset = 2.4f;                   // world units above the followed point

    void LateUpdate() override;
};

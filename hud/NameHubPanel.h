#pragma once
// NameHubPanel: the name tag over a rider. Each rider makes a copy of the tag's template, has it follow the
// rider, and hands it its name (NameLabel), which goes into nameText. The tag is a small screen-space label:
// after every frame's movement it is placed over the point `heightOffset` above its own object, as the main
// camera sees it, so it always faces the camera and keeps its size; it hides while that point is behind the
// camera.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "riders/NameLabel.h"

class NameHubPanel : public engine::Behaviour<NameHubPanel, Dustvane::Script::NameLabel> {
  public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::RectTransform> tag;  // the label's plate, anchored at the canvas's bottom left
    float heightOffset = 2.4f;                   // world units above the followed point

    // Without nameText, logs an error and shows nothing.
    void ShowName(const std::string& name) override;
    void LateUpdate() override;
};

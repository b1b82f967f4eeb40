#pragma once
// UGCanvas: sits on the root canvas and measures it once, when it is created, for the slide and park
// distances of the animated elements (UGMaster). A later change of the window does not re-measure it.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

class UGCanvas : public engine::Behaviour<UGCanvas> {
  public:
    bool isEditMode = false;  // a designer's flag; nothing at run time reads it
    engine::Ref<engine::ui::Canvas> myCanvas;
    // Width (x) and height (y) of the root canvas in canvas units. The reference resolution until a canvas
    // has been measured.
    static glm::vec2 canvasSize;

    void Awake() override;
};

#pragma once
// RUISetText: marks a text label inside a popup as the popup's title or its body, and writes to it.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/RUITextType.h"

class RUISetText : public engine::Behaviour<RUISetText> {
  public:
    engine::Ref<engine::ui::Text> t;  // the label on the same object
    RUITextType textType = RUITextType::title;

    void Awake() override;
    void SetText(const std::string& text);
};

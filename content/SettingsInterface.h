#pragma once
// The player's settings panel, laid out over every panel and the pause sheet: a card of rows, each a
// setting's name on the reading side and its value with the buttons that step it on the other.

#include "engine/core/GameObject.h"

namespace content {

// Under the boot canvas, after the pause panel so that it draws over the pause sheet.
void BuildSettingsPanel(engine::GameObject* canvas);
// Opens the settings panel of the boot interface (the pause panel's and the results' button).
void OpenSettings();

}  // namespace content

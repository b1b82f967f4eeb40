/*
 * Raycasts only when a press begins and returns that stored answer until the next press.
 */
#include "riders/PointerGesture.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

bool PointerGesture::OnInterface() {
    if (engine::Input::pointerPressed())
        _onInterface = engine::ui::UiSystem::Raycast(engine::Input::pointerPosition()) != nullptr;
    return _onInterface;
}

#include "riders/SteerInput.h"

#include "engine/input/Input.h"
#include "engine/settings/PlayerSettings.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

namespace Dustvane::Script {

glm::vec2 SteerDrag() {
    glm::vec2 drag{0.0f};
    if (engine::Input::pointerHeld() && !engine::ui::UiSystem::IsGestureOnUI())
        drag = engine::Input::pointerDelta();
    // Real time: the keys steer as fast as a finger would, whatever the time scale.
    drag.x += engine::Input::steerAxis() * kKeyDragSpeed * engine::Time::unscaledDeltaTime();
    // The player's steering sensitivity scales finger, keys and stick alike.
    return drag * (static_cast<float>(engine::PlayerSettings::sensitivity()) / 100.0f);
}

}  // namespace Dustvane::Script

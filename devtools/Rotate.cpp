/*
 * Scales the turn by delta time, so its speed does not depend on the frame rate.
 */
#include "devtools/Rotate.h"

#include "engine/time/Time.h"

void Rotate::Update() {
    transform()->Rotate(eulerAngles * speed * engine::Time::deltaTime());
}

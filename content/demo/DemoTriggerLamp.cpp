/*
 * Counts the colliders inside the pad from its enter and exit events and, after each one, shows
 * the lit material while that count is above zero.
 */
#include "content/demo/DemoTriggerLamp.h"

#include "engine/render/MeshRenderer.h"

namespace content::demo {

void DemoTriggerLamp::OnTriggerEnter(engine::Collider&) {
    ++inside_;
    Show();
}

void DemoTriggerLamp::OnTriggerExit(engine::Collider&) {
    if (inside_ > 0) --inside_;
    Show();
}

void DemoTriggerLamp::Show() {
    if (!lamp) return;
    if (auto* renderer = lamp->GetComponent<engine::MeshRenderer>())
        renderer->SetMaterial(inside_ > 0 ? lit : idle);
}

}  // namespace content::demo

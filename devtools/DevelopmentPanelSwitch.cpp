/*
 * Polls the key once per frame and switches the panel's object through its reference; while that
 * gives null, nothing happens and the panel counts as closed.
 */
#include "devtools/DevelopmentPanelSwitch.h"

#include "engine/input/Input.h"

void DevelopmentPanelSwitch::Update() {
    if (engine::Input::GetKeyDown(key)) Toggle();
}

bool DevelopmentPanelSwitch::isOpen() const {
    engine::GameObject* p = panel.Get();
    return p && p->activeSelf();
}

void DevelopmentPanelSwitch::Open() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void DevelopmentPanelSwitch::Close() {
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

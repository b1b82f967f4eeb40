/*
 * Polls two keys each frame. With no UGPanel instance or no active panel, the game panel counts as
 * inactive and U does nothing.
 */
#include "devtools/Sample.h"

#include "engine/input/Input.h"
#include "ui/UGPanel.h"
#include "ui/UGPopup.h"

namespace {

bool GamePanelIsActive() {
    UGPanelChild* active = UGPanel::Instance ? UGPanel::Instance->activePanel.Get() : nullptr;
    return active && active->Id == "Game";
}

}  // namespace

void Sample::Update() {
    if (engine::Input::GetKeyDown("A")) UGPanel::Open("Game");
    if (engine::Input::GetKeyDown("U") && GamePanelIsActive()) {
        if (UGPopupChild* popup = UGPopup::Get("notification")) popup->Open(0);
    }
}

/*
 * Keeps SDL's game controllers open for as long as they are plugged in, since SDL sends button and
 * stick events only for opened controllers. Start brings up the SDL subsystem, HandleEvent then
 * opens and closes pads from SDL's device events, and Stop closes what is left. The list of open
 * pads lives in one function-local static that HandleEvent, connected and Stop share.
 */
#include "engine/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Input";

std::vector<SDL_GameController*>& Pads() {
    static std::vector<SDL_GameController*> pads;
    return pads;
}

}  // namespace

bool Gamepads::Start() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Error(kTag, std::string("no gamepads: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Gamepads::HandleEvent(const SDL_Event& event) {
    auto& pads = Pads();
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device `which` is a device index; on removal it is an instance id, hence
        // the different lookup below.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) {
            Log::Error(kTag, std::string("cannot open the gamepad: ") + SDL_GetError());
            return;
        }
        if (std::find(pads.begin(), pads.end(), pad) != pads.end()) return;
        pads.push_back(pad);
        const char* name = SDL_GameControllerName(pad);
        Log::Info(kTag, std::string("gamepad connected: ") + (name ? name : "unnamed"));
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
        auto it = std::find(pads.begin(), pads.end(), pad);
        if (it == pads.end()) return;
        pads.erase(it);
        SDL_GameControllerClose(pad);
        Log::Info(kTag, "gamepad disconnected");
    }
}

int Gamepads::connected() {
    return static_cast<int>(Pads().size());
}

void Gamepads::Stop() {
    for (SDL_GameController* pad : Pads())
        SDL_GameControllerClose(pad);
    Pads().clear();
}

}  // namespace engine

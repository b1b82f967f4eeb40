#pragma once
// LaunchOptions: what this launch's command line asks of the game flow. main.cpp fills one and hands it to
// the scene registration (content/Scenes), whose boot scene gives it to every level manager it makes, so the
// choice holds across reloads of the boot scene.

#include <string>

namespace Dustvane::Script {

struct LaunchOptions {
    // The self player's rider is driven by the bot brain (--autopilot, a simulator worker).
    bool autopilot = false;
    // 1 to 3: every race is run on this level (--level); 0 lets the draw decide.
    int forcedLevel = 0;
    // "cautious" or "skilled": the self player's brain races in that scripted style (--player); empty: as a
    // bot.
    std::string playerStyle;
};

}  // namespace Dustvane::Script

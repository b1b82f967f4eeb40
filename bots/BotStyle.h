#pragma once
// BotStyle: how a brain races. The bots race in the style the settings record gives them (FromSettings, read
// at each use, so the tuning values reach a bot at once); the self player on autopilot can race in one of two
// scripted styles instead, to measure what a person who plays carefully or well achieves against the bots:
// "cautious" rides and leaps only when its animal turns wild or an obstacle lies ahead, "skilled" leaps at
// every chance toward the best animal ahead and lands late in the leap.

#include <optional>
#include <string_view>

class GameSettings;

namespace Sources::Bot {

struct BotStyle {
    float thinkMin = 0.3f;  // game seconds between think ticks, drawn anew after each from this range
    float thinkMax = 0.5f;
    float rollInterval = 1.0f;       // game seconds between two rolls for a leap
    float rollPercent = 20;          // a roll r in [0, 100) leaps when rollPercent >= r; negative: never
    float wildSoon = 1.0f;           // leave an animal that turns wild sooner than this
    float aimBeyond = 10.0f;         // aim this far beyond the target animal, along +z
    float minLeapDistance = 10;      // nearer animals are no leap target
    float landShare = 0;             // share of the leap that must have passed before landing; 0: at once
    bool leapOverObstacles = false;  // an obstacle ahead: leap toward an animal if there is one, else swerve
    float landingLook = 0.5f;        // the first think tick after a landing comes within this many seconds
    bool bestTarget = false;  // leap to the animal that comes down nearest where the leap does, not the first

    // The bots' style: the settings' bot values.
    static BotStyle FromSettings(const GameSettings& settings);
    // The self player's scripted styles by name ("cautious", "skilled"); none for any other name.
    static std::optional<BotStyle> Named(std::string_view name);
};

}  // namespace Sources::Bot

#include "bots/BotStyle.h"

#include "game/GameSettings.h"

namespace Sources::Bot {

BotStyle BotStyle::FromSettings(const GameSettings& settings) {
    BotStyle style;
    style.thinkMin = settings.botThinkMin;
    style.thinkMax = settings.botThinkMax;
    style.rollInterval = settings.botRollInterval;
    style.rollPercent = settings.findChickenPercent;
    style.wildSoon = settings.botWildSoon;
    style.aimBeyond = settings.botAimBeyond;
    style.minLeapDistance = settings.botMinLeapDistance;
    style.landShare = settings.botLandShare;
    style.landingLook = settings.botLandingLook;
    return style;
}

namespace {
// A person who has seen the warning leaves: it shows a third of the ride clock (5 s) before the animal turns
// wild.
constexpr float kWarnedBeforeWild = 1.7f;
}  // namespace

std::optional<BotStyle> BotStyle::Named(std::string_view name) {
    BotStyle style;
    // A person watches the screen all the time: both react within a fifth of a second.
    style.thinkMin = 0.15f;
    style.thinkMax = 0.25f;
    style.leapOverObstacles = true;
    style.landingLook = 0;
    if (name == "cautious") {
        // Rides until the warning shows (two thirds of the ride), lands on the first animal the marker finds.
        style.rollPercent = -1;
        style.wildSoon = kWarnedBeforeWild;
        return style;
    }
    if (name == "skilled") {
        // Looks for a leap twice a second, aims where the leap comes down and lands late, chaining leaps.
        style.rollInterval = 0.5f;
        style.rollPercent = 100;
        style.bestTarget = true;
        style.landShare = 0.6f;
        return style;
    }
    return std::nullopt;
}

}  // namespace Sources::Bot

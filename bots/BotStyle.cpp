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
    return style;
}

std::optional<BotStyle> BotStyle::Named(std::string_view name) {
    BotStyle style;
    // A person watches the screen all the time: both react within a fifth of a second.
    style.thinkMin = 0.15f;
    style.thinkMax = 0.25f;
    style.leapOverObstacles = true;
    if (name == "cautious") {
        // Rides as long as the animal lets it, lands on the first animal the marker finds.
        style.rollPercent = -1;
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

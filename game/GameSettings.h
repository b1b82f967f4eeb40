#pragma once
// GameSettings: the game's one tuning record. The game manager holds it (GameManager::Instance->settings) and
// every reader copies the values it needs at its own fixed moments. The constructor gives a new record's
// values; the shipped values come from assets/settings.json (GameSettingsLoader).

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
struct Material;
}

class GameSettings {
  public:
    float animalSpeed = 10;     // base forward speed of an animal, units per second
    float speedFactor = 1.5f;   // a ridden animal runs at animalSpeed × speedFactor
    std::string detectionTag;   // the tag every animal's object gets; mount detectors look for it
    float rotationDamping = 0;  // copied into an animal's steering rotation
    bool scaleByTime = false;
    float gravity = 9.81f;                  // downward acceleration of an animal's vertical speed
    glm::vec3 defaultRotation{0.0f};        // Euler degrees
    float multiplier = 0;                   // steering degrees per canvas unit of drag
    float wildRepeatTimeOut = 0;            // seconds between a wild animal's hops
    float wildTimeOut = 0;                  // seconds of riding after which an animal turns wild
    float wildJumpPower = 0;                // upward speed of a wild hop
    float wildRotationDegree = 0;           // degrees of a wild animal's random veer
    float animalDefaultDetectDistance = 5;  // how far a free animal's obstacle probes look, units
    bool isOpenRotationShake = false;
    float rotationShakePower = 0;
    bool isOpenPositionShake = false;
    float positionShakePower = 0;
    std::shared_ptr<engine::Material> animalCatch;    // look of the animal a flying rider targets
    std::shared_ptr<engine::Material> animalTimeOut;  // not read by the game
    float playerJumpDuration = 5;                     // seconds of a leap
    float playerJumpHeight = 1;                       // extra height of the leap arc at its middle
    // In a race, game seconds a leap that ends with nothing to land on hangs at the arc's end before the
    // rider drops to the ground (it can still land on an animal passing under it meanwhile).
    float missedLandingHover = 0.5f;
    float jumpDistance = 30;  // a leap lands 1.5 × jumpDistance ahead; bots pick animals within it
    std::vector<std::string> botDetectTags;  // tags the bots' obstacle check counts
    float avoidDetectDistance = 0;           // the bots' obstacle probe distance
    float findChickenPercent = 20;           // chance (percent) that a bot looks for a new animal at a check
    // The rest of the bots' racing, read at each use (bots/BotStyle): the think tick's range, the seconds
    // between two rolls for a leap, how soon before its animal turns wild a bot leaves it, how far beyond its
    // target animal a bot aims, the nearest animal it leaps to, and the share of a leap before it lands (0:
    // at the first chance).
    float botThinkMin = 0.3f;
    float botThinkMax = 0.5f;
    float botRollInterval = 1;
    float botWildSoon = 1;
    float botAimBeyond = 10;
    float botMinLeapDistance = 10;
    float botLandShare = 0;
    // How soon after landing a bot looks again at what lies ahead: its next think tick comes within this many
    // seconds (the longest tick by default, which changes nothing).
    float botLandingLook = 0.5f;
    // Bots differ in eagerness: each draws its own offset to findChickenPercent from [-spread, spread] at the
    // race start (0: every bot alike).
    float botPercentSpread = 0;
    // The first races after the tutorial are gentle: while fewer than gentleRaces races have been started,
    // no obstacle stands within gentleClearDistance units of the start line, and the self player's first
    // animal turns wild gentleCalmTime seconds after the start instead of after wildTimeOut (0: none are).
    int gentleRaces = 0;
    float gentleClearDistance = 0;
    float gentleCalmTime = 0;
    engine::Ref<engine::GameObject> dustParticle;   // template of the effect made where a rider dies
    int targetFps = 0;                              // the engine's target frame rate
    engine::Ref<engine::GameObject> mountDetector;  // template of a rider's mount detector

    // The resource paths the two templates were loaded from (empty when the file names none).
    std::string dustParticlePath;
    std::string mountDetectorPath;
};

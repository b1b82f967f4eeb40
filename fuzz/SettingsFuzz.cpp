// settings.json as a designer (or a careless edit) leaves it: loading never throws and always gives a
// record whose every number is finite, no speed or distance negative and no duration zero.

#include <cmath>

#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameSettingsLoader.h"

namespace {

void CheckFinite(const glm::vec3& v, const char* field) {
    FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z), field);
}

void CheckRecord(const GameSettings& s) {
    const float notNegative[] = {s.animalSpeed,         s.speedFactor,
                                 s.rotationDamping,     s.gravity,
                                 s.wildJumpPower,       s.animalDefaultDetectDistance,
                                 s.rotationShakePower,  s.positionShakePower,
                                 s.playerJumpHeight,    s.jumpDistance,
                                 s.avoidDetectDistance, s.findChickenPercent,
                                 s.botAimBeyond,        s.botMinLeapDistance,
                                 s.botLandShare,        s.botPercentSpread};
    for (float v : notNegative)
        FUZZ_CHECK(std::isfinite(v) && v >= 0, "speeds, distances and shares are finite and not negative");
    const float durations[] = {s.playerJumpDuration, s.botThinkMin, s.botThinkMax, s.botRollInterval,
                               s.botWildSoon};
    for (float v : durations)
        FUZZ_CHECK(std::isfinite(v) && v > 0, "durations are finite and above zero");
    // The wild clock's two durations start at 0 in a new record (no file: the animal never turns wild);
    // whatever a file gives them is above zero.
    for (float v : {s.wildRepeatTimeOut, s.wildTimeOut})
        FUZZ_CHECK(std::isfinite(v) && v >= 0, "the wild durations are finite");
    FUZZ_CHECK(std::isfinite(s.multiplier) && std::isfinite(s.wildRotationDegree), "angles are finite");
    CheckFinite(s.defaultRotation, "the default rotation is finite");
    FUZZ_CHECK(s.targetFps >= 0, "the frame rate is not negative");
    for (const auto& material : {s.animalCatch, s.animalTimeOut}) {
        if (!material) continue;
        CheckFinite(material->color, "a material's colour is finite");
        CheckFinite(material->emissionColor, "a material's emission is finite");
        FUZZ_CHECK(std::isfinite(material->emissionStrength), "a material's strength is finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const std::filesystem::path dir = [] {
        auto d = fuzz::Scratch("settings");
        engine::Resources::SetAssetsRoot(d);
        return d;
    }();
    fuzz::WriteFile(dir / "settings.json", fuzz::Text(data, size));
    std::shared_ptr<GameSettings> settings;
    fuzz::NoThrow("loading the settings", [&] { settings = GameSettingsLoader::Load("settings"); });
    FUZZ_CHECK(settings, "loading always gives a record");
    CheckRecord(*settings);
    return 0;
}

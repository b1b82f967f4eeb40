/*
 * Turns the settings JSON into a GameSettings record, field by field, with numbers checked against
 * the ranges below. Load makes a fresh record, lets Read fill it, then looks up the two template
 * paths that Read stored, so that lookup has to come second. Read puts one JsonFieldReader over
 * the whole object, and ReadMaterial puts a nested one over each material. The nested readers must
 * finish first, because the outer reader's Finish logs the unknown members of them all in one
 * line.
 */
#include "game/GameSettingsLoader.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "game/JsonFieldReader.h"

namespace {
constexpr const char* kTag = "GameSettings";

// What each number of the settings may be. A speed or a distance is never negative; a duration is never 0
// (an interval of 0 would fire every frame, a leap of 0 s would divide by nothing).
constexpr FieldRange kSpeed{0, 200, "units/s"};
constexpr FieldRange kFactor{0, 20};
constexpr FieldRange kDamping{0, 1000};
constexpr FieldRange kGravity{0, 200, "units/s^2"};
constexpr FieldRange kAngles{-360, 360, "degrees"};
constexpr FieldRange kMultiplier{-100, 100};
constexpr FieldRange kDuration{0.01, 600, "s"};
constexpr FieldRange kPower{0, 100, "units/s"};
constexpr FieldRange kShake{0, 1000};
constexpr FieldRange kDistance{0, 1000, "units"};
constexpr FieldRange kHeight{0, 100, "units"};
constexpr FieldRange kPercent{0, 100, "percent"};
constexpr FieldRange kFps{0, 1000, "frames/s"};
constexpr FieldRange kRaceCount{0, 1000, "races"};
// One color channel. A color written in 0 to 255 style, such as [255, 128, 0], is refused whole.
constexpr FieldRange kColor{0, 1};
constexpr FieldRange kStrength{0, 100};

// A material written as {"color": [r, g, b], "emission": [r, g, b], "strength": s}. Returns the problems
// logged inside it.
int ReadMaterial(JsonFieldReader& r, const std::string& file, const char* name,
                 std::shared_ptr<engine::Material>& out) {
    // A missing or mistyped member has already been counted by `r`, so 0 is returned here to keep
    // it from being counted twice.
    const nlohmann::json* j = r.Object(name);
    if (!j) return 0;
    // Built apart from `out` and handed over at the end: a field that fails keeps the new
    // Material's default, not the value of the material `out` held before.
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    // The "file: name" form matters: Finish strips the file's part, so an unknown member is
    // reported as being in "animalCatch".
    JsonFieldReader m(*j, file + ": " + name, r);
    m.Read("color", material->color, kColor);
    m.Read("emission", material->emissionColor, kColor);
    m.Read("strength", material->emissionStrength, kStrength);
    m.Finish();
    out = std::move(material);
    return m.problems();
}
}  // namespace

// Whatever `s` holds on entry is what a failed field falls back to, so pass a record that already
// has its defaults.
int GameSettingsLoader::Read(const nlohmann::json& data, const std::string& file, GameSettings& s) {
    JsonFieldReader r(data, file, kTag);
    r.Read("animalSpeed", s.animalSpeed, kSpeed);
    r.Read("speedFactor", s.speedFactor, kFactor);
    r.Read("detectionTag", s.detectionTag);
    r.Read("rotationDamping", s.rotationDamping, kDamping);
    r.Read("scaleByTime", s.scaleByTime);
    r.Read("gravity", s.gravity, kGravity);
    r.Read("defaultRotation", s.defaultRotation, kAngles);
    r.Read("multiplier", s.multiplier, kMultiplier);
    r.Read("wildRepeatTimeOut", s.wildRepeatTimeOut, kDuration);
    r.Read("wildTimeOut", s.wildTimeOut, kDuration);
    r.Read("wildJumpPower", s.wildJumpPower, kPower);
    r.Read("wildRotationDegree", s.wildRotationDegree, kAngles);
    r.Read("animalDefaultDetectDistance", s.animalDefaultDetectDistance, kDistance);
    r.Read("isOpenRotationShake", s.isOpenRotationShake);
    r.Read("rotationShakePower", s.rotationShakePower, kShake);
    r.Read("isOpenPositionShake", s.isOpenPositionShake);
    r.Read("positionShakePower", s.positionShakePower, kShake);
    // A nested reader keeps its own problem count, so the materials' counts are gathered here and
    // added to `r.problems()` at the end.
    int nested = ReadMaterial(r, file, "animalCatch", s.animalCatch);
    nested += ReadMaterial(r, file, "animalTimeOut", s.animalTimeOut);
    r.Read("playerJumpDuration", s.playerJumpDuration, kDuration);
    r.Read("playerJumpHeight", s.playerJumpHeight, kHeight);
    r.Read("missedLandingHover", s.missedLandingHover, kDuration);
    r.Read("jumpDistance", s.jumpDistance, kDistance);
    r.Read("botDetectTags", s.botDetectTags);
    r.Read("avoidDetectDistance", s.avoidDetectDistance, kDistance);
    r.Read("findChickenPercent", s.findChickenPercent, kPercent);
    r.Read("botThinkMin", s.botThinkMin, kDuration);
    r.Read("botThinkMax", s.botThinkMax, kDuration);
    r.Read("botRollInterval", s.botRollInterval, kDuration);
    r.Read("botWildSoon", s.botWildSoon, kDuration);
    r.Read("botAimBeyond", s.botAimBeyond, kDistance);
    r.Read("botMinLeapDistance", s.botMinLeapDistance, kDistance);
    r.Read("botLandShare", s.botLandShare, kPercent);
    r.Read("botPercentSpread", s.botPercentSpread, kPercent);
    r.Read("botLandingLook", s.botLandingLook, kDuration);
    r.Read("gentleRaces", s.gentleRaces, kRaceCount);
    r.Read("gentleClearDistance", s.gentleClearDistance, kDistance);
    r.Read("gentleCalmTime", s.gentleCalmTime, kDuration);
    // Only the path is stored here; Load turns it into a template.
    r.Read("dustParticle", s.dustParticlePath);
    r.Read("targetFps", s.targetFps, kFps);
    r.Read("mountDetector", s.mountDetectorPath);
    r.Finish();
    return r.problems() + nested;
}

std::shared_ptr<GameSettings> GameSettingsLoader::Load(const std::string& path) {
    auto settings = std::make_shared<GameSettings>();
    std::string file = path + ".json";
    std::optional<nlohmann::ordered_json> data = engine::Resources::LoadJson(path);
    if (!data) {
        engine::Log::Error(kTag, file + ": cannot be read; the game runs on the new-record values");
        return settings;
    }
    // The converted copy is a temporary that lives until Read returns, which is long enough for
    // the readers that refer to it.
    Read(nlohmann::json(*data), file, *settings);
    auto resolve = [&](const std::string& templatePath, const char* field,
                       engine::Ref<engine::GameObject>& out) {
        // An empty path means no template is wanted, so it is not an error.
        if (templatePath.empty()) return;
        out = engine::Resources::LoadTemplate(templatePath);
        if (!out)
            engine::Log::Error(kTag, file + ": field \"" + field + "\" names the template \"" + templatePath +
                                         "\", which does not exist");
    };
    resolve(settings->dustParticlePath, "dustParticle", settings->dustParticle);
    resolve(settings->mountDetectorPath, "mountDetector", settings->mountDetector);
    return settings;
}

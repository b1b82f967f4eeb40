#include "game/GameSettingsLoader.h"

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "game/JsonFieldReader.h"

namespace {
constexpr const char* kTag = "GameSettings";

// A material written as {"color": [r, g, b], "emission": [r, g, b], "strength": s}. Returns the problems
// logged inside it.
int ReadMaterial(JsonFieldReader& r, const std::string& file, const char* name,
                 std::shared_ptr<engine::Material>& out) {
    const nlohmann::json* j = r.Object(name);
    if (!j) return 0;
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    JsonFieldReader m(*j, file + ": " + name, kTag);
    m.Read("color", material->color);
    m.Read("emission", material->emissionColor);
    m.Read("strength", material->emissionStrength);
    m.Finish();
    out = std::move(material);
    return m.problems();
}
}  // namespace

int GameSettingsLoader::Read(const nlohmann::json& data, const std::string& file, GameSettings& s) {
    JsonFieldReader r(data, file, kTag);
    r.Read("animalSpeed", s.animalSpeed);
    r.Read("speedFactor", s.speedFactor);
    r.Read("detectionTag", s.detectionTag);
    r.Read("rotationDamping", s.rotationDamping);
    r.Read("scaleByTime", s.scaleByTime);
    r.Read("gravity", s.gravity);
    r.Read("defaultRotation", s.defaultRotation);
    r.Read("multiplier", s.multiplier);
    r.Read("wildRepeatTimeOut", s.wildRepeatTimeOut);
    r.Read("wildTimeOut", s.wildTimeOut);
    r.Read("wildJumpPower", s.wildJumpPower);
    r.Read("wildRotationDegree", s.wildRotationDegree);
    r.Read("animalDefaultDetectDistance", s.animalDefaultDetectDistance);
    r.Read("isOpenRotationShake", s.isOpenRotationShake);
    r.Read("rotationShakePower", s.rotationShakePower);
    r.Read("isOpenPositionShake", s.isOpenPositionShake);
    r.Read("positionShakePower", s.positionShakePower);
    int nested = ReadMaterial(r, file, "animalCatch", s.animalCatch);
    nested += ReadMaterial(r, file, "animalTimeOut", s.animalTimeOut);
    r.Read("playerJumpDuration", s.playerJumpDuration);
    r.Read("playerJumpHeight", s.playerJumpHeight);
    r.Read("jumpDistance", s.jumpDistance);
    r.Read("botDetectTags", s.botDetectTags);
    r.Read("avoidDetectDistance", s.avoidDetectDistance);
    r.Read("findChickenPercent", s.findChickenPercent);
    r.Read("botThinkMin", s.botThinkMin);
    r.Read("botThinkMax", s.botThinkMax);
    r.Read("botRollInterval", s.botRollInterval);
    r.Read("botWildSoon", s.botWildSoon);
    r.Read("botAimBeyond", s.botAimBeyond);
    r.Read("botMinLeapDistance", s.botMinLeapDistance);
    r.Read("botLandShare", s.botLandShare);
    r.Read("botPercentSpread", s.botPercentSpread);
    r.Read("dustParticle", s.dustParticlePath);
    r.Read("targetFps", s.targetFps);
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
    Read(nlohmann::json(*data), file, *settings);
    auto resolve = [&](const std::string& templatePath, const char* field,
                       engine::Ref<engine::GameObject>& out) {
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

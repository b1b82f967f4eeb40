#pragma once
// The resource store: text and JSON from the assets directory, and templates made by registered builders.
//
// Paths have no extension and use '/' ("usernames", "Levels/2", "SoundControllers/Click"). Files resolve to
// <root>/<path>.txt or <root>/<path>.json; when the exact path is not there, the first directory is tried in
// lower case as well ("Levels/2" finds levels/2.json). Absolute paths and ".." are refused. Templates are
// looked up by the exact path they were registered under.
//
// The assets root is, in order: SetAssetsRoot, $HERDHOP_ASSETS, an installed copy's <exe
// dir>/../share/herdhop when it exists, <exe dir>/../assets (the build tree's app/) when it exists, the build
// tree's assets directory. The first use logs the root it found.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/resources/TemplateRequest.h"

namespace engine {

class Resources {
  public:
    static void SetAssetsRoot(std::filesystem::path dir);
    static const std::filesystem::path& assetsRoot();

    // The file's text as stored (line ends untouched); nullopt and an error naming the path when missing.
    static std::optional<std::string> LoadText(std::string_view path);
    // Parsed <path>.json; nullopt and an error naming the file (and where it broke) when missing or
    // malformed.
    // Objects and lists nested deeper than kMaxJsonDepth are refused the same way.
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);
    static constexpr int kMaxJsonDepth = 64;

    // Called by content/ at start-up. The builder makes the template with World::Current().CreateTemplate
    // and returns its root; it runs at the first load in each World. A second registration replaces the
    // first.
    using TemplateBuilder = std::function<GameObject*()>;
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // The template at `path`, built on first use and cached. Null and an error naming the path when nothing
    // is registered there.
    static GameObject* LoadTemplate(std::string_view path);
    // Completes on a later frame, from Update.
    static std::shared_ptr<TemplateRequest> LoadTemplateAsync(std::string_view path);

    // Called by the App every frame, before routines resume: completes the requests made on earlier frames.
    static void Update();

    // Forgets the cached templates (they are rebuilt on the next load); builders stay registered.
    static void ClearCache();
    // Back to the start: no builders, no cache, no pending requests, the default assets root (tests).
    static void Reset();
};

}  // namespace engine

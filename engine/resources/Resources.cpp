#include "engine/resources/Resources.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/json/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTag = "Resources";

struct CachedTemplate {
    Ref<GameObject> root;
    World* world = nullptr;
};

struct Store {
    std::optional<fs::path> root;
    std::unordered_map<std::string, Resources::TemplateBuilder> builders;
    std::unordered_map<std::string, CachedTemplate> cache;
    std::vector<std::shared_ptr<TemplateRequest>> pending;
    std::vector<std::shared_ptr<TemplateRequest>> completing;
};

Store& S() {
    static Store store;
    return store;
}

// The folder of the running program, as SDL finds it (empty when it cannot tell).
fs::path ExecutableDirectory() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path dir(base);
    SDL_free(base);
    return dir;
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("HERDHOP_ASSETS"); env && *env) return env;
    const fs::path exeDir = ExecutableDirectory();
    if (!exeDir.empty()) {
        // An installed copy keeps its assets at the same place relative to its binary wherever the prefix
        // went (<prefix>/bin and <prefix>/share/herdhop); a build tree has them one up from app/.
        for (const fs::path& candidate : {exeDir / HERD_INSTALLED_ASSETS_DIR, exeDir / ".." / "assets"}) {
            std::error_code ec;
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
        }
    }
    return HERD_BUILD_ASSETS_DIR;
}

// A resource path stays inside the assets root.
bool IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::string LowerFirstDirectory(std::string_view path) {
    std::string out(path);
    size_t slash = out.find('/');
    if (slash == std::string::npos) return out;
    for (size_t i = 0; i < slash; ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

// The first file that exists among <path><ext> for each extension, exact path before the lower-cased one.
std::optional<fs::path> FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
    if (!IsSafe(path)) {
        Log::Error(kTag,
                   "refused resource path \"" + std::string(path) + "\": it leaves the assets directory");
        return std::nullopt;
    }
    const fs::path& root = Resources::assetsRoot();
    std::error_code ec;
    for (const std::string& candidate : {std::string(path), LowerFirstDirectory(path)}) {
        for (const char* ext : extensions) {
            fs::path file = root / (candidate + ext);
            if (fs::is_regular_file(file, ec)) return file;
        }
    }
    Log::Error(kTag, "missing resource \"" + std::string(path) + "\" under " + root.string());
    return std::nullopt;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(kTag, "cannot read " + file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Complete(TemplateRequest& request) {
    // The request is done even when a completion callback throws: that is the callback's fault.
    try {
        request.Complete();
    } catch (const std::exception& e) {
        Log::Error(kTag, "completion callback for \"" + request.path() + "\" threw: " + e.what());
    }
}

}  // namespace

void Resources::SetAssetsRoot(std::filesystem::path dir) {
    S().root = std::move(dir);
}

const std::filesystem::path& Resources::assetsRoot() {
    if (!S().root) {
        S().root = DefaultRoot();
        Log::Info(kTag, "assets from " + S().root->string());
    }
    return *S().root;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = FindFile(path, {".txt", ".json"});
    if (!file) return std::nullopt;
    return ReadWhole(*file);
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    auto file = FindFile(path, {".json"});
    if (!file) return std::nullopt;
    auto text = ReadWhole(*file);
    if (!text) return std::nullopt;
    // Read in time linear in the text (a file of many members must not take minutes). Nesting deeper than
    // any data file needs is refused while parsing: the readers walk the values they are given, and a file of
    // a million brackets must not reach them. A number beyond double range ("1e999") is refused too.
    JsonRead read = JsonReader::Read(*text, kMaxJsonDepth);
    if (!read.ok) {
        if (read.error.rfind("nested deeper", 0) == 0)
            Log::Error(kTag, file->string() + ": nested more than " + std::to_string(kMaxJsonDepth) +
                                 " levels deep; the file is not read");
        else
            Log::Error(kTag, file->string() + ": not valid JSON " + read.error);
        return std::nullopt;
    }
    if (!read.duplicates.empty())
        Log::Error(kTag, file->string() + ": member(s) " + JsonReader::Describe(read.duplicates) +
                             " appear more than once; the first of each is read");
    return std::move(read.value);
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    S().cache.erase(path);
    S().builders[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
    return S().builders.count(std::string(path)) > 0;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    Store& s = S();
    const std::string key(path);
    World* world = World::TryCurrent();
    // A cached template is good while it lives in the World that is current now.
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        if (it->second.root && it->second.world == world) return it->second.root.Get();
        s.cache.erase(it);
    }
    auto builder = s.builders.find(key);
    if (builder == s.builders.end()) {
        Log::Error(kTag, "missing template \"" + key + "\": nothing is registered at that path");
        return nullptr;
    }
    if (!world) {
        Log::Error(kTag, "cannot build template \"" + key + "\": there is no World");
        return nullptr;
    }
    GameObject* root = nullptr;
    try {
        root = builder->second();
    } catch (const std::exception& e) {
        Log::Error(kTag, "the builder of template \"" + key + "\" threw: " + e.what());
        return nullptr;
    }
    if (!root) {
        Log::Error(kTag, "the builder of template \"" + key + "\" made nothing");
        return nullptr;
    }
    s.cache[key] = CachedTemplate{Ref<GameObject>(root), world};
    return root;
}

std::shared_ptr<TemplateRequest> Resources::LoadTemplateAsync(std::string_view path) {
    auto request = std::make_shared<TemplateRequest>(std::string(path));
    request->requestFrame_ = Time::frameCount();
    S().pending.push_back(request);
    return request;
}

void Resources::Update() {
    Store& s = S();
    if (s.pending.empty()) return;
    // Callbacks may ask for more loads: those land in `pending` and wait for their own later frame.
    s.completing.swap(s.pending);
    const int64_t frame = Time::frameCount();
    for (auto& request : s.completing) {
        if (request->requestFrame_ >= frame) {
            s.pending.push_back(std::move(request));
            continue;
        }
        request->asset_ = LoadTemplate(request->path());
        Complete(*request);
    }
    s.completing.clear();
}

void Resources::ClearCache() {
    S().cache.clear();
}

void Resources::Reset() {
    Store& s = S();
    s.root.reset();
    s.builders.clear();
    s.cache.clear();
    s.pending.clear();
    s.completing.clear();
}

}  // namespace engine

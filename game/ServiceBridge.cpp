/*
 * Serves preferences, assets, templates and analytics from state shared by the whole process.
 * Preference calls go through Prefs(), which opens the store on first use; setters change memory
 * only, and the file is written by PrefsFlush, which PrefsClose also calls. Text and JSON assets
 * are read from disk on each call, while a template is built once and kept. Each analytics record
 * goes to the log, to a file when there is a data directory, and to a list in memory.
 */
#include "game/ServiceBridge.h"

// Until the engine's preference, resource and analytics services are wired in, these calls are served here, with
// the same stored formats: prefs.json is one JSON object of keys (integers as numbers, strings as strings),
// written to a temporary file and renamed over the old one; an unreadable prefs.json is kept aside under a new
// name and the store starts empty; analytics are JSON lines in analytics.jsonl.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/app/App.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace game {
namespace {

// The open flag tells an opened store with no values from one not opened yet. An empty dir marks a
// store that lives in memory only.
struct PrefsState {
    bool open = false;
    std::string dir;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

PrefsState g_prefs;

PrefsState& Prefs() {
    // A preference call made before PrefsOpen opens the store itself. Without a running app the
    // directory is empty, so nothing is saved. After PrefsClose the next call opens the store
    // again and rereads the file.
    if (!g_prefs.open) {
        engine::App* app = engine::App::Current();
        PrefsOpen(app ? app->options().dataDir : std::string());
    }
    return g_prefs;
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

fs::path AssetsDir() {
    // The environment variable wins, with no check that the directory exists. Otherwise the search
    // climbs from the executable's directory, for example /a/build/bin, then /a/build, then /a,
    // until one holds assets/settings.json. The root itself is not tried. If nothing matches, or
    // the link cannot be read, assets under the working directory is used.
    if (const char* env = std::getenv("HERDHOP_ASSETS")) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "assets" / "settings.json")) return dir / "assets";
    return "assets";
}

struct TemplateEntry {
    std::function<engine::GameObject*()> build;
    engine::Ref<engine::GameObject> built;
};
std::map<std::string, TemplateEntry> g_templates;
std::vector<nlohmann::ordered_json> g_records;

void AppendAnalytics(nlohmann::ordered_json record) {
    engine::Log::Info("Analytics", record.dump());
    engine::App* app = engine::App::Current();
    if (app && !app->options().dataDir.empty()) {
        std::ofstream out(fs::path(app->options().dataDir) / "analytics.jsonl", std::ios::app);
        out << record.dump() << "\n";
    }
    // The move comes last because the log and the file line above still need the record's
    // contents.
    g_records.push_back(std::move(record));
}

}  // namespace

void PrefsOpen(const std::string& dataDir) {
    // Opening starts from a blank state, so values set but not flushed under an earlier open are
    // dropped.
    g_prefs = PrefsState{};
    g_prefs.open = true;
    g_prefs.dir = dataDir;
    if (dataDir.empty()) return;
    fs::path file = fs::path(dataDir) / "prefs.json";
    std::string text;
    if (!ReadFile(file, text)) return;
    // With exceptions turned off, bad text gives a discarded value instead of throwing. Valid JSON
    // that is not an object, such as [1], is rejected too, since the store needs keys.
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        g_prefs.values = std::move(parsed);
        return;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    // Moving the file away keeps the next flush from replacing it. The time in seconds gives files
    // set aside at different times different names.
    fs::path aside = fs::path(dataDir) / ("prefs.json.unreadable-" + std::to_string(stamp));
    std::error_code ec;
    fs::rename(file, aside, ec);
    engine::Log::Error("Prefs", file.string() + " cannot be read; kept aside as " + aside.string() +
                                    ", starting with no preferences");
}

void PrefsClose() {
    // Without this check, PrefsFlush would go through Prefs() and open a store only to close it.
    if (g_prefs.open) PrefsFlush();
    g_prefs = PrefsState{};
}

bool PrefsHasKey(const std::string& key) { return Prefs().values.contains(key); }

int PrefsGetInt(const std::string& key, int defaultValue) {
    auto& v = Prefs().values;
    auto it = v.find(key);
    // A value of another type gives the default and is not converted: neither the string "5" nor
    // 5.0, which parses as a float, counts as an integer.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

void PrefsSetInt(const std::string& key, int value) { Prefs().values[key] = value; }

std::string PrefsGetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Prefs().values;
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void PrefsSetString(const std::string& key, const std::string& value) { Prefs().values[key] = value; }

void PrefsDeleteKey(const std::string& key) { Prefs().values.erase(key); }

void PrefsFlush() {
    PrefsState& s = Prefs();
    if (s.dir.empty()) return;
    std::error_code ec;
    // The error code is not examined here; if the directory is missing, opening the temporary file
    // fails and is logged below.
    fs::create_directories(s.dir, ec);
    fs::path file = fs::path(s.dir) / "prefs.json";
    fs::path temp = fs::path(s.dir) / "prefs.json.tmp";
    {
        // The inner scope closes the stream before the rename. A failed write returns from here,
        // so the existing prefs.json keeps its last good contents.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << s.values.dump() << "\n";
        out.flush();
        if (!out) {
            engine::Log::Error("Prefs", "cannot write " + temp.string());
            return;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) engine::Log::Error("Prefs", "cannot replace " + file.string() + ": " + ec.message());
}

nlohmann::ordered_json PrefsSnapshot() { return Prefs().values; }

bool LoadTextResource(const std::string& path, std::string& out) {
    fs::path base = AssetsDir() / path;
    // The path is tried as given, then with each extension, and the first readable file wins:
    // "usernames", then "usernames.txt", then "usernames.json".
    for (const char* ext : {"", ".txt", ".json"})
        if (ReadFile(base.string() + ext, out)) return true;
    engine::Log::Error("Resources", "no text asset \"" + path + "\" in " + AssetsDir().string());
    return false;
}

bool LoadJsonResource(const std::string& path, nlohmann::json& out) {
    std::string text;
    fs::path file = AssetsDir() / (path + ".json");
    if (!ReadFile(file, text)) {
        engine::Log::Error("Resources", file.string() + " does not exist");
        return false;
    }
    // A failed parse still overwrites out with a discarded value, whereas a missing file leaves it
    // as it was. Callers should use it only when the result is true.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        engine::Log::Error("Resources", file.string() + " is not valid JSON");
        return false;
    }
    return true;
}

void RegisterTemplateResource(const std::string& path, std::function<engine::GameObject*()> build) {
    // Registering a path again replaces its builder and forgets the cached object, so the next
    // load builds anew.
    g_templates[path] = TemplateEntry{std::move(build), {}};
}

bool HasTemplateResource(const std::string& path) { return g_templates.count(path) > 0; }

engine::GameObject* LoadTemplateResource(const std::string& path) {
    auto it = g_templates.find(path);
    if (it == g_templates.end()) {
        engine::Log::Error("Resources", "no template \"" + path + "\"");
        return nullptr;
    }
    // The builder runs only while no object is held, so later loads share one object. A builder
    // that returns null is called again on the next load.
    if (!it->second.built) it->second.built = it->second.build();
    return it->second.built.Get();
}

void ClearTemplateResources() { g_templates.clear(); }

void KillAllTweens() {}

void ReportGameStarted(const std::string& levelText) {
    nlohmann::ordered_json r;
    r["event"] = "gameStarted";
    r["level"] = levelText;
    AppendAnalytics(std::move(r));
}

void ReportGameFinished(float score) {
    nlohmann::ordered_json r;
    r["event"] = "gameFinished";
    r["score"] = score;
    AppendAnalytics(std::move(r));
}

const std::vector<nlohmann::ordered_json>& AnalyticsRecords() { return g_records; }
void ClearAnalyticsRecords() { g_records.clear(); }

}  // namespace game

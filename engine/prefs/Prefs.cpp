#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kTag = "Prefs";
constexpr const char* kFileName = "prefs.json";

struct Store {
    Json values = Json::object();
    fs::path file;  // empty: in memory
    bool dirty = false;
    Prefs::FlushHook flushHook;
    std::function<void()> written;
};

Store& S() {
    static Store store;
    return store;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Moves an unreadable prefs file out of the way so the player's next flush does not destroy the evidence.
void KeepAside(const fs::path& file, const std::string& why) {
    fs::path aside = file;
    aside += ".corrupt-" + UtcStamp();
    for (int n = 1; fs::exists(aside); ++n) {
        aside = file;
        aside += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Error(kTag, file.string() + ": " + why + "; could not keep it aside (" + ec.message() +
                             "), starting with empty preferences");
        return;
    }
    Log::Error(kTag, file.string() + ": " + why + "; kept aside as " + aside.filename().string() +
                         ", starting with empty preferences");
}

// Copies the integer and string members of a parsed file; anything else is logged and left out.
Json TakeKnownValues(const Json& parsed, const fs::path& file) {
    Json values = Json::object();
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_number_integer()) {
            // Non-negative numbers parse as unsigned: a huge one must not wrap into range.
            bool inRange = value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                                                      : value.get<long long>() >= INT_MIN;
            inRange = inRange && value.get<long long>() <= INT_MAX;
            if (!inRange) {
                Log::Error(kTag,
                           file.string() + ": key \"" + key + "\" holds an integer out of range; skipped");
                continue;
            }
            values[key] = value.get<int>();
        } else if (value.is_string()) {
            values[key] = value;
        } else {
            Log::Error(kTag, file.string() + ": key \"" + key + "\" holds a " + value.type_name() +
                                 ", not an integer or a string; skipped");
        }
    }
    return values;
}

Json Load(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return Json::object();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        KeepAside(file, "cannot be read");
        return Json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Json parsed = Json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) {
        KeepAside(file, "is not valid JSON");
        return Json::object();
    }
    if (!parsed.is_object()) {
        KeepAside(file, std::string("holds a JSON ") + parsed.type_name() + ", not an object");
        return Json::object();
    }
    return TakeKnownValues(parsed, file);
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The temp file carries the process id so that two processes sharing a data directory never write the same
// temp file.
fs::path TempPathFor(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    return temp;
}

bool WriteTemp(const fs::path& temp, const std::string& data) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(kTag, "cannot create " + temp.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) Log::Error(kTag, "cannot write " + temp.string() + ": " + ErrnoText());
    if (::close(fd) != 0 && ok) {
        Log::Error(kTag, "cannot close " + temp.string() + ": " + ErrnoText());
        ok = false;
    }
    return ok;
}

// The rename is only durable once the directory entry itself is on disk.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteFile(const fs::path& file, const Json& values) {
    const fs::path temp = TempPathFor(file);
    std::error_code ec;
    bool ok = WriteTemp(temp, values.dump() + "\n");
    if (ok && S().flushHook && !S().flushHook(temp)) {
        Log::Error(kTag, "flush of " + file.string() + " was interrupted");
        ok = false;
    }
    if (ok) {
        fs::rename(temp, file, ec);
        if (ec) {
            Log::Error(kTag, "cannot replace " + file.string() + ": " + ec.message());
            ok = false;
        }
    }
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    SyncDirectory(file.parent_path());
    return true;
}

}  // namespace

void Prefs::Open(const std::filesystem::path& dataDir) {
    if (IsOpen()) Close();
    Store& s = S();
    s.file = dataDir / kFileName;
    s.values = Load(s.file);
    s.dirty = false;
    Log::Info(kTag, "opened " + s.file.string() + " with " + std::to_string(s.values.size()) + " keys");
}

void Prefs::Close() {
    Flush();
    Store& s = S();
    s.file.clear();
    s.values = Json::object();
    s.dirty = false;
}

bool Prefs::IsOpen() {
    return !S().file.empty();
}
std::filesystem::path Prefs::FilePath() {
    return S().file;
}

bool Prefs::HasKey(std::string_view key) {
    return S().values.contains(key);
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end() || !it->is_number_integer()) return defaultValue;
    return it->get<int>();
}

void Prefs::SetInt(std::string_view key, int value) {
    S().values[std::string(key)] = value;
    S().dirty = true;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    S().values[std::string(key)] = std::string(value);
    S().dirty = true;
}

void Prefs::DeleteKey(std::string_view key) {
    if (S().values.erase(std::string(key)) > 0) S().dirty = true;
}

void Prefs::DeleteAll() {
    if (S().values.empty()) return;
    S().values = Json::object();
    S().dirty = true;
}

bool Prefs::Flush() {
    Store& s = S();
    if (s.file.empty() || !s.dirty) return true;
    if (!WriteFile(s.file, s.values)) return false;
    s.dirty = false;
    if (s.written) s.written();
    return true;
}

void Prefs::SetWrittenHandler(std::function<void()> handler) {
    S().written = std::move(handler);
}

nlohmann::ordered_json Prefs::ToJson() {
    return S().values;
}

void Prefs::SetFlushHookForTest(FlushHook hook) {
    S().flushHook = std::move(hook);
}

}  // namespace engine

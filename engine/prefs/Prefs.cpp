#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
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
    int lockFd = -1;        // holds the data directory's lock while open
    bool readOnly = false;  // another process holds the lock: nothing is written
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

// The name an unreadable or trimmed prefs file is kept under: prefs.json.corrupt-<UTC time>, with -2, -3 ...
// when that is taken, so no copy ever replaces another.
fs::path AsideName(const fs::path& file) {
    const std::string stamp = UtcStamp();
    fs::path aside = file;
    aside += ".corrupt-" + stamp;
    for (int n = 2; fs::exists(aside) || fs::is_symlink(aside); ++n) {
        aside = file;
        aside += ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Moves an unreadable prefs file out of the way so the player's next flush does not destroy the evidence.
void KeepAside(const fs::path& file, const std::string& why) {
    fs::path aside = AsideName(file);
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

// A copy of a file whose next rewrite will leave something out, taken before that rewrite.
void KeepCopyAside(const fs::path& file, const std::string& why) {
    fs::path aside = AsideName(file);
    std::error_code ec;
    fs::copy_file(file, aside, ec);
    if (ec) {
        Log::Error(kTag, file.string() + ": " + why + "; could not keep a copy (" + ec.message() + ")");
        return;
    }
    Log::Error(kTag,
               file.string() + ": " + why + "; the file as it was is kept as " + aside.filename().string());
}

// Copies the integer and string members of a parsed file; anything else is logged and left out.
Json TakeKnownValues(const Json& parsed, const fs::path& file, int& skipped) {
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
                ++skipped;
                continue;
            }
            values[key] = value.get<int>();
        } else if (value.is_string()) {
            values[key] = value;
        } else {
            Log::Error(kTag, file.string() + ": key \"" + key + "\" holds a " + value.type_name() +
                                 ", not an integer or a string; skipped");
            ++skipped;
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
    int skipped = 0;
    Json values = TakeKnownValues(parsed, file, skipped);
    if (skipped > 0) KeepCopyAside(file, std::to_string(skipped) + " key(s) cannot be kept");
    return values;
}

// The values of a file this process must not touch: nothing is kept aside or rewritten.
Json ReadOnlyLoad(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Json::object();
    std::stringstream text;
    text << in.rdbuf();
    Json parsed = Json::parse(text.str(), nullptr, false);
    Json values = Json::object();
    if (parsed.is_discarded() || !parsed.is_object()) return values;
    for (const auto& [key, value] : parsed.items())
        if (value.is_string() || (value.is_number_integer() && value.get<long long>() >= INT_MIN &&
                                  (value.is_number_unsigned() ? value.get<unsigned long long>() <= INT_MAX
                                                              : value.get<long long>() <= INT_MAX)))
            values[key] = value;
    return values;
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

// Where a flush writes: prefs.json itself, or the file it links to, so a player's link stays a link.
fs::path WriteTarget(const fs::path& file) {
    fs::path target = file;
    std::error_code ec;
    for (int hops = 0; hops < 8 && fs::is_symlink(target, ec); ++hops) {
        fs::path link = fs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

// Temp files of flushes that a crash or a kill cut short. Only called while holding the lock, so none of
// them belongs to a live process.
void RemoveOrphanedTemps(const fs::path& file) {
    std::error_code ec;
    const std::string prefix = file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError))
            Log::Info(kTag, "removed " + name + ", left by a flush that did not finish");
    }
}

// One process at a time writes a data directory: the lock is an flock on prefs.json.lock, released by the
// kernel when the process ends however it ends. False when another process holds it.
bool TakeLock(Store& s, const fs::path& file) {
    fs::path lockFile = file;
    lockFile += ".lock";
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A directory we cannot even make a lock in will not take a flush either; the flush says so.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    s.lockFd = fd;
    return true;
}

bool WriteFile(const fs::path& link, const Json& values) {
    const fs::path file = WriteTarget(link);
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
    s.readOnly = !TakeLock(s, s.file);
    if (s.readOnly) {
        Log::Error(kTag, "another herdhop is using " + dataDir.string() +
                             "; this run reads its preferences but saves nothing");
        // Not read from a file that the other process may be replacing as we read: a torn read would only
        // be kept aside for nothing.
    } else {
        RemoveOrphanedTemps(s.file);
    }
    s.values = s.readOnly ? ReadOnlyLoad(s.file) : Load(s.file);
    s.dirty = false;
    Log::Info(kTag, "opened " + s.file.string() + " with " + std::to_string(s.values.size()) + " keys");
}

void Prefs::Close() {
    Flush();
    Store& s = S();
    s.file.clear();
    s.values = Json::object();
    s.dirty = false;
    s.readOnly = false;
    if (s.lockFd >= 0) ::close(s.lockFd);
    s.lockFd = -1;
}

bool Prefs::IsReadOnly() {
    return S().readOnly;
}

std::string Prefs::FreeKey(std::string_view base) {
    std::string key(base);
    for (int n = 2; HasKey(key); ++n)
        key = std::string(base) + "_" + std::to_string(n);
    return key;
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
    if (s.readOnly) return false;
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

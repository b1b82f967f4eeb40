#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/files/DataFile.h"
#include "engine/files/StorageNotices.h"
#include "engine/json/JsonReader.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kTag = "Prefs";
constexpr const char* kFileName = "prefs.json";
// The store holds a profile, a board of 30 rows and a few counters: a few kilobytes. A file this large is
// not one the game wrote, and reading it would only cost memory and time.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
// A file with more odd keys than this names only this many in its log line.
constexpr size_t kNamedKeys = 8;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The values in the order their keys were first set, and an index by key: lookups, sets and a load of the
// whole file all take time linear in the file's size (an ordered_json searches its members one by one).
struct Values {
    std::vector<std::pair<std::string, std::variant<int, std::string>>> entries;
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> index;

    const std::variant<int, std::string>* Find(std::string_view key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    template <typename V>
    void Set(std::string_view key, V&& value) {
        auto it = index.find(key);
        if (it != index.end()) {
            entries[it->second].second = std::forward<V>(value);
            return;
        }
        index.emplace(std::string(key), entries.size());
        entries.emplace_back(std::string(key), std::forward<V>(value));
    }
    bool Erase(std::string_view key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        const size_t at = it->second;
        index.erase(it);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries.size(); ++i)
            index[entries[i].first] = i;
        return true;
    }
    void Clear() {
        entries.clear();
        index.clear();
    }
    size_t Size() const { return entries.size(); }
    // Built member by member at the end of the object: no search per key.
    Json ToJson() const {
        Json j = Json::object();
        auto& members = static_cast<Json::object_t::Container&>(j.get_ref<Json::object_t&>());
        members.reserve(entries.size());
        for (const auto& [key, value] : entries) {
            if (const int* i = std::get_if<int>(&value))
                members.emplace_back(key, *i);
            else
                members.emplace_back(key, std::get<std::string>(value));
        }
        return j;
    }
};

struct Store {
    Values values;
    fs::path file;  // empty: in memory
    bool dirty = false;
    int lockFd = -1;        // holds the data directory's lock while open
    bool readOnly = false;  // another process holds the lock (or it cannot be taken): nothing is written
    Prefs::FlushHook flushHook;
    std::function<void()> written;
};

Store& S() {
    static Store store;
    return store;
}

// Moves an unreadable prefs file out of the way so the player's next flush does not destroy the evidence.
void KeepAside(const fs::path& file, const std::string& why, std::string_view what = "corrupt") {
    std::string error;
    auto aside = DataFile::MoveAside(file, what, &error);
    if (!aside) {
        Log::Error(kTag, file.string() + ": " + why + "; could not keep it aside (" + error +
                             "), starting with empty preferences");
        return;
    }
    Log::Error(kTag, file.string() + ": " + why + "; kept aside as " + aside->filename().string() +
                         ", starting with empty preferences");
}

// A copy of a file whose next rewrite will leave something out, taken before that rewrite.
void KeepCopyAside(const fs::path& file, const std::string& text, const std::string& why) {
    const fs::path aside = DataFile::AsideName(file, "corrupt");
    std::string error;
    if (!DataFile::WriteReplacing(aside, text, &error)) {
        Log::Error(kTag, file.string() + ": " + why + "; could not keep a copy (" + error + ")");
        return;
    }
    Log::Error(kTag,
               file.string() + ": " + why + "; the file as it was is kept as " + aside.filename().string());
}

bool FitsInt(const Json& value) {
    // Non-negative numbers parse as unsigned: a huge one must not wrap into range.
    return value.is_number_unsigned()
               ? value.get<unsigned long long>() <= INT_MAX
               : value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX;
}

// What a value that the store cannot hold is, for the log.
std::string Kind(const Json& value) {
    if (value.is_number_integer()) return "an integer out of range";
    const std::string type = value.type_name();
    return (type == "array" || type == "object" ? "an " : "a ") + type + ", not an integer or a string";
}

// Copies the integer and string members of a parsed file; what else there is is counted and named in one
// log line (a file of a million odd keys writes one line, not a million).
Values TakeKnownValues(const Json& parsed, const fs::path& file, size_t& skipped) {
    Values values;
    values.entries.reserve(parsed.size());
    std::string named;
    for (const auto& [key, value] : parsed.items()) {
        if (value.is_string() || (value.is_number_integer() && FitsInt(value))) {
            if (value.is_string())
                values.Set(key, value.get<std::string>());
            else
                values.Set(key, value.get<int>());
            continue;
        }
        if (skipped++ < kNamedKeys)
            named += (named.empty() ? "" : ", ") + ("key \"" + key + "\" holds " + Kind(value));
    }
    if (skipped > 0)
        Log::Error(kTag, file.string() + ": " + std::to_string(skipped) +
                             " key(s) the store cannot hold, skipped: " + named +
                             (skipped > kNamedKeys ? ", ..." : ""));
    return values;
}

// What the store reads from a file, and what it found wrong with it.
struct Parsed {
    bool ok = false;
    Json json;
    std::string problem;  // why the file cannot be read at all
    std::vector<std::string> duplicates;
};

Parsed ParseText(const std::string& text) {
    Parsed p;
    JsonRead read = JsonReader::Read(text);
    if (!read.ok) {
        p.problem = "is not valid JSON (" + read.error + ")";
        return p;
    }
    if (!read.value.is_object()) {
        p.problem = std::string("holds a JSON ") + read.value.type_name() + ", not an object";
        return p;
    }
    p.ok = true;
    p.json = std::move(read.value);
    p.duplicates = std::move(read.duplicates);
    return p;
}

Values Load(const fs::path& file) {
    const FileRead read = DataFile::Read(file, kMaxFileBytes);
    switch (read.status) {
        case FileRead::Status::Missing:
            return {};
        case FileRead::Status::NotRegular:
            // Read from or written through, a link or a device is another program's file.
            KeepAside(file, read.problem + ", which the game never reads or writes through", "aside");
            StorageNotices::Add(StorageNotices::kSaveSetAside);
            return {};
        case FileRead::Status::TooLarge:
            KeepAside(file, read.problem, "oversize");
            StorageNotices::Add(StorageNotices::kSaveSetAside);
            return {};
        case FileRead::Status::Failed:
            KeepAside(file, read.problem);
            return {};
        case FileRead::Status::Ok:
            break;
    }
    Parsed parsed = ParseText(read.text);
    if (!parsed.ok) {
        KeepAside(file, parsed.problem);
        return {};
    }
    size_t skipped = 0;
    Values values = TakeKnownValues(parsed.json, file, skipped);
    std::string why;
    if (!parsed.duplicates.empty())
        why = "key(s) " + JsonReader::Describe(parsed.duplicates) +
              " appear more than once, the first of each is kept";
    if (skipped > 0) why += (why.empty() ? "" : "; ") + std::to_string(skipped) + " key(s) cannot be kept";
    if (!why.empty()) KeepCopyAside(file, read.text, why);
    return values;
}

// The values of a file this process must not touch: nothing is kept aside or rewritten.
Values ReadOnlyLoad(const fs::path& file) {
    const FileRead read = DataFile::Read(file, kMaxFileBytes);
    if (read.status != FileRead::Status::Ok) {
        if (read.status != FileRead::Status::Missing)
            Log::Error(kTag, file.string() + " " + read.problem + "; not read");
        return {};
    }
    Parsed parsed = ParseText(read.text);
    Values values;
    if (!parsed.ok) return values;
    for (const auto& [key, value] : parsed.json.items()) {
        if (value.is_string())
            values.Set(key, value.get<std::string>());
        else if (value.is_number_integer() && FitsInt(value))
            values.Set(key, value.get<int>());
    }
    return values;
}

// Temp files of flushes that a crash or a kill cut short. Only called while holding the lock, so none of
// them belongs to a live process.
void RemoveOrphanedTemps(const fs::path& file) {
    std::error_code ec;
    const std::string prefix = DataFile::TempPrefix(file);
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code removeError;
        if (fs::remove(entry.path(), removeError))
            Log::Info(kTag, "removed " + name + ", left by a flush that did not finish");
    }
}

// One process at a time writes a data directory: the lock is an flock on prefs.json.lock, released by the
// kernel when the process ends however it ends. A lock that cannot be taken for any reason (another
// process holds it, or the lock file cannot be made: a folder, a link, a read-only directory) leaves this
// run unable to save, and says why in `why`.
bool TakeLock(Store& s, const fs::path& file, std::string& why) {
    fs::path lockFile = file;
    lockFile += ".lock";
    int fd =
        ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        const FileKind kind = DataFile::KindOf(lockFile);
        why = "cannot open its lock " + lockFile.string() + " (" +
              (kind != FileKind::Missing && kind != FileKind::Regular
                   ? std::string("it is ") + DataFile::Describe(kind)
                   : std::string(std::strerror(error))) +
              ")";
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "its lock " + lockFile.string() + " is not a file";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        why = error == EWOULDBLOCK ? "another herdhop is using it"
                                   : "cannot lock " + lockFile.string() + " (" + std::strerror(error) + ")";
        return false;
    }
    s.lockFd = fd;
    return true;
}

bool WriteFile(const fs::path& file, const Values& values) {
    std::string error;
    const std::string text = values.ToJson().dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    DataFile::BeforeReplace hook;
    if (S().flushHook) hook = [](const fs::path& temp) { return S().flushHook(temp); };
    if (!DataFile::WriteReplacing(file, text, &error, hook)) {
        Log::Error(kTag, "flush of " + file.string() + " failed: " + error);
        return false;
    }
    return true;
}

}  // namespace

void Prefs::Open(const std::filesystem::path& dataDir) {
    if (IsOpen()) Close();
    Store& s = S();
    s.file = dataDir / kFileName;
    std::string why;
    s.readOnly = !TakeLock(s, s.file, why);
    if (s.readOnly) {
        const std::string who = why == "another herdhop is using it"
                                    ? "another herdhop is using " + dataDir.string()
                                    : dataDir.string() + ": " + why;
        Log::Error(kTag, who + "; this run reads its preferences but saves nothing");
        StorageNotices::Add(StorageNotices::kReadOnly);
        // Not read from a file that the other process may be replacing as we read: a torn read would only
        // be kept aside for nothing.
    } else {
        RemoveOrphanedTemps(s.file);
    }
    s.values = s.readOnly ? ReadOnlyLoad(s.file) : Load(s.file);
    s.dirty = false;
    Log::Info(kTag, "opened " + s.file.string() + " with " + std::to_string(s.values.Size()) + " keys");
}

void Prefs::Close() {
    Flush();
    Store& s = S();
    s.file.clear();
    s.values.Clear();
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
    return S().values.Find(key) != nullptr;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const auto* value = S().values.Find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    S().values.Set(key, value);
    S().dirty = true;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* value = S().values.Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    S().values.Set(key, std::string(value));
    S().dirty = true;
}

void Prefs::DeleteKey(std::string_view key) {
    if (S().values.Erase(key)) S().dirty = true;
}

void Prefs::DeleteAll() {
    if (S().values.Size() == 0) return;
    S().values.Clear();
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
    return S().values.ToJson();
}

void Prefs::SetFlushHookForTest(FlushHook hook) {
    S().flushHook = std::move(hook);
}

}  // namespace engine

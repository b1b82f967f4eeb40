/*
 * Stamps each log line with UTC time and sends it to stderr, to an optional size-limited file and
 * to registered listeners. The level shorthands all end in Write, which reads the one shared
 * LogState that the setters change. OpenFile and Rotate both reach the file through OpenAppending,
 * so the byte count starts afresh from the opened file's size. LogCapture is itself a listener: it
 * registers on construction, gathers lines as text and searches that text.
 */
#include "engine/log/Log.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/files/DataFile.h"
#include "engine/files/StorageNotices.h"

namespace engine {
namespace {

struct LogState {
    FILE* file = nullptr;
    std::string path;
    // Counted here as lines are written, so Write need not ask the file system for the size each
    // time.
    long fileBytes = 0;
    // Past this size (bytes) the file becomes herdhop.log.1 (replacing the one before) and a new one begins,
    // so the log keeps the latest lines and never fills the disk.
    long fileLimit = 1024 * 1024;
    bool quiet = false;
    LogLevel level = LogLevel::Info;
    int errorCount = 0;
    int nextListenerId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// The state is built on the first call, so logging also works while other static objects are being
// initialised.
LogState& State() {
    static LogState state;
    return state;
}

// "2026-12-24T10:58:01.123Z": UTC, to the millisecond.
void FormatTimeStamp(char (&out)[32]) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 61007 ms gives 7, printed as ".007Z".
    const long millis = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const size_t n = std::strftime(out, sizeof(out), "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(out + n, sizeof(out) - n, ".%03ldZ", millis);
}

// Opens the file for appending without following a link; what is in the way (a link, a FIFO) is moved
// aside first and named in `movedAside`.
void OpenAppending(LogState& s, std::string* error, std::filesystem::path* movedAside) {
    s.fileBytes = 0;
    const int fd = DataFile::OpenForAppend(s.path, error, movedAside);
    if (fd < 0) return;
    s.file = ::fdopen(fd, "a");
    // The stream takes over the descriptor only when fdopen succeeds, so on failure it is closed
    // by hand.
    if (!s.file) {
        ::close(fd);
        return;
    }
    // Lines left from earlier runs count towards the limit too.
    std::fseek(s.file, 0, SEEK_END);
    s.fileBytes = std::ftell(s.file);
}

// The file is full: it becomes the ".1" file and a new one begins.
void Rotate(LogState& s) {
    std::fclose(s.file);
    // OpenAppending sets the pointer only on success; without this a failed reopen would leave it
    // at the closed stream.
    s.file = nullptr;
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    OpenAppending(s, nullptr, nullptr);
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Log::Debug(std::string_view tag, std::string_view message) {
    Write(LogLevel::Debug, tag, message);
}
void Log::Info(std::string_view tag, std::string_view message) {
    Write(LogLevel::Info, tag, message);
}
void Log::Error(std::string_view tag, std::string_view message) {
    Write(LogLevel::Error, tag, message);
}

// The error count and the listeners ignore the level and the quiet flag; those two only decide
// what is printed.
void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& s = State();
    if (level == LogLevel::Error) ++s.errorCount;
    // Relies on LogLevel being declared from least to most severe.
    const bool kept = level >= s.level;
    const char* levelText = LevelName(level);
    char stamp[32];
    FormatTimeStamp(stamp);
    if (kept && !s.quiet) {
        // A string_view need not end in a null character, so the lengths are passed along.
        std::fprintf(stderr, "%s [%s] %.*s: %.*s\n", stamp, levelText, static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
    }
    if (kept && s.file) {
        // Checked before writing, so a line is never split: at 1048570 bytes a 100-byte line still
        // goes in whole, and the next kept line starts the new file.
        if (s.fileBytes >= s.fileLimit) Rotate(s);
    }
    // Tested again because Rotate may have failed to reopen the file.
    if (kept && s.file) {
        const int written =
            std::fprintf(s.file, "%s [%s] %.*s: %.*s\n", stamp, levelText, static_cast<int>(tag.size()),
                         tag.data(), static_cast<int>(message.size()), message.data());
        if (written > 0) s.fileBytes += written;
        // Flushed line by line so that the last lines survive a crash of the process.
        std::fflush(s.file);
    }
    // Copy so that a listener may remove itself while being called.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners)
        listener(level, tag, message);
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    // Must be set before OpenAppending, which reads the path from the state.
    s.path = path;
    if (path.empty()) return;
    std::string error;
    std::filesystem::path movedAside;
    OpenAppending(s, &error, &movedAside);
    if (!movedAside.empty()) {
        // Logged after the opening, so the new file records this as well.
        Error("Log", path + " was " + DataFile::Describe(DataFile::KindOf(movedAside)) +
                         ", which the log never writes through; it is moved aside as " +
                         movedAside.filename().string());
        StorageNotices::Add(StorageNotices::kFileSetAside);
    }
    if (!s.file) {
        // With no file open, this reaches only stderr and the listeners.
        Error("Log", "cannot open log file " + path + (error.empty() ? "" : ": " + error));
        return;
    }
    if (s.fileBytes >= s.fileLimit) Rotate(s);
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}

LogLevel Log::level() {
    return State().level;
}

// Matches the exact lower-case names from LevelName, and leaves `out` untouched when it returns
// false.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Error}) {
        if (name == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer listener.
    int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

int Log::ErrorCount() {
    return State().errorCount;
}

LogCapture::LogCapture() {
    // The listener holds `this`, so the object must stay at its address until the destructor
    // removes it.
    id_ = Log::AddListener([this](LogLevel level, std::string_view tag, std::string_view message) {
        text_ += "[";
        text_ += LevelName(level);
        text_ += "] ";
        text_.append(tag);
        text_ += ": ";
        text_.append(message);
        text_ += '\n';
        if (level == LogLevel::Error) ++errors_;
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

bool LogCapture::HasError(std::string_view fragment) const {
    return Has("[error] ", fragment);
}

bool LogCapture::HasInfo(std::string_view fragment) const {
    return Has("[info] ", fragment);
}

bool LogCapture::HasDebug(std::string_view fragment) const {
    return Has("[debug] ", fragment);
}

// Looks from each occurrence of the prefix to the end of that line, so a fragment found only in a
// line of another level does not match.
bool LogCapture::Has(std::string_view prefix, std::string_view fragment) const {
    size_t pos = 0;
    while ((pos = text_.find(prefix, pos)) != std::string::npos) {
        size_t end = text_.find('\n', pos);
        if (std::string_view(text_).substr(pos, end - pos).find(fragment) != std::string_view::npos)
            return true;
        pos = end;
    }
    return false;
}

int LogCapture::ErrorCount() const {
    return errors_;
}

void LogCapture::Clear() {
    text_.clear();
    errors_ = 0;
}

}  // namespace engine

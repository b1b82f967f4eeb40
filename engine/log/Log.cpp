#include "engine/log/Log.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    FILE* file = nullptr;
    bool quiet = false;
    int errorCount = 0;
    int nextListenerId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& s = State();
    const char* levelText = level == LogLevel::Error ? "error" : "info";
    if (level == LogLevel::Error) ++s.errorCount;
    if (!s.quiet) {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelText, static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s: %.*s\n", levelText, static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(message.size()), message.data());
        std::fflush(s.file);
    }
    // Copy so that a listener may remove itself while being called.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) listener(level, tag, message);
}

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) Error("Log", "cannot open log file " + path);
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& l = State().listeners;
    std::erase_if(l, [id](const auto& entry) { return entry.first == id; });
}

int Log::ErrorCount() { return State().errorCount; }

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel level, std::string_view tag, std::string_view message) {
        text_ += level == LogLevel::Error ? "[error] " : "[info] ";
        text_.append(tag);
        text_ += ": ";
        text_.append(message);
        text_ += '\n';
        if (level == LogLevel::Error) ++errors_;
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::HasError(std::string_view fragment) const {
    size_t pos = 0;
    while ((pos = text_.find("[error] ", pos)) != std::string::npos) {
        size_t end = text_.find('\n', pos);
        if (std::string_view(text_).substr(pos, end - pos).find(fragment) != std::string_view::npos) return true;
        pos = end;
    }
    return false;
}

bool LogCapture::HasInfo(std::string_view fragment) const {
    size_t pos = 0;
    while ((pos = text_.find("[info] ", pos)) != std::string::npos) {
        size_t end = text_.find('\n', pos);
        if (std::string_view(text_).substr(pos, end - pos).find(fragment) != std::string_view::npos) return true;
        pos = end;
    }
    return false;
}

int LogCapture::ErrorCount() const { return errors_; }

void LogCapture::Clear() {
    text_.clear();
    errors_ = 0;
}

}  // namespace engine

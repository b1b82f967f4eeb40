/*
 * Turns each game report into one JSON object and appends it as a line to a file in the data
 * directory. Both reports stamp the time and go through AppendLine, which rotates, opens, writes
 * and closes for that single line. No descriptor stays open between reports. File errors are
 * logged and not returned to the caller.
 */
#include "engine/platform/JsonLinesAnalytics.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/files/DataFile.h"
#include "engine/files/StorageNotices.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// UTC wall-clock time with milliseconds, ISO 8601.
std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime returns 19 for "2024-05-01T10:00:00", so the milliseconds overwrite its terminator
    // and the text ends in "00.123Z".
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataDir, std::uintmax_t limitBytes)
    : file_(dataDir / "analytics.jsonl"), limitBytes_(limitBytes) {}

void JsonLinesAnalytics::ReportGameStarted(std::string levelText) {
    nlohmann::ordered_json line = {
        {"event", "gameStarted"}, {"level", std::move(levelText)}, {"time", UtcNow()}};
    // Replace keeps a broken level text from making dump() throw.
    AppendLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::ReportGameFinished(int score) {
    nlohmann::ordered_json line = {{"event", "gameFinished"}, {"score", score}, {"time", UtcNow()}};
    AppendLine(line.dump());
}

void JsonLinesAnalytics::RotateWhenFull() {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file_, ec);
    // A file that does not exist yet sets ec and needs no rotation. The size is checked before the
    // append, so with a limit of 1000 a file of 999 bytes still takes one more line and ends above
    // it.
    if (ec || size < limitBytes_) return;
    std::filesystem::path older = file_;
    older += ".1";
    // After a failed rename AppendLine still goes on, so reports keep landing in the full file.
    std::filesystem::rename(file_, older, ec);
    if (ec)
        Log::Error("Analytics",
                   "cannot set " + file_.string() + " aside as " + older.string() + ": " + ec.message());
}

void JsonLinesAnalytics::AppendLine(const std::string& line) {
    // Must come before the open: a descriptor opened earlier would follow the renamed file.
    RotateWhenFull();
    std::string error;
    std::filesystem::path movedAside;
    int fd = DataFile::OpenForAppend(file_, &error, &movedAside);
    if (!movedAside.empty()) {
        Log::Error("Analytics", file_.string() + " was " + DataFile::Describe(DataFile::KindOf(movedAside)) +
                                    ", which is never written through; it is moved aside as " +
                                    movedAside.filename().string());
        StorageNotices::Add(StorageNotices::kFileSetAside);
    }
    if (fd < 0) {
        Log::Error("Analytics", error);
        return;
    }
    const std::string text = line + "\n";
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size()))
        Log::Error("Analytics", "cannot write " + file_.string() + ": " + std::strerror(errno));
    ::close(fd);
}

}  // namespace engine

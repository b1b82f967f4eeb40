#pragma once
// Analytics written to <dataDir>/analytics.jsonl, one JSON object a line:
//   {"event":"gameStarted","level":"2","time":"2024-05-01T10:00:00.123Z"}
//   {"event":"gameFinished","score":15,"time":"..."}
// Each line goes out in one append, so processes sharing a data directory never interleave lines. Like the
// log, past 1 MiB the file becomes analytics.jsonl.1 (replacing the one before) and a new one begins.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/AnalyticsSink.h"

namespace engine {

class JsonLinesAnalytics final : public AnalyticsSink {
  public:
    static constexpr std::uintmax_t kDefaultLimit = 1024 * 1024;

    // `limitBytes`: the size past which the file is set aside as analytics.jsonl.1.
    explicit JsonLinesAnalytics(const std::filesystem::path& dataDir,
                                std::uintmax_t limitBytes = kDefaultLimit);

    void ReportGameStarted(std::string levelText) override;
    void ReportGameFinished(int score) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    void AppendLine(const std::string& line);
    void RotateWhenFull();

    std::filesystem::path file_;
    std::uintmax_t limitBytes_;
};

}  // namespace engine

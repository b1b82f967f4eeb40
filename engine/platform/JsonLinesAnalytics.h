#pragma once
// Analytics written to <dataDir>/analytics.jsonl, one JSON object a line:
//   {"event":"gameStarted","level":"2","time":"2024-05-01T10:00:00.123Z"}
//   {"event":"gameFinished","score":15,"time":"..."}
// Each line goes out in one append, so processes sharing a data directory never interleave lines.

#include <filesystem>
#include <string>

#include "engine/platform/AnalyticsSink.h"

namespace engine {

class JsonLinesAnalytics final : public AnalyticsSink {
  public:
    explicit JsonLinesAnalytics(const std::filesystem::path& dataDir);

    void ReportGameStarted(std::string levelText) override;
    void ReportGameFinished(int score) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    void AppendLine(const std::string& line);

    std::filesystem::path file_;
};

}  // namespace engine

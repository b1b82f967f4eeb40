/*
 * Hands out the current sink, or a shared one that drops reports. SetSink destroys the previous
 * sink, so a reference from Get must not be kept across it.
 */
#include "engine/platform/Analytics.h"

namespace engine {
namespace {

class NullSink final : public AnalyticsSink {
  public:
    void ReportGameStarted(std::string) override {}
    void ReportGameFinished(int) override {}
};

std::unique_ptr<AnalyticsSink>& Sink() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

}  // namespace

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    Sink() = std::move(sink);
}

AnalyticsSink& Analytics::Get() {
    static NullSink nullSink;
    return Sink() ? *Sink() : nullSink;
}

}  // namespace engine

#pragma once
// The analytics reporter the game talks to. Until the App sets a sink, reports go nowhere.

#include <memory>

#include "engine/platform/AnalyticsSink.h"

namespace engine {

class Analytics {
  public:
    // Called by the App at start; null goes back to dropping reports.
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
    // Never null.
    static AnalyticsSink& Get();
};

}  // namespace engine

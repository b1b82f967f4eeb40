#pragma once
// Where the game's analytics reports go. The engine ships a JSON-lines file sink; a real service plugs in
// by implementing this interface.

#include <string>

namespace engine {

class AnalyticsSink {
  public:
    virtual ~AnalyticsSink() = default;
    // A race began; the level number as text ("2").
    virtual void ReportGameStarted(std::string levelText) = 0;
    // A race ended with the self player's score.
    virtual void ReportGameFinished(int score) = 0;
};

}  // namespace engine

#pragma once
// SimulationReport: the results of simulated races. One RaceRecord per race, written as one JSON line, and
// the summary table a designer reads: per level, the races, their durations, how often bots and the self
// player reach the finish, where the self player places, how many riders die, how often the self player wins
// the races it survives, and how often the self player and a bot leap.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct RiderRecord {
    std::string name;
    bool bot = true;
    int place = 0;  // 1 to 4
    bool finished = false;
    bool dead = false;
    // Game seconds from the start to the rider's result; none for a rider placed by the time cap, which
    // neither finished, died nor was the last one alive.
    std::optional<double> time;
    int leaps = 0;  // leaps off an animal during the race
};

struct RaceRecord {
    uint64_t seed = 0;
    int level = 0;
    double duration = 0;              // game seconds from the start to the last result (or to the cap)
    std::vector<RiderRecord> riders;  // line-up order

    // A race the cap closed: some rider got its place from its progress, not from a result.
    bool Capped() const;

    nlohmann::ordered_json ToJson() const;
    // Parses one report line; none (and `error` set) when a member is missing or of the wrong kind.
    static std::optional<RaceRecord> FromJson(const std::string& line, std::string& error);
};

class SimulationReport {
  public:
    void Add(RaceRecord race) { races_.push_back(std::move(race)); }
    const std::vector<RaceRecord>& races() const { return races_; }

    // One JSON object per race and line, in the order the races were added.
    void WriteLines(std::ostream& out) const;
    // The table: one row per level raced, then one for all races.
    void WriteSummary(std::ostream& out) const;

  private:
    std::vector<RaceRecord> races_;
};

}  // namespace app

// The line a simulator worker prints for its race (read back by the parent, or from a saved report): reading
// never throws or keeps a number that is not finite, and a line that is read can be written again, read
// back the same, and summed into the designers' table.

#include <cmath>
#include <sstream>

#include "app/SimulationReport.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::optional<app::RaceRecord> race;
    std::string error;
    fuzz::NoThrow("reading a worker's line",
                  [&] { race = app::RaceRecord::FromJson(fuzz::Text(data, size), error); });
    if (!race) {
        FUZZ_CHECK(!error.empty(), "a line that is not read says why");
        return 0;
    }
    FUZZ_CHECK(std::isfinite(race->duration), "the duration is finite");
    for (const app::RiderRecord& rider : race->riders) {
        FUZZ_CHECK(!rider.time || std::isfinite(*rider.time), "a rider's time is finite");
        FUZZ_CHECK(fuzz::IsUtf8(rider.name), "a rider's name is valid UTF-8");
    }
    std::string line;
    fuzz::NoThrow("writing the race", [&] { line = race->ToJson().dump(); });
    std::optional<app::RaceRecord> again = app::RaceRecord::FromJson(line, error);
    FUZZ_CHECK(again && again->ToJson() == race->ToJson(), "a written race reads back the same");
    fuzz::NoThrow("summing the races", [&] {
        app::SimulationReport report;
        report.Add(*race);
        report.Add(*race);
        std::ostringstream table;
        report.WriteSummary(table);
    });
    return 0;
}

/*
 * Turns race records into one-line JSON and back, and sums them up in a table. On the way in,
 * FromJson fetches the required members through Read, which checks kind and range, and the first
 * misfit ends the parse with a reason in error. WriteSummary adds each race to two rows, that of
 * its level and the total; a row gathers counts in Add and works out medians and shares only in
 * Write. A rider without a time is one that got no result before the race was ended, and that
 * absence is kept as null in the JSON.
 */
#include "app/SimulationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <type_traits>

#include "util/Saturating.h"

namespace app {

using nlohmann::ordered_json;

namespace {

// Game seconds to the millisecond: enough for a designer, and short lines.
double Milliseconds(double seconds) {
    // 12.34567 becomes 12346 and then 12.346.
    return std::round(seconds * 1000.0) / 1000.0;
}

// The value at fraction q (0 to 1) of the sorted values, interpolated between neighbours.
double Quantile(const std::vector<double>& sorted, double q) {
    // Returning here also keeps size() - 1 below from wrapping around on an empty list.
    if (sorted.empty()) return 0;
    // For 10, 20, 30, 40 and q 0.25 the position is 0.75, between the first two values, which
    // gives 10 + 10 * 0.75 = 17.5. At q 1 lo is already the last index, so hi is held there too.
    double pos = q * static_cast<double>(sorted.size() - 1);
    size_t lo = static_cast<size_t>(std::floor(pos));
    size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (pos - static_cast<double>(lo));
}

// A self player still racing this many game seconds after the start counts as having got into the race.
constexpr double kStillInAfter = 12.0;

double Percent(int part, int whole) {
    // A row without bots or self players shows 0 instead of dividing by zero.
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

// One line of the summary table. Self players and bots are counted apart, since their shares are
// taken of different totals.
struct Row {
    std::vector<double> durations;
    int races = 0;
    int capped = 0;
    int bots = 0;
    int botsFinished = 0;
    int selves = 0;
    int selfFinished = 0;
    // Index 0 holds the first places.
    int selfPlaces[4] = {0, 0, 0, 0};
    int deaths = 0;
    int selfAlive = 0;  // races the self player ended alive
    int selfAliveWins = 0;
    int selfLeaps = 0;
    int botLeaps = 0;
    int crossed = 0;      // races in which a rider crossed the line
    int selfStillIn = 0;  // races the self player was still in kStillInAfter seconds after the start

    void Add(const RaceRecord& race) {
        ++races;
        // Counts the race once, however many of its riders finished.
        if (std::any_of(race.riders.begin(), race.riders.end(),
                        [](const RiderRecord& r) { return r.finished; }))
            ++crossed;
        durations.push_back(race.duration);
        if (race.Capped()) ++capped;
        for (const RiderRecord& rider : race.riders) {
            if (rider.dead) ++deaths;
            if (rider.bot) {
                ++bots;
                botsFinished += rider.finished ? 1 : 0;
                // ReadInteger accepts any count the type can hold, so a plain sum over several
                // races could overflow.
                botLeaps = SaturatingAdd(botLeaps, rider.leaps);
                continue;
            }
            ++selves;
            // With the limit at 12, a self player who died with a time of 14 counts and one with 8
            // does not. One still alive counts whatever the race's length.
            if (!rider.dead || (rider.time && *rider.time >= kStillInAfter)) ++selfStillIn;
            selfFinished += rider.finished ? 1 : 0;
            selfLeaps = SaturatingAdd(selfLeaps, rider.leaps);
            if (!rider.dead) {
                ++selfAlive;
                // Wins are counted among the races survived, to match the selfAlive total they are
                // divided by in Write.
                selfAliveWins += rider.place == 1 ? 1 : 0;
            }
            // The test keeps the index inside the array; a rider with another place still counts
            // in selves.
            if (rider.place >= 1 && rider.place <= 4) ++selfPlaces[rider.place - 1];
        }
    }

    void Write(std::ostream& out, const std::string& label) {
        // Quantile, front and back all need the durations in order. Sorting in place is why Write
        // is not const.
        std::sort(durations.begin(), durations.end());
        double shortest = durations.empty() ? 0.0 : durations.front();
        double longest = durations.empty() ? 0.0 : durations.back();
        char span[2][32];
        std::snprintf(span[0], sizeof span[0], "%.1f-%.1f", Quantile(durations, 0.25),
                      Quantile(durations, 0.75));
        std::snprintf(span[1], sizeof span[1], "%.1f-%.1f", shortest, longest);
        char places[48];
        // Each share is rounded by itself, so they need not add up to 100: one race each in places
        // 1 to 3 prints 33/33/33/0%.
        std::snprintf(places, sizeof places, "%.0f/%.0f/%.0f/%.0f%%", Percent(selfPlaces[0], selves),
                      Percent(selfPlaces[1], selves), Percent(selfPlaces[2], selves),
                      Percent(selfPlaces[3], selves));
        char leaps[32];
        // Averages are per rider and race, not per race: three bots with 6 leaps between them in
        // one race give 2.0.
        std::snprintf(leaps, sizeof leaps, "%.1f/%.1f",
                      selves ? static_cast<double>(selfLeaps) / selves : 0.0,
                      bots ? static_cast<double>(botLeaps) / bots : 0.0);
        char line[360];
        // The column widths here match the heading text in WriteSummary, so a change to one needs
        // the same change in the other.
        std::snprintf(
            line, sizeof line,
            "%-5s %6d %7.1f %-13s %-13s %7.0f%% %7.0f%%  %-18s %11.2f %6d %8.0f%%  %-14s %6.0f%% %7.0f%%\n",
            label.c_str(), races, Quantile(durations, 0.5), span[0], span[1], Percent(botsFinished, bots),
            Percent(selfFinished, selves), places, races ? static_cast<double>(deaths) / races : 0.0, capped,
            Percent(selfAliveWins, selfAlive), leaps, Percent(crossed, races), Percent(selfStillIn, selves));
        out << line;
    }
};

// Game seconds a race or a rider's result may take: more is a damaged line (and would not survive being
// written again to the millisecond).
constexpr double kMaxSeconds = 1e9;

// Returns false so that a reader can set the message and fail in one statement.
bool WrongKind(const char* key, std::string& error) {
    error = std::string("\"") + key + "\" is of the wrong kind";
    return false;
}

// The pointer leads into object and is good only while that lives unchanged. Null means the member
// is missing and error says so.
const ordered_json* Member(const ordered_json& object, const char* key, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) {
        error = std::string("missing \"") + key + "\"";
        return nullptr;
    }
    return &*it;
}

// A whole number of the member's type: a fraction, a number out of its range or another kind of value is
// refused, never converted.
template <class T>
bool ReadInteger(const ordered_json& value, const char* key, T& out, std::string& error) {
    // True for signed and unsigned whole numbers; 3.0 is stored as a floating-point number and
    // refused.
    if (!value.is_number_integer()) return WrongKind(key, error);
    // The parser stores numbers without a minus sign as unsigned, so a seed above the signed
    // 64-bit maximum is compared without loss. For a 32-bit int, 3000000000 is refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return WrongKind(key, error);
    } else {
        // For an unsigned type the minimum is 0, so -1 is refused. The upper bound is compared as
        // unsigned, because a 64-bit unsigned maximum would turn negative as a long long.
        const auto v = value.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<unsigned long long>(v) >
                          static_cast<unsigned long long>(std::numeric_limits<T>::max())))
            return WrongKind(key, error);
    }
    out = value.get<T>();
    return true;
}

bool ReadSeconds(const ordered_json& value, const char* key, double& out, std::string& error) {
    // Whole numbers are accepted as well, so 60 reads the same as 60.0.
    if (!value.is_number()) return WrongKind(key, error);
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < 0 || v > kMaxSeconds) return WrongKind(key, error);
    out = v;
    return true;
}

// The type of the target picks the rule at compile time. bool has to be tested before the
// integers, because it is an integral type too. On failure value keeps what it had.
template <class T>
bool Read(const ordered_json& object, const char* key, T& value, std::string& error) {
    const ordered_json* member = Member(object, key, error);
    if (!member) return false;
    if constexpr (std::is_same_v<T, double>) {
        return ReadSeconds(*member, key, value, error);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!member->is_boolean()) return WrongKind(key, error);
        value = member->get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(*member, key, value, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!member->is_string()) return WrongKind(key, error);
        value = member->get<std::string>();
        return true;
    } else {
        // Copies the raw JSON without a check of its kind; FromJson, which reads the riders this
        // way, tests for a list itself.
        value = *member;
        return true;
    }
}

}  // namespace

bool RaceRecord::Capped() const {
    return std::any_of(riders.begin(), riders.end(), [](const RiderRecord& r) { return !r.time; });
}

ordered_json RaceRecord::ToJson() const {
    // Made an array from the start, so a race without riders writes [] and not null.
    ordered_json lineUp = ordered_json::array();
    for (const RiderRecord& rider : riders)
        lineUp.push_back(
            {{"name", rider.name},
             {"bot", rider.bot},
             {"place", rider.place},
             {"finished", rider.finished},
             {"dead", rider.dead},
             {"leaps", rider.leaps},
             {"time", rider.time ? ordered_json(Milliseconds(*rider.time)) : ordered_json(nullptr)}});
    return {{"seed", seed}, {"level", level}, {"duration", Milliseconds(duration)}, {"riders", lineUp}};
}

std::optional<RaceRecord> RaceRecord::FromJson(const std::string& line, std::string& error) {
    // The final false asks for a discarded value instead of an exception when the text is not
    // JSON.
    ordered_json json = ordered_json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RaceRecord race;
    ordered_json riders;
    if (!Read(json, "seed", race.seed, error) || !Read(json, "level", race.level, error) ||
        !Read(json, "duration", race.duration, error) || !Read(json, "riders", riders, error))
        return std::nullopt;
    if (!riders.is_array()) {
        error = "\"riders\" is not a list";
        return std::nullopt;
    }
    for (const ordered_json& r : riders) {
        RiderRecord rider;
        if (!r.is_object() || !Read(r, "name", rider.name, error) || !Read(r, "bot", rider.bot, error) ||
            !Read(r, "place", rider.place, error) || !Read(r, "finished", rider.finished, error) ||
            !Read(r, "dead", rider.dead, error)) {
            // Read fills error when it fails, so an empty one means the entry was no object. This
            // relies on the caller passing in an empty string.
            if (error.empty()) error = "a rider is not an object";
            return std::nullopt;
        }
        // A rider the cap placed has no time (null).
        if (auto t = r.find("time"); t != r.end() && !t->is_null()) {
            // A time that is left out counts as none too; one that is there must keep the same
            // bounds as the duration.
            double seconds = 0;
            if (!ReadSeconds(*t, "time", seconds, error)) return std::nullopt;
            rider.time = seconds;
        }
        // Reports written before leaps were counted have none.
        if (auto n = r.find("leaps"); n != r.end() && !ReadInteger(*n, "leaps", rider.leaps, error))
            return std::nullopt;
        race.riders.push_back(std::move(rider));
    }
    return race;
}

void SimulationReport::WriteLines(std::ostream& out) const {
    // dump without an indent writes no line breaks, so each race stays on one line that FromJson
    // can read.
    for (const RaceRecord& race : races_)
        out << race.ToJson().dump() << '\n';
}

void SimulationReport::WriteSummary(std::ostream& out) const {
    // The map keeps the rows in order of level number, and a level's row comes into being with its
    // first race.
    std::map<int, Row> levels;
    Row all;
    for (const RaceRecord& race : races_) {
        levels[race.level].Add(race);
        all.Add(race);
    }
    out << "level  races  median p25-p75 s     min-max s     bots fin self fin  self place 1/2/3/4  "
           "deaths/race capped win|alive  leaps self/bot crossed self 12s\n";
    for (auto& [level, row] : levels)
        row.Write(out, std::to_string(level));
    // Printed even when there are no races; its figures are then zeros.
    all.Write(out, "all");
}

}  // namespace app

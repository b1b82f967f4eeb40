/*
 * Plays a batch of races in worker processes and turns their results into one report. Run makes a
 * work directory, opens the report file, keeps up to the allowed number of workers going, collects
 * each as it exits, and then writes the report and the summary. Spawn and Collect meet only
 * through the race's directory: the worker's output goes to race.json there, and its log is read
 * back when a race fails. Results are stored by race index, so the order in which workers finish
 * does not show. A failed race leaves its slot empty and makes the exit status 1, while the other
 * races go on.
 */
#include "app/RaceSimulator.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/SimulationReport.h"

// POSIX leaves this for the program to declare; the workers get this process's environment through
// it.
extern char** environ;

namespace app {

namespace fs = std::filesystem;

namespace {

// SplitMix64: spreads neighbouring inputs over the whole range.
uint64_t Mix(uint64_t x) {
    // Unsigned overflow wraps, and the mixing relies on that. Each step can be undone, so two
    // different inputs cannot give the same output.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A missing or empty file gives an empty line, which FromJson then refuses as not a JSON object.
std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The last few errors a worker logged, to say why its race failed.
std::string LastErrors(const fs::path& log, size_t count) {
    std::ifstream in(log);
    std::deque<std::string> errors;
    for (std::string line; std::getline(in, line);) {
        if (line.find("[error]") == std::string::npos) continue;
        errors.push_back(line);
        // Dropping the oldest keeps at most count lines in memory, however long the log is.
        if (errors.size() > count) errors.pop_front();
    }
    std::string text;
    for (const std::string& e : errors)
        text += "\n    " + e;
    return text;
}

// Every rider has a place of its own, 1 to 4.
bool EveryRiderPlaced(const RaceRecord& race, std::string& error) {
    // insert reports a duplicate through its second value, so places 1, 2, 2, 4 stop at the second
    // 2. With four riders, four different places from 1 to 4 are the full set.
    std::set<int> places;
    for (const RiderRecord& rider : race.riders) {
        if (rider.place < 1 || rider.place > static_cast<int>(race.riders.size()) ||
            !places.insert(rider.place).second) {
            error = rider.name + " has no place of its own";
            return false;
        }
    }
    if (race.riders.size() != 4) {
        error = std::to_string(race.riders.size()) + " riders instead of 4";
        return false;
    }
    return true;
}

}  // namespace

RaceSimulator::RaceSimulator(SimulationOptions options) : options_(std::move(options)) {
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of 1.
    if (options_.jobs <= 0)
        options_.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // More workers than races would have nothing to do: 16 jobs for 3 races become 3. The result
    // is at least 1, which the loop in Run needs to get anywhere.
    options_.jobs = std::min(options_.jobs, std::max(1, options_.races));
}

uint64_t RaceSimulator::RaceSeed(uint64_t seed, int index) {
    // The seed is mixed before the index is added; otherwise seed 1 with index 1 and seed 2 with
    // index 0 would be the same race. Dropping 11 of the 64 bits leaves 53.
    return Mix(Mix(seed) + static_cast<uint64_t>(index)) >> 11;
}

bool RaceSimulator::PrepareWorkDirectory() {
    std::error_code ec;
    if (!options_.dataDir.empty()) {
        // The designer's directory: the races' logs and results stay there to be read, in a folder made for
        // this run, so an earlier run's folder (or anything else there) is never touched.
        fs::create_directories(options_.dataDir, ec);
        // mkdtemp replaces the X characters inside this buffer, so afterwards the string holds the
        // path of the new folder.
        std::string folder = (fs::path(options_.dataDir) / "simulation-XXXXXX").string();
        if (ec || !mkdtemp(folder.data())) {
            std::cerr << "herdhop: cannot make a folder for the races in " << options_.dataDir << "\n";
            return false;
        }
        workDir_ = folder;
        keepWorkDir_ = true;
        std::cerr << "herdhop: the races' logs and results are kept in " << workDir_.string() << "\n";
        return true;
    }
    // keepWorkDir_ stays false on this path, so Finish removes the directory at the end.
    std::string pattern = (fs::temp_directory_path(ec) / "herdhop-simulate-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return false;
    workDir_ = pattern;
    return true;
}

fs::path RaceSimulator::RaceDirectory(int index) const {
    char name[32];
    // The padding makes names sort in race order up to race-9999; a larger index just makes a
    // longer name.
    std::snprintf(name, sizeof name, "race-%04d", index);
    return workDir_ / name;
}

int RaceSimulator::Spawn(int index) {
    fs::path dir = RaceDirectory(index);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A player who has done the tutorial (and, by default, the gentle first races after it): the worker
    // boots straight onto the race path.
    std::ofstream(dir / "prefs.json") << "{\"tutorial\":1,\"matchCount\":" << options_.racesPlayed << "}\n";

    // The first argument is also the path that is run, as posix_spawn does not search PATH.
    std::vector<std::string> args = {options_.executable.string(),
                                     "--race-worker",
                                     "--seed",
                                     std::to_string(RaceSeed(options_.seed, index)),
                                     "--race-cap",
                                     std::to_string(options_.capSeconds),
                                     "--data-dir",
                                     dir.string()};
    if (!options_.player.empty()) {
        args.push_back("--player");
        args.push_back(options_.player);
    }
    // The frame time changes how often a worker's steps are drawn, never the race: passed on, it shows that.
    if (options_.fixedDt) {
        char text[32];
        // Nine significant digits bring a float back exactly: the float nearest 1/60 is passed as
        // 0.0166666675.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*options_.fixedDt));
        args.push_back("--fixed-dt");
        args.push_back(text);
    }
    // Level 0 is not passed on, so the worker draws its level itself.
    if (options_.level > 0) {
        args.push_back("--level");
        args.push_back(std::to_string(options_.level));
    }
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Output and errors get separate files, so that messages on stderr cannot get into the line
    // Collect reads as the result.
    std::string out = (dir / "race.json").string();
    std::string err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number on failure, and pid then says nothing; callers see -1
    // instead.
    return failed ? -1 : pid;
}

bool RaceSimulator::Collect(int index, int waitStatus, std::string& line) {
    fs::path dir = RaceDirectory(index);
    uint64_t seed = RaceSeed(options_.seed, index);
    std::string why;
    // The line is filled in even for a race that fails, so it may be used only when this returns
    // true.
    line = ReadFirstLine(dir / "race.json");
    std::optional<RaceRecord> race;
    // The exit status is judged before the content, because a worker that crashed may have left a
    // partial line. Each later test adds its reason to why, and the last one can rely on race
    // being set.
    if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0) {
        why = WIFSIGNALED(waitStatus)
                  ? "its worker was killed by signal " + std::to_string(WTERMSIG(waitStatus))
                  : "its worker stopped with status " + std::to_string(WEXITSTATUS(waitStatus));
    } else if (!(race = RaceRecord::FromJson(line, why))) {
        why = "its result cannot be read: " + why;
    } else if (!EveryRiderPlaced(*race, why)) {
        why = "its result is incomplete: " + why;
    } else {
        return true;
    }
    std::cerr << "herdhop: race " << index << " (seed " << seed << ") failed: " << why
              << LastErrors(dir / "herdhop.log", 5) << '\n';
    return false;
}

int RaceSimulator::Run() {
    if (!PrepareWorkDirectory()) {
        std::cerr << "herdhop: no directory for the simulation's workers can be made\n";
        return 1;
    }
    std::ofstream reportFile;
    // Opened before the first race, so a bad path is reported at once and not after a long
    // simulation.
    if (!options_.report.empty() && options_.report != "-") {
        reportFile.open(options_.report, std::ios::trunc);
        if (!reportFile) {
            std::cerr << "herdhop: cannot write the report " << options_.report << '\n';
            Finish();
            return 1;
        }
    }
    auto started = std::chrono::steady_clock::now();

    std::vector<std::optional<std::string>> lines(options_.races);
    std::map<pid_t, int> running;
    int next = 0;
    bool ok = true;
    // Runs until each race has been started and no worker is left to wait for.
    while (next < options_.races || !running.empty()) {
        while (static_cast<int>(running.size()) < options_.jobs && next < options_.races) {
            int pid = Spawn(next);
            if (pid < 0) {
                std::cerr << "herdhop: cannot start the worker of race " << next << '\n';
                ok = false;
            } else {
                running[pid] = next;
            }
            // Moves on after a failed start too; the same race would otherwise be tried again
            // without end.
            ++next;
        }
        // With no worker running here, the last starts failed and no race is left. waitpid would
        // find no child and report lost workers, so the loop condition ends it instead.
        if (running.empty()) continue;
        int status = 0;
        // Blocks until any one worker exits, whichever it is; its slot is then filled again at the
        // top of the loop.
        pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal that interrupts the wait says nothing about the workers, so the wait is
            // repeated.
            if (errno == EINTR) continue;
            std::cerr << "herdhop: lost track of the simulation's workers\n";
            ok = false;
            break;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        std::string line;
        if (Collect(it->second, status, line))
            lines[it->second] = std::move(line);
        else
            ok = false;
        running.erase(it);
    }

    SimulationReport report;
    // Goes by race index, which puts the report in race order. Empty slots are races that failed
    // and were reported when that happened.
    for (const auto& line : lines) {
        std::string error;
        if (line)
            if (auto race = RaceRecord::FromJson(*line, error)) report.Add(std::move(*race));
    }
    // A report that did not reach its file (a full disk, /dev/full) fails the run: nobody reads it.
    bool reportWritten = true;
    if (options_.report == "-") {
        report.WriteLines(std::cout);
        reportWritten = static_cast<bool>(std::cout.flush());
    } else if (reportFile.is_open()) {
        report.WriteLines(reportFile);
        // The last buffered bytes are written by close, so a full disk may show only now; the fail
        // test has to come after it.
        reportFile.close();
        reportWritten = !reportFile.fail();
    }
    if (!reportWritten) {
        std::cerr << "herdhop: cannot write the report " << options_.report << '\n';
        ok = false;
    }

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // When the report goes to stdout the summary moves to stderr, so stdout holds nothing but
    // report lines.
    std::ostream& summary = options_.report == "-" ? std::cerr : std::cout;
    char head[200];
    std::string scope;
    if (options_.level) scope += ", level " + std::to_string(options_.level) + " only";
    if (!options_.player.empty()) scope += ", the self player " + options_.player;
    // 3 is the default, so the head line names only a different count.
    if (options_.racesPlayed != 3)
        scope += ", " + std::to_string(options_.racesPlayed) + " races played before";
    // Each part starts with a comma and a space, and substr(2) drops the first pair: ", level 2
    // only, the self player idle" becomes " (level 2 only, the self player idle)".
    if (!scope.empty()) scope = " (" + scope.substr(2) + ")";
    std::snprintf(head, sizeof head, "%d races from seed %llu on %d workers in %.1f s of wall time%s\n",
                  options_.races, static_cast<unsigned long long>(options_.seed), options_.jobs, wall,
                  scope.c_str());
    summary << head;
    report.WriteSummary(summary);
    summary.flush();
    if (static_cast<int>(report.races().size()) != options_.races)
        std::cerr << "herdhop: " << options_.races - static_cast<int>(report.races().size())
                  << " races failed (see above)\n";
    Finish();
    return ok ? 0 : 1;
}

void RaceSimulator::Finish() {
    // A folder in the designer's directory stays, and an empty path means that no directory was
    // made.
    if (keepWorkDir_ || workDir_.empty()) return;
    std::error_code ec;
    fs::remove_all(workDir_, ec);
}

}  // namespace app

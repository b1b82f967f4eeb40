#pragma once
// Runs the herdhop binary the way a tool or a shell does, for the whole-program tests.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace app_tests {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;  // empty unless the run kept its stderr
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs herdhop with `args` (shell-quoted by the caller) and captures stdout. Its stderr goes to `errFile` and
// is read back into `err` when one is given, and is dropped otherwise. With `killAfterSeconds` a run still
// going by then is killed (status 137), so a hang fails the test instead of stalling it.
inline RunResult RunHerdhop(const std::string& args, const std::filesystem::path& errFile = {},
                            int killAfterSeconds = 0) {
    std::string cmd =
        (killAfterSeconds > 0 ? "timeout -s KILL " + std::to_string(killAfterSeconds) + " " : "") +
        std::string(HERDHOP_BINARY) + " " + args + " 2>" +
        (errFile.empty() ? std::string("/dev/null") : errFile.string());
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (!errFile.empty()) r.err = ReadFile(errFile);
    return r;
}

}  // namespace app_tests

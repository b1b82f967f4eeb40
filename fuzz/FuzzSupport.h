#pragma once
// What every fuzz program shares: a quiet log, a scratch directory of its own, the check that stops the run
// (libFuzzer then keeps the input that broke the reader) and the test that a text is valid UTF-8.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

// Stops the run with a message when a reader breaks its contract.
#define FUZZ_CHECK(condition, what)                                                                 \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "contract broken: %s (%s at %s:%d)\n", what, #condition, __FILE__, \
                         __LINE__);                                                                 \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

namespace fuzz {

// A directory of this process, made empty, and removed when the process ends; in memory (/dev/shm) where
// there is one, as the readers' flushes sync every file they write.
inline std::filesystem::path Scratch(const char* name) {
    struct Removed {
        std::vector<std::filesystem::path> dirs;
        ~Removed() {
            std::error_code ec;
            for (const auto& dir : dirs)
                std::filesystem::remove_all(dir, ec);
        }
    };
    static Removed atExit;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / ("herd-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    atExit.dirs.push_back(dir);
    return dir;
}

// Once per process: the log stays off stderr (a reader's error messages are expected here by the million).
inline void QuietLog() {
    static bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
}

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A strict JSON writer accepts only valid UTF-8: what it accepts may be stored and dumped anywhere.
inline bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Runs `read` and stops the run when an exception gets out of it: readers never throw at their callers.
template <class Read>
void NoThrow(const char* what, Read&& read) {
    try {
        read();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contract broken: %s threw: %s\n", what, e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "contract broken: %s threw something\n", what);
        std::abort();
    }
}

}  // namespace fuzz

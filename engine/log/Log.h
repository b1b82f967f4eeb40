#pragma once
// The engine's log: information and error messages, to stderr and (once opened) to a file in the state
// directory. Every subsystem logs through here with a short tag ("Physics", "Prefs", "GameManager").
// Developers' traces are logged at the debug level, which a player's log leaves out (--log-level debug
// keeps them).

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Error };

class Log {
  public:
    static void Debug(std::string_view tag, std::string_view message);
    static void Info(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Appends to this file as well as stderr (the data directory's herdhop.log). Empty closes it.
    static void OpenFile(const std::string& path);
    // Stops writing to stderr (benchmarks, the simulator's workers); the file still gets every line.
    static void SetQuiet(bool quiet);
    // Lines below this level reach neither stderr nor the file (listeners still hear them). Info by default.
    static void SetLevel(LogLevel level);
    static LogLevel level();
    // "debug", "info", "error"; false for any other name.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // Tests listen to every line; the returned id removes the listener again.
    using Listener = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    static int ErrorCount();  // errors logged since start, for tests and the developer overlay
};

// Collects log lines while alive; tests use it to check that an error was (or was not) logged.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool HasError(std::string_view fragment) const;
    bool HasInfo(std::string_view fragment) const;
    bool HasDebug(std::string_view fragment) const;
    int ErrorCount() const;
    const std::string& Text() const { return text_; }
    void Clear();

  private:
    bool Has(std::string_view prefix, std::string_view fragment) const;

    int id_;
    std::string text_;
    int errors_ = 0;
};

}  // namespace engine

#pragma once
// The engine's log: information and error messages, to stderr and (once opened) to a file in the data
// directory. Every subsystem logs through here with a short tag ("Physics", "Prefs", "GameManager").

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

class Log {
  public:
    static void Info(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Appends to this file as well as stderr (the data directory's herdhop.log). Empty closes it.
    static void OpenFile(const std::string& path);
    // Stops writing to stderr (benchmarks, the simulator's workers); the file still gets every line.
    static void SetQuiet(bool quiet);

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
    int ErrorCount() const;
    const std::string& Text() const { return text_; }
    void Clear();

  private:
    int id_;
    std::string text_;
    int errors_ = 0;
};

}  // namespace engine

#pragma once
// InputScript: replays recorded input from a text file (--input FILE), one event a line:
//     TIME EVENT ARGS        TIME in seconds of real time from start; '#' starts a comment
//     press X Y | move X Y | release | tap X Y | click PATH
//     key NAME | keydown NAME | keyup NAME | text "..."     NAME as SDL names keys: Space, Left, Return, ...
// Coordinates are canvas units from the bottom left. A tap presses on one frame and releases on the next;
// `key` likewise presses a key and lets it go on the next frame, while `keydown` holds it until `keyup` (hold
// Space to ride, let go to leap; hold Left to steer);
// `click PATH` taps the centre of the interface element at that object path (through the click resolver).
// `text` takes a quoted string with \" and \\ escapes. Bad lines are logged with the file and line and
// skipped.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class InputScript {
  public:
    // The canvas point of an interface element's centre, or nothing when there is no such element.
    using ClickResolver = std::function<std::optional<glm::vec2>(std::string_view path)>;

    enum class Kind { Press, Move, Release, Tap, Key, KeyDown, KeyUp, Text, Click };
    struct Event {
        float time = 0.0f;  // seconds of real time from start
        Kind kind = Kind::Release;
        glm::vec2 point{0.0f};  // press, move, tap
        std::string argument;   // key name, text, click path
        int line = 0;
    };

    // Reads and parses a script file; false (logged) when it cannot be read.
    bool Load(const std::string& path);
    // Parses script text; `source` names it in error messages. Adds to what is already loaded.
    void Parse(std::string_view text, const std::string& source);
    void SetClickResolver(ClickResolver resolver) { resolver_ = std::move(resolver); }

    // Once a frame after the window events: applies every event due by `realTimeNow`
    // (Time::realtimeSinceStartup()) to Input, in order. Events after a tap wait for the frame of its
    // release.
    void Feed(float realTimeNow);
    // Every event has been applied.
    bool finished() const { return next_ >= events_.size() && !releasePending_; }
    const std::vector<Event>& events() const { return events_; }

  private:
    bool ParseLine(std::string_view line, Event& event, std::string& error) const;
    // Presses now and releases at the next Feed.
    void Tap(glm::vec2 point);

    std::vector<Event> events_;
    size_t next_ = 0;
    bool releasePending_ = false;
    std::vector<std::string> keysToLift_;  // `key` presses, let go at the next Feed
    std::string source_;
    ClickResolver resolver_;
};

}  // namespace engine

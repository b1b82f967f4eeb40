/*
 * Parses timed input lines into events sorted by time and plays them into Input as the clock
 * passes them. Load reads a file and hands it to Parse, which runs ParseLine on each line through
 * a Cursor; Feed, called once a frame, walks `next_` through the sorted list. A tap spans two Feed
 * calls, so Feed first sends the release and key lifts left over from the last one.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Input";
// Real time summed from frame steps drifts by float rounding: an event at 1.0 s still falls on the frame
// whose clock reads 0.99999994.
constexpr float kDueSlack = 1e-4f;

// Reads the line from left to right.
class Cursor {
  public:
    // Keeps a view, and Word and Rest return views into the same text, so the line must outlive
    // them all.
    explicit Cursor(std::string_view text) : text_(text) {}

    void SkipSpaces() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Nothing left but spaces and maybe a comment.
    bool AtEnd() {
        SkipSpaces();
        return pos_ >= text_.size() || text_[pos_] == '#';
    }
    std::string_view Word() {
        SkipSpaces();
        size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != '\r' &&
               text_[pos_] != '#')
            ++pos_;
        return text_.substr(start, pos_ - start);
    }
    // The rest up to a comment, trimmed (names and paths may hold spaces).
    std::string_view Rest() {
        SkipSpaces();
        size_t end = text_.find('#', pos_);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view rest = text_.substr(pos_, end - pos_);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
            rest.remove_suffix(1);
        pos_ = end;
        return rest;
    }
    bool Number(float& out) {
        std::string_view word = Word();
        if (word.empty()) return false;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        // The whole word must be a number: "1.5" passes, "1.5s" does not. from_chars also reads
        // "inf" and "nan", which isfinite turns away; a NaN time would break the sort order.
        return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
    }
    // A double-quoted string with \" and \\ escapes.
    bool Quoted(std::string& out, std::string& error) {
        SkipSpaces();
        if (pos_ >= text_.size() || text_[pos_] != '"') {
            error = "text needs a quoted string";
            return false;
        }
        ++pos_;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            // Leaves the cursor behind the closing quote, so ParseLine can catch trailing text. A
            // '#' inside the quotes is plain text.
            if (c == '"') return true;
            if (c == '\\') {
                if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\\')) {
                    error = "unknown escape in text (only \\\" and \\\\)";
                    return false;
                }
                c = text_[pos_++];
            }
            out.push_back(c);
        }
        error = "unterminated text string";
        return false;
    }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool KindFromName(std::string_view name, InputScript::Kind& kind) {
    using Kind = InputScript::Kind;
    static constexpr std::pair<std::string_view, Kind> kNames[] = {
        {"press", Kind::Press}, {"move", Kind::Move}, {"release", Kind::Release},
        {"tap", Kind::Tap},     {"key", Kind::Key},   {"keydown", Kind::KeyDown},
        {"keyup", Kind::KeyUp}, {"text", Kind::Text}, {"click", Kind::Click}};
    for (auto& [n, k] : kNames)
        if (n == name) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace

bool InputScript::Load(const std::string& path) {
    // Binary mode keeps line ends as they are; Cursor counts '\r' as a space, so both kinds of
    // line end parse.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(kTag, path + ": cannot read the input script");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    Parse(text.str(), path);
    return true;
}

// May run after playback has begun: only events from `next_` on are sorted, so applied ones keep
// their place, and a new event with a past time is due at the next Feed.
void InputScript::Parse(std::string_view text, const std::string& source) {
    source_ = source;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        // Passes the text's size after the last line, which ends the loop: for "a\nb" `start` goes
        // 0, 2, 4. Text ending in a newline gives one more, empty line, which is skipped.
        start = end + 1;

        if (Cursor(line).AtEnd()) continue;  // blank or comment
        Event event;
        event.line = lineNumber;
        std::string error;
        if (ParseLine(line, event, error))
            events_.push_back(std::move(event));
        else
            Log::Error(kTag, source + ":" + std::to_string(lineNumber) + ": " + error + " (line skipped)");
    }
    // Applied in time order; lines with the same time keep their order.
    std::stable_sort(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

// On false `event` may be partly filled, so the caller must drop it.
bool InputScript::ParseLine(std::string_view line, Event& event, std::string& error) const {
    Cursor in(line);
    if (!in.Number(event.time) || event.time < 0.0f) {
        error = "expected a time in seconds (0 or more) first";
        return false;
    }
    std::string_view name = in.Word();
    if (!KindFromName(name, event.kind)) {
        error = name.empty() ? "missing event after the time" : "unknown event '" + std::string(name) + "'";
        return false;
    }
    switch (event.kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Tap:
            if (!in.Number(event.point.x) || !in.Number(event.point.y)) {
                error = std::string(name) + " needs X Y in canvas units";
                return false;
            }
            break;
        case Kind::Release:
            break;
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::Click:
            event.argument = in.Rest();
            if (event.argument.empty()) {
                error = event.kind == Kind::Click ? "click needs an object path"
                                                  : std::string(name) + " needs a key name";
                return false;
            }
            break;
        case Kind::Text:
            if (!in.Quoted(event.argument, error)) return false;
            break;
    }
    if (!in.AtEnd()) {
        error = "unexpected text after " + std::string(name);
        return false;
    }
    return true;
}

void InputScript::Feed(float realTimeNow) {
    // Leftovers go first: the press or key has then been visible for a whole frame, and the
    // pointer is free for a new press in this one. Two taps due together press on frame 1, release
    // and press on frame 2, and release on frame 3.
    if (releasePending_) {
        releasePending_ = false;
        Input::InjectRelease();
    }
    for (const std::string& key : keysToLift_)
        Input::InjectKeyUp(key);
    keysToLift_.clear();
    while (next_ < events_.size() && events_[next_].time <= realTimeNow + kDueSlack) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Press:
                Input::InjectPress(e.point);
                break;
            case Kind::Move:
                Input::InjectMove(e.point);
                break;
            case Kind::Release:
                Input::InjectRelease();
                break;
            case Kind::Key:
                Input::InjectKey(e.argument);
                keysToLift_.push_back(e.argument);
                break;
            case Kind::KeyDown:
                Input::InjectKey(e.argument);
                break;
            case Kind::KeyUp:
                Input::InjectKeyUp(e.argument);
                break;
            case Kind::Text:
                Input::InjectText(e.argument);
                break;
            case Kind::Tap:
                Tap(e.point);
                // Ends this Feed so that later events, even due ones, wait until the release is
                // sent; a `release` or second tap would otherwise run into this press.
                return;
            case Kind::Click: {
                // Resolved only when due, so the path is looked up in the interface as it stands
                // then. Without a resolver it counts as not found, and playback goes on.
                std::optional<glm::vec2> point = resolver_ ? resolver_(e.argument) : std::nullopt;
                if (!point) {
                    Log::Error(kTag, source_ + ":" + std::to_string(e.line) + ": click " + e.argument +
                                         ": no interface element at that path");
                    break;
                }
                Tap(*point);
                return;
            }
        }
    }
}

// If a mouse, finger or key owns the pointer, Input ignores the press, and the later release does
// nothing either, as it only ends a script's own press.
void InputScript::Tap(glm::vec2 point) {
    Input::InjectPress(point);
    releasePending_ = true;
}

}  // namespace engine

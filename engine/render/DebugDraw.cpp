#include "engine/render/DebugDraw.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

namespace {

std::vector<DebugDraw::Line>& Store() {
    // Room for the most lines at once up front: a bot's lines, drawn as it leaps, allocate nothing.
    static std::vector<DebugDraw::Line> lines = [] {
        std::vector<DebugDraw::Line> made;
        made.reserve(DebugDraw::kMaxLines);
        return made;
    }();
    return lines;
}

void DropExpired(std::vector<DebugDraw::Line>& lines) {
    const float now = Time::time();
    // A line of duration 0 lives through the frame it was drawn in: `until` equals the clock of that frame.
    std::erase_if(lines, [now](const DebugDraw::Line& line) { return line.until < now; });
}

}  // namespace

const std::vector<DebugDraw::Line>& DebugDraw::Lines() {
    DropExpired(Store());
    return Store();
}

void DebugDraw::Clear() {
    Store().clear();
}

void DebugDraw::Add(const glm::vec3& from, const glm::vec3& to, const glm::vec3& color, float duration) {
    std::vector<Line>& lines = Store();
    DropExpired(lines);
    if (lines.size() >= kMaxLines) lines.erase(lines.begin());
    lines.push_back({from, to, color, Time::time() + std::max(duration, 0.0f)});
}

}  // namespace engine

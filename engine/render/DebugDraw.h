#pragma once
// DebugDraw: lines in the 3D scene that developers draw to see what the code decides (a bot's aim, a probe's
// reach). Each line shows for a number of game seconds and then goes. The renderer draws them over the lit
// pass, depth tested, in development builds only: in Release (NDEBUG) every call compiles to nothing and the
// list stays empty.

#include <vector>

#include <glm/glm.hpp>

namespace engine {

class DebugDraw {
  public:
#ifdef NDEBUG
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif
    // At most this many lines live at once; the oldest goes first.
    static constexpr size_t kMaxLines = 1024;

    struct Line {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::vec3 color{1.0f};
        float until = 0;  // game-clock time after which the line is gone
    };

    // A segment from `from` to `to`, shown for `duration` game seconds (0: this frame only).
    static void DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec3& color, float duration) {
        if constexpr (kEnabled) Add(from, to, color, duration);
    }
    // A segment from `start` to `start + direction`.
    static void DrawRay(const glm::vec3& start, const glm::vec3& direction, const glm::vec3& color,
                        float duration) {
        if constexpr (kEnabled) Add(start, start + direction, color, duration);
    }

    // The lines still showing (those whose time is up are dropped first).
    static const std::vector<Line>& Lines();
    static void Clear();

  private:
    static void Add(const glm::vec3& from, const glm::vec3& to, const glm::vec3& color, float duration);
};

}  // namespace engine

#pragma once
// RenderQuality: what the 3D picture costs, fitted to the device it runs on. The picture is drawn at most
// kPixelRatioCap pixels per point (a phone at devicePixelRatio 3 draws it at 2 and stretches it over the
// screen, while the interface stays sharp at the full density), times a dynamic scale that drops while frames
// come slowly and rises again once they come quickly; the sun's shadow filter takes 16 taps, 4 on a slow
// device and 1 on a very slow one. A window's frames report their times (seconds between frames); frames of
// a headless or screenshot run report none, so their pictures stay at full quality.

#include <glm/vec2.hpp>

namespace engine {

class RenderQuality {
  public:
    static constexpr float kPixelRatioCap = 2.0f;
    static constexpr float kMinScale = 0.5f;
    static constexpr float kScaleStep = 0.125f;
    // Frames are judged in groups of this many: slower than kSlowSeconds on average lowers the quality one
    // step; faster than kFastSeconds for kFastGroups groups in a row raises it one step.
    static constexpr int kGroupFrames = 30;
    static constexpr double kSlowSeconds = 1.0 / 45.0;
    static constexpr double kFastSeconds = 1.0 / 57.0;
    static constexpr int kFastGroups = 3;
    // A longer frame is a hitch (a level being built, a page coming back), not the device's pace: not
    // counted. (A phone that draws 3 frames a second is still counted: it is the one that needs the help
    // most.)
    static constexpr double kHitchSeconds = 1.0;

    // One drawn frame of a window took `seconds`.
    void NoteFrame(double seconds);

    float scale() const { return scale_; }
    int shadowTaps() const { return taps_; }
    // The last group's average frame time, milliseconds (0 before the first group).
    double frameMs() const { return frameMs_; }
    // The 3D picture's size for a drawable of `drawable` pixels with `pixelsPerPoint` pixels per point.
    glm::ivec2 SceneSize(glm::ivec2 drawable, float pixelsPerPoint) const;

  private:
    void Lower();
    void Raise();

    float scale_ = 1.0f;
    int taps_ = 16;
    int frames_ = 0;
    double seconds_ = 0;
    int fastGroups_ = 0;
    double frameMs_ = 0;
};

}  // namespace engine

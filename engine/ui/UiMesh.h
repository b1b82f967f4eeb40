#pragma once
// UiMesh: the vertices of one frame's interface, built on the CPU (headless) and drawn by UiRenderer in one
// call. Every quad carries its shape: the fragment shader turns a signed distance into coverage, so rounded
// corners, outlines and icons stay crisp at any size. Buffers keep their capacity between frames.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine::ui {

// The shapes the fragment shader knows. Icons fit the largest square centred in their rectangle.
enum class Shape : int {
    Glyph = 0,  // a letter from the font atlas
    RoundedRect,
    Circle,
    Ring,
    Triangle,  // pointing up; rotate the element for other directions
    Arrow,     // pointing right
    Check,
    Hand,  // a pointing hand, finger up
    Cup,
    Star,
    SpeakerOn,
    SpeakerOff,
};

struct UiVertex {
    glm::vec2 position;      // drawable pixels, origin bottom left
    glm::vec2 local;         // canvas units from the quad's centre, or atlas uv for glyphs
    glm::vec2 halfSize;      // canvas units
    glm::vec4 color;         // premultiplied
    glm::vec4 outlineColor;  // premultiplied
    // x: shape, y: corner radius (ring: thickness), z: outline width (glyphs: in atlas units), w: unused
    glm::vec4 params;
};

class GlyphAtlas;

class UiMesh {
  public:
    // A run of indices drawn with one glyph atlas bound (one draw call).
    struct Batch {
        const GlyphAtlas* atlas;
        uint32_t firstIndex, indexCount;
    };

    void Clear();
    // Sets how canvas units map to drawable pixels for the canvas being added.
    void SetCanvasScale(float pixelsPerUnit) { pixelsPerUnit_ = pixelsPerUnit; }

    // A quad over `rect` (in the space `toCanvas` maps to canvas units). Colours are straight alpha.
    void AddShape(const glm::mat3& toCanvas, const Rect& rect, Shape shape, glm::vec4 color,
                  float radius = 0.0f, float outlineWidth = 0.0f, glm::vec4 outlineColor = glm::vec4(0.0f));
    // The atlas the following glyphs sample; another atlas starts a new batch.
    void SetAtlas(const GlyphAtlas* atlas);
    // One letter: `quad` in the element's space, `uv` = u0, v0, u1, v1 in the atlas.
    void AddGlyph(const glm::mat3& toCanvas, const Rect& quad, glm::vec4 uv, glm::vec4 color,
                  float outlineRange = 0.0f, glm::vec4 outlineColor = glm::vec4(0.0f));

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t quadCount() const { return vertices_.size() / 4; }
    const std::vector<Batch>& batches() const { return batches_; }

  private:
    void AddQuad(const glm::mat3& toCanvas, const Rect& rect, const glm::vec2 (&local)[4], glm::vec2 halfSize,
                 glm::vec4 color, glm::vec4 outlineColor, glm::vec4 params);

    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch> batches_;
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace engine::ui

/*
 * Turns shapes and letters into quads of four vertices and six indices, kept in call order so that
 * later quads draw over earlier ones. AddShape and AddGlyph premultiply the colours, pack the
 * shader's parameters and hand over to AddQuad, which appends the quad and lengthens the last
 * batch. SetAtlas chooses that batch, so it must come before the glyphs that sample the atlas, and
 * SetCanvasScale before the quads it scales.
 */
#include "engine/ui/UiMesh.h"

namespace engine::ui {

namespace {

// The clamp comes first so that colour never exceeds alpha: (1, 0.5, 0, 0.5) becomes (0.5, 0.25,
// 0, 0.5).
glm::vec4 Premultiply(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

}  // namespace

void UiMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiMesh::SetAtlas(const GlyphAtlas* atlas) {
    if (!batches_.empty() && batches_.back().atlas == atlas) return;
    if (!batches_.empty() && batches_.back().atlas == nullptr) {
        batches_.back().atlas = atlas;  // shapes so far need no atlas: they can share the glyphs' batch
        return;
    }
    // Empty until AddQuad lengthens it: after three quads it starts at index 18.
    batches_.push_back({atlas, static_cast<uint32_t>(indices_.size()), 0});
}

void UiMesh::AddShape(const glm::mat3& toCanvas, const Rect& rect, Shape shape, glm::vec4 color, float radius,
                      float outlineWidth, glm::vec4 outlineColor) {
    glm::vec2 h = rect.size() * 0.5f;
    const glm::vec2 local[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    AddQuad(toCanvas, rect, local, h, Premultiply(color), Premultiply(outlineColor),
            {static_cast<float>(shape), radius, outlineWidth, 0.0f});
}

void UiMesh::AddGlyph(const glm::mat3& toCanvas, const Rect& quad, glm::vec4 uv, glm::vec4 color,
                      float outlineRange, glm::vec4 outlineColor) {
    // Same corner order as in AddQuad, so v0 belongs to the quad's yMin edge.
    const glm::vec2 local[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    AddQuad(toCanvas, quad, local, quad.size() * 0.5f, Premultiply(color), Premultiply(outlineColor),
            {static_cast<float>(Shape::Glyph), 0.0f, outlineRange, 0.0f});
}

void UiMesh::AddQuad(const glm::mat3& toCanvas, const Rect& rect, const glm::vec2 (&local)[4],
                     glm::vec2 halfSize, glm::vec4 color, glm::vec4 outlineColor, glm::vec4 params) {
    const glm::vec2 corners[4] = {{rect.xMin(), rect.yMin()},
                                  {rect.xMin(), rect.yMax()},
                                  {rect.xMax(), rect.yMax()},
                                  {rect.xMax(), rect.yMin()}};
    // Taken before the push: the third quad has base 8 and indices 8, 9, 10, 8, 10, 11.
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        glm::vec2 canvas = glm::vec2(toCanvas * glm::vec3(corners[i], 1.0f));
        vertices_.push_back({canvas * pixelsPerUnit_, local[i], halfSize, color, outlineColor, params});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    if (batches_.empty()) batches_.push_back({nullptr, 0, 0});
    batches_.back().indexCount += 6;
}

}  // namespace engine::ui

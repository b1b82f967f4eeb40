/*
 * Uploads a mesh's vertices and indices into two buffers that live across frames and draws them
 * batch by batch with a single program. The constructor builds the program, records the vertex
 * layout in the vertex array and makes a blank texture for batches without an atlas; Draw relies
 * on all three. For each batch Draw asks BindAtlas for a texture, which creates or refreshes the
 * atlas texture on the way. Draw switches off depth, culling and scissor for its own pass and puts
 * those flags back at the end.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiMesh.h"

namespace engine::ui {

namespace {

// Has no version line, since the constructor prepends one. The attribute locations must match the
// order of the table there. Positions arrive in pixels and leave in clip space: x = 200 in a
// viewport 800 wide gives 200 / 800 * 2 - 1 = -0.5.
const char* kVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aOutlineColor;
layout(location = 5) in vec4 aParams;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vHalfSize;
out vec4 vColor;
out vec4 vOutlineColor;
out vec4 vParams;
void main() {
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vParams = aParams;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances (negative inside) in canvas units; icons are drawn in a unit square.
const char* kFragmentBody = R"(
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vColor;
in vec4 vOutlineColor;
in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;

float sdRoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdArc(vec2 q, float radius, float thickness) {
    float ring = abs(length(q - vec2(-0.1, 0.0)) - radius) - thickness;
    return max(ring, abs(q.y) - (q.x + 0.1) * 0.9);
}
float sdSpeaker(vec2 q) {
    float body = sdRoundBox(q - vec2(-0.62, 0.0), vec2(0.16, 0.22), 0.04);
    float cone = min(sdTriangle(q, vec2(-0.5, -0.22), vec2(-0.1, -0.62), vec2(-0.1, 0.62)),
                     sdTriangle(q, vec2(-0.5, -0.22), vec2(-0.1, 0.62), vec2(-0.5, 0.22)));
    return min(body, cone);
}

// Distance to icon `shape` in the unit square, where 1 = half the shorter side.
float iconDistance(int shape, vec2 q, float thickness) {
    if (shape == 2) return length(q) - 1.0;
    if (shape == 3) return abs(length(q) - (1.0 - thickness * 0.5)) - thickness * 0.5;
    if (shape == 4) return sdTriangle(q, vec2(-0.95, -0.8), vec2(0.95, -0.8), vec2(0.0, 0.9));
    if (shape == 5)
        return min(sdRoundBox(q - vec2(-0.4, 0.0), vec2(0.5, 0.17), 0.02),
                   sdTriangle(q, vec2(0.0, -0.65), vec2(0.95, 0.0), vec2(0.0, 0.65)));
    if (shape == 6)
        return min(sdSegment(q, vec2(-0.7, 0.05), vec2(-0.25, -0.45)), sdSegment(q, vec2(-0.25, -0.45), vec2(0.75, 0.6))) -
               0.15;
    if (shape == 7) {
        float finger = sdSegment(q, vec2(-0.12, -0.1), vec2(-0.12, 0.78)) - 0.17;
        float palm = sdRoundBox(q - vec2(0.12, -0.42), vec2(0.42, 0.42), 0.2);
        float thumb = sdSegment(q, vec2(-0.3, -0.35), vec2(-0.62, -0.02)) - 0.14;
        return min(min(finger, palm), thumb);
    }
    if (shape == 8) {
        float bowl = max(length(q - vec2(0.0, 0.4)) - 0.62, q.y - 0.85);
        float handles = abs(length(vec2(abs(q.x), q.y) - vec2(0.58, 0.45)) - 0.22) - 0.07;
        float stem = sdRoundBox(q - vec2(0.0, -0.38), vec2(0.1, 0.25), 0.02);
        float base = sdRoundBox(q - vec2(0.0, -0.78), vec2(0.45, 0.12), 0.05);
        return min(min(bowl, handles), min(stem, base));
    }
    if (shape == 9) return sdStar5(q, 0.95, 0.45);
    if (shape == 10) return min(sdSpeaker(q), min(sdArc(q, 0.38, 0.07), sdArc(q, 0.7, 0.07)));
    if (shape == 11) {
        float cross = min(sdSegment(q, vec2(0.2, -0.3), vec2(0.8, 0.3)), sdSegment(q, vec2(0.2, 0.3), vec2(0.8, -0.3)));
        return min(sdSpeaker(q), cross - 0.08);
    }
    return length(q) - 1.0;
}

void main() {
    int shape = int(vParams.x + 0.5);
    float outline = vParams.z;
    float fill, edge;
    if (shape == 0) {
        float v = texture(uAtlas, vLocal).r;
        float w = max(fwidth(v), 1e-4);
        fill = clamp((v - 0.5) / w + 0.5, 0.0, 1.0);
        edge = outline > 0.0 ? clamp((v - (0.5 - outline)) / w + 0.5, 0.0, 1.0) : fill;
    } else {
        float d;
        if (shape == 1) {
            d = sdRoundBox(vLocal, vHalfSize, vParams.y);
        } else {
            float m = min(vHalfSize.x, vHalfSize.y);
            float thickness = vParams.y > 0.0 ? vParams.y / m : 0.2;
            d = iconDistance(shape, vLocal / m, thickness) * m;
        }
        float aa = max(fwidth(d), 1e-4);
        edge = clamp(0.5 - d / aa, 0.0, 1.0);
        fill = outline > 0.0 ? clamp(0.5 - (d + outline) / aa, 0.0, 1.0) : edge;
    }
    fragColor = vColor * fill + vOutlineColor * max(edge - fill, 0.0);
}
)";

// A shader that fails to compile is logged and its handle still returned, so the constructor goes
// on and its link check reports a failure as well.
unsigned Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("UI", std::string("interface shader does not compile: ") + log);
    }
    return shader;
}

// Makes a square one-channel texture, one byte per pixel, and leaves it bound on the active
// texture unit.
unsigned CreateTexture(int size, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed bytes; the default alignment of 4 would expect padding after a row
    // whose width is not a multiple of 4, such as the 1x1 blank.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, and the default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Keeps linear filtering at one border from mixing in texels of the opposite one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

UiRenderer::UiRenderer() {
    // The bodies are shared by both kinds of context; GLES also needs a default float precision in
    // the fragment shader.
    std::string header =
        epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertexBody);
    // The shape numbers tested in the fragment body are the values of Shape, so both must change
    // together; a number it does not know draws as a circle. Coverage is 0.5 - d / aa, clamped,
    // with aa the change of d across a pixel: on the edge it is 0.5. An outline lies inside the
    // edge: with width 10 and aa 1, d = -4 shows only outline colour and d = -12 only fill.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) Log::Error("UI", "interface shader does not link");
    viewportLocation_ = glGetUniformLocation(program_, "uViewport");
    // glUniform1i writes to the program in use, so this must come first. Unit 0 is the one Draw
    // activates.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so it must be bound already; Draw then gets the
    // index buffer just by binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    struct Attribute {
        int size;
        size_t offset;
    };
    // The position in this table is the attribute's location in the vertex shader, and the sizes
    // are counts of floats. A new field in UiVertex that the shader reads needs a row here and a
    // higher loop limit below.
    const Attribute attributes[] = {{2, offsetof(UiVertex, position)},     {2, offsetof(UiVertex, local)},
                                    {2, offsetof(UiVertex, halfSize)},     {4, offsetof(UiVertex, color)},
                                    {4, offsetof(UiVertex, outlineColor)}, {4, offsetof(UiVertex, params)}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        // Also records the buffer now bound to GL_ARRAY_BUFFER as the source, which is why vbo_ is
        // bound before the loop.
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    const unsigned char zero = 0;
    // Gives the sampler a complete texture in batches of shapes only, whose fragments never sample
    // it.
    blankTexture_ = CreateTexture(1, &zero);
}

void UiRenderer::Abandon() {
    atlasTexture_ = 0;
    // A zero program_ is what the destructor takes as the sign to delete nothing.
    program_ = vao_ = vbo_ = ebo_ = blankTexture_ = 0;
}

UiRenderer::~UiRenderer() {
    if (!program_) return;  // abandoned
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    glDeleteTextures(1, &blankTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Returns the texture for the caller to bind, and brings its pixels up to date first. There is one
// texture and one remembered version, so calls are expected to pass the same atlas.
unsigned UiRenderer::BindAtlas(const GlyphAtlas* glyphs) {
    if (!glyphs) return blankTexture_;
    const GlyphAtlas& atlas = *glyphs;
    if (!atlasTexture_) {
        // The first use uploads the whole atlas, so the changed rows need no separate upload.
        atlasTexture_ = CreateTexture(GlyphAtlas::kSize, atlas.pixels().data());
        atlas.MarkUploaded();
    } else if (atlasVersion_ != atlas.version() && atlas.dirtyBegin() < atlas.dirtyEnd()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The end row is exclusive: rows 10 to 14 mean four rows, read from byte 10 * kSize on.
        // Whole rows are sent, so the source is one contiguous block.
        const int rows = atlas.dirtyEnd() - atlas.dirtyBegin();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyBegin(), GlyphAtlas::kSize, rows, GL_RED,
                        GL_UNSIGNED_BYTE,
                        atlas.pixels().data() + static_cast<size_t>(atlas.dirtyBegin()) * GlyphAtlas::kSize);
        atlas.MarkUploaded();
    }
    atlasVersion_ = atlas.version();
    return atlasTexture_;
}

// An empty mesh or an area without pixels returns 0 before any GL state is touched.
int UiRenderer::Draw(const UiMesh& mesh, int drawableW, int drawableH) {
    if (mesh.indices().empty() || drawableW <= 0 || drawableH <= 0) return 0;
    // The 3D pass leaves its own state; the interface needs no depth and no culling, and blends
    // premultiplied.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
              blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Colour already contains its alpha, so the source factor is one: white at half alpha is 0.5,
    // and over a background of 0.2 gives 0.5 + 0.5 * 0.2 = 0.6.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, drawableW, drawableH);

    glUseProgram(program_);
    glUniform2f(viewportLocation_, static_cast<float>(drawableW), static_cast<float>(drawableH));
    // Must precede the index uploads below, because GL_ELEMENT_ARRAY_BUFFER refers to the bound
    // vertex array's buffer.
    glBindVertexArray(vao_);
    size_t vertexBytes = mesh.vertices().size() * sizeof(UiVertex);
    size_t indexBytes = mesh.indices().size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vertexBytes > vboBytes_) {
        // A frame needing 100 KB allocates 200 KB, and later frames up to that size reuse it. The
        // null data only reserves storage; the upload below fills it.
        vboBytes_ = vertexBytes * 2;  // grow with headroom, then only sub-uploads
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mesh.vertices().data());
    if (indexBytes > eboBytes_) {
        eboBytes_ = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(eboBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.indices().data());

    int calls = 0;
    // Selected before the loop because BindAtlas may bind and upload a texture too.
    glActiveTexture(GL_TEXTURE0);
    // Batches go in mesh order, which keeps later elements on top.
    for (const UiMesh::Batch& batch : mesh.batches()) {
        // SetAtlas may have opened a batch that no quad followed.
        if (batch.indexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, BindAtlas(batch.atlas));
        // The last argument is a byte offset into the index buffer: first index 18 is byte 72.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    // Only these four flags are restored; the blend function, viewport, program and bound texture
    // stay as this pass left them.
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace engine::ui

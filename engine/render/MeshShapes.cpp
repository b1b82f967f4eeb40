/*
 * Builds primitive meshes by feeding corner points to a TriangleList, which computes one normal
 * per face, drops faces without area and finally hands its vertices to a new Mesh. Round bodies
 * come from Lathe, which sweeps a profile of (radius, y) points around the y axis, and flat caps
 * from Disc; the cone's side and the flat shapes add their faces directly. Which way a face looks
 * depends wholly on corner order, so callers must list corners counter-clockwise as seen from
 * outside.
 */
#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"

namespace engine::MeshShapes {

namespace {

// Collects counter-clockwise (seen from outside) triangles with their face normals.
class TriangleList {
  public:
    explicit TriangleList(const glm::vec3& color) : color_(color) {}

    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::cross(b - a, c - a);
        // The cross product's length is both edge lengths times the sine of the angle at a, so the
        // test below compares that sine with 1e-6, whatever the shape's size. Two equal corners
        // give zero and are dropped before the division.
        const float len = glm::length(n);
        // Corners that meet (at a pole, or a band of no height) make no face.
        if (len <= 1e-6f * glm::length(b - a) * glm::length(c - a)) return;
        const glm::vec3 normal = n / len;
        vertices_.push_back({a, normal, color_});
        vertices_.push_back({b, normal, color_});
        vertices_.push_back({c, normal, color_});
    }
    // a, b, c, d counter-clockwise.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the vertices out, so a list is good for one Build.
    MeshPtr Build(std::string name) { return std::make_shared<Mesh>(std::move(vertices_), std::move(name)); }

  private:
    glm::vec3 color_;
    std::vector<Vertex> vertices_;
};

glm::vec3 Ring(float angle, float radius, float y) {
    // Angles run from +x towards −z so that walking the ring counter-clockwise seen from +y.
    return {radius * std::cos(angle), y, -radius * std::sin(angle)};
}

// A surface of revolution around y through the (radius, y) profile points, listed from the top down; a radius
// of zero closes the shape at that end.
void Lathe(TriangleList& list, const std::vector<glm::vec2>& profile, int segments) {
    // A profile of n points makes n − 1 bands. Adding 1 on the left avoids the unsigned wrap of
    // size() − 1 on an empty profile.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 top = profile[i];
        const glm::vec2 bottom = profile[i + 1];
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2.0f * math::kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
            // At a zero top radius the first and last corners meet and the quad's second triangle
            // drops out; at a zero bottom radius the first one does. A band touching a pole thus
            // gives one triangle per segment.
            list.Quad(Ring(a0, top.x, top.y), Ring(a0, bottom.x, bottom.y), Ring(a1, bottom.x, bottom.y),
                      Ring(a1, top.x, top.y));
        }
    }
}

void Disc(TriangleList& list, float radius, float y, bool facingUp, int segments) {
    const glm::vec3 centre{0.0f, y, 0.0f};
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * math::kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        // Reversing the two rim corners flips the face, as the winding alone sets the normal.
        if (facingUp)
            list.Triangle(centre, Ring(a0, radius, y), Ring(a1, radius, y));
        else
            list.Triangle(centre, Ring(a1, radius, y), Ring(a0, radius, y));
    }
}

// Profile points of a hemisphere from its pole to its equator.
void HemisphereProfile(std::vector<glm::vec2>& out, float radius, float centreY, int rings, bool top) {
    // Makes rings + 1 points. rings must be at least 1, which Capsule ensures, or t would divide
    // by zero.
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings) * 0.5f * math::kPi;
        // The pole and the equator exactly, so that bands meet without slivers.
        const float y = r == rings ? 0.0f : radius * std::cos(t);
        const float x = r == 0 ? 0.0f : (r == rings ? radius : radius * std::sin(t));
        out.push_back({x, top ? centreY + y : centreY - y});
    }
}

}  // namespace

MeshPtr Box(const glm::vec3& size, const glm::vec3& color) {
    const glm::vec3 h = size * 0.5f;
    TriangleList list(color);
    auto p = [&](float x, float y, float z) { return glm::vec3(x * h.x, y * h.y, z * h.z); };
    list.Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +x
    list.Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // −x
    list.Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +y
    list.Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // −y
    list.Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // +z
    list.Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // −z
    return list.Build("Box");
}

MeshPtr Sphere(float radius, int segments, int rings, const glm::vec3& color) {
    segments = std::max(segments, 3);
    // A single ring would leave just the two poles, which enclose nothing.
    rings = std::max(rings, 2);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings) * math::kPi;
        const bool pole = r == 0 || r == rings;
        profile.push_back({pole ? 0.0f : radius * std::sin(t),
                           r == 0 ? radius : (r == rings ? -radius : radius * std::cos(t))});
    }
    TriangleList list(color);
    Lathe(list, profile, segments);
    return list.Build("Sphere");
}

MeshPtr Capsule(float radius, float height, int segments, int capRings, const glm::vec3& color) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Radius 0.5 and height 2 give 0.5, so the equators sit at y = ±0.5 and the poles at ±1. A
    // height below two radii gives 0, and the result is a sphere.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<glm::vec2> profile;
    HemisphereProfile(profile, radius, half, capRings, true);
    std::vector<glm::vec2> bottom;
    HemisphereProfile(bottom, radius, -half, capRings, false);
    // The lower cap was listed pole first, so it goes in reversed to keep the profile running top
    // down. The band between the two neighbouring equators is the straight side.
    profile.insert(profile.end(), bottom.rbegin(), bottom.rend());
    TriangleList list(color);
    Lathe(list, profile, segments);
    return list.Build("Capsule");
}

MeshPtr Cylinder(float radius, float height, int segments, const glm::vec3& color) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    TriangleList list(color);
    Lathe(list, {{radius, h}, {radius, -h}}, segments);
    Disc(list, radius, h, true, segments);
    Disc(list, radius, -h, false, segments);
    return list.Build("Cylinder");
}

MeshPtr Cone(float radius, float height, int segments, const glm::vec3& color) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    TriangleList list(color);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * math::kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        // The tip is a single point, so one triangle per segment closes the side.
        list.Triangle({0.0f, h, 0.0f}, Ring(a0, radius, -h), Ring(a1, radius, -h));
    }
    Disc(list, radius, -h, false, segments);
    return list.Build("Cone");
}

MeshPtr Plane(float width, float depth, const glm::vec3& color) {
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    TriangleList list(color);
    list.Quad({-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
    return list.Build("Plane");
}

MeshPtr Quad(float width, float height, const glm::vec3& color) {
    const float x = width * 0.5f;
    const float y = height * 0.5f;
    TriangleList list(color);
    list.Quad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
    return list.Build("Quad");
}

}  // namespace engine::MeshShapes

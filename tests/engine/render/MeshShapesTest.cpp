// The mesh builders: whole triangles, the bounds asked for, faces that point outward, and ModelBuilder's
// placement, colouring and mirrored parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshShapes.h"
#include "engine/render/ModelBuilder.h"

using namespace engine;

namespace {

struct ShapeCase {
    std::string name;
    std::function<MeshPtr()> build;
    int vertices;
    glm::vec3 min, max;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Every face's normal is unit length, agrees with its winding, and points away from the shape's centre line
// (for shapes that contain the origin).
void ExpectOutwardFaces(const Mesh& mesh, const glm::vec3& inside) {
    const auto& v = mesh.vertices();
    for (size_t i = 0; i < v.size(); i += 3) {
        const glm::vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
        const glm::vec3 wound =
            glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        ASSERT_NEAR(glm::length(v[i].normal), 1.0f, 1e-4f) << mesh.name() << " face " << i / 3;
        ASSERT_GT(glm::dot(wound, v[i].normal), 0.0f) << mesh.name() << " face " << i / 3 << " winding";
        ASSERT_GT(glm::dot(v[i].normal, centroid - inside), 0.0f)
            << mesh.name() << " face " << i / 3 << " inward";
        ASSERT_EQ(v[i].normal, v[i + 1].normal) << "flat shading: one normal per face";
        ASSERT_EQ(v[i].normal, v[i + 2].normal);
    }
}

}  // namespace

TEST(MeshShapes, CountsBoundsAndOutwardNormals) {
    const std::vector<ShapeCase> cases = {
        {"box",
         [] {
             return MeshShapes::Box({2, 1, 4});
         },
         36,
         {-1, -0.5f, -2},
         {1, 0.5f, 2}},
        // 8 segments × 4 rings: two caps of 8 triangles, two bands of 8 quads.
        {"sphere",
         [] { return MeshShapes::Sphere(1.0f, 8, 4); },
         8 * 3 * 2 + 8 * 2 * 6,
         {-1, -1, -1},
         {1, 1, 1}},
        // Caps of 2 rings each (one fan, one band) plus the straight band.
        {"capsule",
         [] { return MeshShapes::Capsule(0.5f, 3.0f, 8, 2); },
         2 * (8 * 3 + 8 * 6) + 8 * 6,
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
        {"cylinder",
         [] { return MeshShapes::Cylinder(0.5f, 2.0f, 6); },
         6 * 6 + 2 * 6 * 3,
         {-0.5f, -1, -0.5f * 0.8660254f},
         {0.5f, 1, 0.5f * 0.8660254f}},
        {"cone", [] { return MeshShapes::Cone(1.0f, 2.0f, 4); }, 4 * 3 * 2, {-1, -1, -1}, {1, 1, 1}},
        {"plane", [] { return MeshShapes::Plane(4, 6); }, 6, {-2, 0, -3}, {2, 0, 3}},
        {"quad", [] { return MeshShapes::Quad(2, 1); }, 6, {-1, -0.5f, 0}, {1, 0.5f, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr mesh = c.build();
        EXPECT_EQ(mesh->vertexCount(), c.vertices);
        ExpectNear(mesh->bounds().min, c.min, c.name + " min");
        ExpectNear(mesh->bounds().max, c.max, c.name + " max");
        if (c.name != "plane" && c.name != "quad") ExpectOutwardFaces(*mesh, glm::vec3(0.0f));
    }
    // Single-sided shapes face the way their comment says.
    EXPECT_EQ(MeshShapes::Plane()->vertices()[0].normal, glm::vec3(0, 1, 0));
    EXPECT_EQ(MeshShapes::Quad()->vertices()[0].normal, glm::vec3(0, 0, -1));
}

TEST(MeshShapes, CapsuleShorterThanItsWidthIsASphere) {
    MeshPtr capsule = MeshShapes::Capsule(0.5f, 0.2f, 8, 2);
    // The straight band has no height and is dropped; what remains is closed and round.
    EXPECT_EQ(capsule->vertexCount(), 2 * (8 * 3 + 8 * 6));
    ExpectNear(capsule->bounds().max, {0.5f, 0.5f, 0.5f}, "max");
    ExpectOutwardFaces(*capsule, glm::vec3(0.0f));
}

TEST(MeshShapes, BrokenVertexListIsTrimmedToWholeTriangles) {
    std::vector<Vertex> vertices(7);
    Mesh mesh(vertices, "Broken");
    EXPECT_EQ(mesh.vertexCount(), 6);
}

TEST(ModelBuilder, PlacesColoursAndKeepsMirroredPartsOutward) {
    const glm::vec3 red{1, 0, 0}, blue{0, 0, 1};
    MeshPtr box = MeshShapes::Box(glm::vec3(1.0f), blue);
    ModelBuilder builder;
    builder.Add(*box, ModelBuilder::Pose({3, 0, 0}, {0, 90, 0}, {2, 1, 1}), red);  // recoloured, turned
    builder.Add(*box, ModelBuilder::Pose({-3, 0, 0}, {}, {-1, 1, 1}));             // mirrored, own colour
    MeshPtr model = builder.Build("Model");
    EXPECT_EQ(builder.vertexCount(), 0) << "the builder starts over after Build";
    ASSERT_EQ(model->vertexCount(), 72);

    // Turning the 2-wide box a quarter about y lays its length along z.
    ExpectNear(model->bounds().min, {-3.5f, -0.5f, -1.0f}, "min");
    ExpectNear(model->bounds().max, {3.5f, 0.5f, 1.0f}, "max");

    Mesh first(std::vector<Vertex>(model->vertices().begin(), model->vertices().begin() + 36), "first");
    Mesh second(std::vector<Vertex>(model->vertices().begin() + 36, model->vertices().end()), "second");
    for (const Vertex& v : first.vertices())
        ASSERT_EQ(v.color, red);
    for (const Vertex& v : second.vertices())
        ASSERT_EQ(v.color, blue);
    ExpectOutwardFaces(first, {3, 0, 0});
    ExpectOutwardFaces(second, {-3, 0, 0});
}

// The closed-form ray, sweep and overlap tests against Bullet's own answers for the same shapes: boxes (level
// and turned, with the collision margin a BoxCollider gives them), upright and tilted capsules, balls; rays
// that hit, miss, graze an edge, start inside or on the surface; sweeps that touch, pass close by or far off.
// Where a case lies within a hair of the surface either answer is right, so the shapes grown and shrunk by
// that hair must agree before a case counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ExactQueries.h"

using namespace engine;

namespace {

// Bullet's ray cast stops once it is near the surface, as near as its simplex allows: within about a
// hundredth of a unit on a short ray at a small box, centimetres on a long ray past a corner. A ray that
// passes that close may count as a hit there, and its point lies short of the surface by up to that much.
constexpr float kBulletRayFuzz = 0.1f;
// The steps of the march that finds the geometry's own answer.
constexpr int kMarchSteps = 4000;
constexpr float kHair = 2e-3f;

enum class Kind { Box, Capsule, Ball };

// One Bullet object of a given shape and pose, with copies grown and shrunk by a hair.
struct Solid {
    Kind kind;
    btVector3 size;  // box: half extents; capsule: radius, half height; ball: radius
    btTransform pose;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;

    Solid(Kind k, const btVector3& s, const btTransform& p) : kind(k), size(s), pose(p) {
        shape = Make(0);
        object.setCollisionShape(shape.get());
        object.setWorldTransform(pose);
    }

    std::unique_ptr<btCollisionShape> Make(float grow) const {
        switch (kind) {
            case Kind::Box: {
                btVector3 half = size + btVector3(grow, grow, grow);
                half.setMax(btVector3(1e-4f, 1e-4f, 1e-4f));
                auto box = std::make_unique<btBoxShape>(half);
                // As a BoxCollider sets it.
                box->setMargin(std::min(0.01f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
                return box;
            }
            case Kind::Capsule:
                return std::make_unique<btCapsuleShape>(std::max(1e-4f, size.x() + grow), 2 * size.y());
            case Kind::Ball:
                return std::make_unique<btSphereShape>(std::max(1e-4f, size.x() + grow));
        }
        return nullptr;
    }
};

struct Ray {
    btVector3 from, to;
};

// What Bullet's ray test reports for `object`.
bool BulletRay(const btCollisionObject& object, const Ray& r, float& fraction, btVector3& normal) {
    btCollisionWorld::ClosestRayResultCallback cb(r.from, r.to);
    btCollisionWorld::rayTestSingle(
        btTransform(btQuaternion::getIdentity(), r.from), btTransform(btQuaternion::getIdentity(), r.to),
        const_cast<btCollisionObject*>(&object), object.getCollisionShape(), object.getWorldTransform(), cb);
    fraction = cb.m_closestHitFraction;
    normal = cb.m_hitNormalWorld;
    return cb.hasHit();
}

bool ExactRay(const btCollisionShape& shape, const btTransform& pose, const Ray& r,
              exact::RayHit* hit = nullptr) {
    btCollisionObject o;
    o.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    o.setWorldTransform(pose);
    exact::RayHit h;
    exact::Answer a = exact::Ray(o, r.from, r.to, h);
    EXPECT_NE(a, exact::Answer::Unknown);
    if (hit) *hit = h;
    return a == exact::Answer::Hit;
}

// A ray within `fuzz` of an edge or the surface: the shape grown and shrunk by that much answers differently.
bool Grazes(const Solid& s, const Ray& r, float fuzz) {
    auto grown = s.Make(fuzz), shrunk = s.Make(-fuzz);
    exact::RayHit a, b;
    bool hitGrown = ExactRay(*grown, s.pose, r, &a), hitShrunk = ExactRay(*shrunk, s.pose, r, &b);
    if (hitGrown != hitShrunk) return true;
    // The face struck changes near an edge.
    return hitGrown && a.normal.dot(b.normal) < 0.99f;
}

// The geometry itself, independent of the code under test: whether a point lies in the solid, and the
// outward normal at a point on its surface.
btVector3 Local(const Solid& s, const btVector3& p) {
    return (p - s.pose.getOrigin()) * s.pose.getBasis();
}
bool Inside(const Solid& s, const btVector3& p) {
    btVector3 l = Local(s, p);
    switch (s.kind) {
        case Kind::Box:
            return std::abs(l.x()) <= s.size.x() && std::abs(l.y()) <= s.size.y() &&
                   std::abs(l.z()) <= s.size.z();
        case Kind::Capsule:
            return (l - btVector3(0, std::clamp(l.y(), -s.size.y(), s.size.y()), 0)).length() <= s.size.x();
        case Kind::Ball:
            return l.length() <= s.size.x();
    }
    return false;
}
btVector3 SurfaceNormal(const Solid& s, const btVector3& p) {
    btVector3 l = Local(s, p), n(0, 0, 0);
    switch (s.kind) {
        case Kind::Box: {
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(l[i]) - s.size[i] > std::abs(l[axis]) - s.size[axis]) axis = i;
            n[axis] = l[axis] > 0 ? 1.0f : -1.0f;
            break;
        }
        case Kind::Capsule:
            n = (l - btVector3(0, std::clamp(l.y(), -s.size.y(), s.size.y()), 0)).normalized();
            break;
        case Kind::Ball:
            n = l.normalized();
            break;
    }
    return s.pose.getBasis() * n;
}
// The fraction of the first step inside the solid from outside; none when the ray starts inside or never
// enters.
bool March(const Solid& s, const Ray& r, float& fraction) {
    if (Inside(s, r.from)) return false;
    for (int i = 1; i < kMarchSteps; ++i) {
        float t = float(i) / kMarchSteps;
        if (Inside(s, r.from.lerp(r.to, t))) {
            fraction = t;
            return true;
        }
    }
    return false;
}

btTransform RandomPose(std::mt19937& rng, bool turned) {
    std::uniform_real_distribution<float> u(-1, 1);
    btQuaternion q = btQuaternion::getIdentity();
    if (turned) {
        q = btQuaternion(u(rng), u(rng), u(rng), u(rng) + 1.5f);
        q.normalize();
    }
    return btTransform(q, btVector3(u(rng) * 3, u(rng) * 2, 500 + u(rng) * 3));
}

std::vector<std::unique_ptr<Solid>> Solids() {
    std::mt19937 rng(5);
    std::vector<std::unique_ptr<Solid>> out;
    auto add = [&](Kind k, const btVector3& size, const btTransform& pose) {
        out.push_back(std::make_unique<Solid>(k, size, pose));
    };
    // The track's own: a ground tile, an obstacle, a mover's capsule, a rider's body capsule. (Bullet's ray
    // cast is far off on a rail hundreds of units long: see RaysAgainstARailHitWhereTheGeometrySays.)
    add(Kind::Box, {12, 0.25f, 10}, btTransform(btQuaternion::getIdentity(), {0, -0.25f, 500}));
    add(Kind::Box, {1, 0.75f, 0.5f}, btTransform(btQuaternion::getIdentity(), {2, 0.75f, 503}));
    add(Kind::Capsule, {0.4f, 0.35f, 0}, btTransform(btQuaternion::getIdentity(), {-1, 0.8f, 499}));
    add(Kind::Capsule, {0.55f, 0.05f, 0},
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), {1, 1.5f, 501}));
    for (int i = 0; i < 4; ++i) {
        add(Kind::Box, {0.3f + i * 0.5f, 0.6f, 1.2f - i * 0.2f}, RandomPose(rng, true));
        add(Kind::Capsule, {0.3f + i * 0.1f, 0.2f + i * 0.4f, 0}, RandomPose(rng, true));
    }
    add(Kind::Ball, {0.7f, 0, 0}, RandomPose(rng, false));
    add(Kind::Box, {0.005f, 2, 2}, RandomPose(rng, true));  // thinner than the margin BoxCollider keeps
    return out;
}

// Rays at a solid: aimed at points on and around it from every side, some from inside it or its surface,
// some parallel to its faces, short ones that stop before it.
std::vector<Ray> RaysAt(const Solid& s, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1, 1);
    const btVector3 c = s.pose.getOrigin();
    // Rays as long as the game's probes and leaps: tens of units, not the rail's whole length.
    const float reach = std::min(s.size.length(), 15.0f) + 1.0f;
    std::vector<Ray> rays;
    for (int i = 0; i < 400; ++i) {
        btVector3 dir(u(rng), u(rng), u(rng));
        if (dir.length2() < 1e-4f) continue;
        dir.normalize();
        btVector3 target =
            c + s.pose.getBasis() * btVector3(u(rng) * s.size.x() * 1.3f,
                                              u(rng) * (s.size.y() + s.size.x()) * 1.3f,
                                              u(rng) * std::max(s.size.z(), s.size.x()) * 1.3f);
        float back = reach * (0.5f + std::abs(u(rng)) * 3.0f);
        float length = i % 7 == 0 ? back * 0.5f : back * 2.0f;  // some stop short
        if (i % 11 == 0) back = 0;                              // from inside or near the middle
        rays.push_back({target - dir * back, target - dir * back + dir * length});
    }
    // Along a box's faces and from its surface.
    if (s.kind == Kind::Box) {
        const btMatrix3x3& b = s.pose.getBasis();
        for (int axis = 0; axis < 3; ++axis) {
            btVector3 n = b.getColumn(axis), t = b.getColumn((axis + 1) % 3);
            btVector3 on = c + n * s.size[axis];
            rays.push_back({on - t * reach, on + t * reach});                        // along the face
            rays.push_back({on, on + n * reach});                                    // leaving from it
            rays.push_back({on + n * reach, on});                                    // stopping on it
            rays.push_back({on + n * (reach + 0.5f), on - n * 0.1f});                // head-on
            rays.push_back({on + n * 0.1f - t * reach, on + n * 0.1f + t * reach});  // skimming past
        }
    }
    return rays;
}

std::string Describe(const Solid& s, const Ray& r) {
    return "shape " + std::to_string(int(s.kind)) + " ray (" + std::to_string(r.from.x()) + ", " +
           std::to_string(r.from.y()) + ", " + std::to_string(r.from.z()) + ") -> (" +
           std::to_string(r.to.x()) + ", " + std::to_string(r.to.y()) + ", " + std::to_string(r.to.z()) + ")";
}

// The closed form gives the geometry's own answer: the ray's first point on the surface from outside (a
// march along the ray finds it within a step) and the outward normal there.
TEST(ExactQueries, RaysHitTheSurfaceWhereTheGeometrySays) {
    std::mt19937 rng(17);
    int hits = 0, misses = 0, grazes = 0;
    for (const auto& solid : Solids()) {
        for (const Ray& r : RaysAt(*solid, rng)) {
            const float length = (r.to - r.from).length();
            if (Grazes(*solid, r, 2.0f * length / kMarchSteps + 1e-4f)) {
                ++grazes;
                continue;
            }
            exact::RayHit mine;
            bool ours = ExactRay(*solid->shape, solid->pose, r, &mine);
            float first = 0;
            bool truth = March(*solid, r, first);
            ASSERT_EQ(ours, truth) << Describe(*solid, r);
            if (!ours) {
                ++misses;
                continue;
            }
            ++hits;
            EXPECT_LE(mine.fraction, first + 1e-4f) << Describe(*solid, r);
            EXPECT_GE(mine.fraction, first - 1.0f / kMarchSteps - 1e-5f) << Describe(*solid, r);
            const btVector3 at = r.from.lerp(r.to, mine.fraction);
            EXPECT_GT(mine.normal.dot(SurfaceNormal(*solid, at)), 0.9999f) << Describe(*solid, r);
            EXPECT_NEAR(mine.normal.length(), 1.0f, 1e-5f) << Describe(*solid, r);
        }
    }
    // The spread holds plenty of each kind of case.
    EXPECT_GT(hits, 1500);
    EXPECT_GT(misses, 1500);
    EXPECT_LT(grazes, (hits + misses) / 20);
}

// Bullet's own ray test agrees wherever a ray is clear of its tolerance: the same hits, its point short of
// ours by no more than that tolerance (never beyond), much the same normal.
TEST(ExactQueries, RaysHitWhereBulletHitsWithItsPointAndNormal) {
    constexpr int kMostBulletMisses = 10;
    std::mt19937 rng(17);
    int hits = 0, misses = 0, wrong = 0;
    for (const auto& solid : Solids()) {
        for (const Ray& r : RaysAt(*solid, rng)) {
            if (Grazes(*solid, r, kBulletRayFuzz)) continue;
            float fraction;
            btVector3 normal;
            bool bullet = BulletRay(solid->object, r, fraction, normal);
            exact::RayHit mine;
            bool ours = ExactRay(*solid->shape, solid->pose, r, &mine);
            if (ours != bullet) {
                // Now and then Bullet's cast gives up on a ray that plainly strikes a turned box.
                EXPECT_LE(++wrong, kMostBulletMisses) << Describe(*solid, r) << (ours ? " hits" : " misses");
                continue;
            }
            if (!ours) {
                ++misses;
                continue;
            }
            ++hits;
            const btVector3 dir = (r.to - r.from).normalized();
            const float length = (r.to - r.from).length();
            const float shortOf = (mine.fraction - fraction) * length * std::abs(mine.normal.dot(dir));
            EXPECT_GT(shortOf, -1e-4f) << Describe(*solid, r);
            EXPECT_LT(shortOf, kBulletRayFuzz) << Describe(*solid, r);
            // Past an edge Bullet's normal leans towards the other face.
            EXPECT_GT(mine.normal.dot(normal), 0.7f) << Describe(*solid, r);
        }
    }
    EXPECT_GT(hits, 800);
    EXPECT_GT(misses, 1000);
    EXPECT_LE(wrong, kMostBulletMisses);
}

TEST(ExactQueries, RaysFromInsideOrAlongTheSurfaceHitNothing) {
    Solid tile(Kind::Box, {12, 0.25f, 10}, btTransform(btQuaternion::getIdentity(), {0, -0.25f, 500}));
    Solid body(Kind::Capsule, {0.4f, 0.35f, 0}, btTransform(btQuaternion::getIdentity(), {5, 1, 500}));
    const Ray cases[] = {
        {{0, -0.25f, 500}, {0, 5, 500}},     // from the middle of the tile
        {{0, 0, 500}, {0, 5, 500}},          // from its top
        {{-5, 0, 500}, {20, 0, 500}},        // along its top
        {{5, 1, 500}, {5, 1, 505}},          // from the capsule's middle
        {{5, 1.75f, 500}, {5, 1.75f, 505}},  // from its very top, sideways
    };
    for (const Ray& r : cases)
        for (const Solid* solid : {&tile, &body}) {
            float fraction;
            btVector3 normal;
            EXPECT_FALSE(BulletRay(solid->object, r, fraction, normal))
                << r.from.y() << " " << int(solid->kind);
            EXPECT_FALSE(ExactRay(*solid->shape, solid->pose, r)) << r.from.y() << " " << int(solid->kind);
        }
    // The same rays from outside hit.
    EXPECT_TRUE(ExactRay(*tile.shape, tile.pose, {{0, 5, 500}, {0, -0.1f, 500}}));
    EXPECT_TRUE(ExactRay(*body.shape, body.pose, {{5, 1, 495}, {5, 1, 500}}));
}

// A rail the length of the track, by hand: Bullet's own cast reports rays passing a fifth of a unit below it
// as hits and puts its points that far short, so the answers here are the geometry's.
TEST(ExactQueries, RaysAgainstARailHitWhereTheGeometrySays) {
    Solid rail(Kind::Box, {0.5f, 1, 500}, btTransform(btQuaternion::getIdentity(), {13, 1, 500}));
    struct Case {
        Ray ray;
        bool hit;
        float fraction;
        btVector3 normal;
    };
    const Case cases[] = {
        {{{6.16f, -1.86f, 509.84f}, {19.03f, 3.67f, 501.07f}}, true, (12.5f - 6.16f) / 12.87f, {-1, 0, 0}},
        {{{-0.36f, 1.03f, 518.72f}, {25.34f, -1.5f, 522.0f}}, false, 0, {}},  // a fifth below it
        {{{13, 5, 700}, {13, -1, 700}}, true, 3.0f / 6.0f, {0, 1, 0}},        // down onto its top
        {{{13, 1, 1010}, {13, 1, 990}}, true, 0.5f, {0, 0, 1}},               // in at its far end
        {{{20, 2.1f, 300}, {0, 2.1f, 300}}, false, 0, {}},                    // just over it
        {{{13, 1, 300}, {13, 1, 310}}, false, 0, {}},                         // inside, along it
    };
    for (const Case& c : cases) {
        exact::RayHit hit;
        ASSERT_EQ(ExactRay(*rail.shape, rail.pose, c.ray, &hit), c.hit) << c.ray.from.z();
        if (!c.hit) continue;
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-5f) << c.ray.from.z();
        EXPECT_GT(hit.normal.dot(c.normal), 0.99999f) << c.ray.from.z();
    }
}

// A mover's capsule swept against every solid: whenever Bullet's sweep reports a hit the closed-form test
// says it may touch, and sweeps that pass well clear are told apart without Bullet.
TEST(ExactQueries, SweepsThatBulletHitsAreNeverSkipped) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(-1, 1);
    btCapsuleShape mover(0.4f, 0.7f);
    btSphereShape ball(0.3f);
    int touched = 0, skipped = 0, clear = 0;
    for (const auto& solid : Solids()) {
        const btVector3 c = solid->object.getWorldTransform().getOrigin();
        for (int i = 0; i < 300; ++i) {
            const btConvexShape& shape = i % 3 == 0 ? static_cast<const btConvexShape&>(ball) : mover;
            btVector3 from = c + btVector3(u(rng), u(rng), u(rng)) * (solid->size.length() + 2.5f);
            btVector3 motion = btVector3(u(rng), u(rng), u(rng)) * (i % 2 ? 0.3f : 4.0f);
            btVector3 to = from + motion;
            btCollisionWorld::ClosestConvexResultCallback cb(from, to);
            btCollisionWorld::objectQuerySingle(&shape, btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to), &solid->object,
                                                solid->shape.get(), solid->object.getWorldTransform(), cb, 0);
            bool may = exact::SweepMayTouch(shape, from, to, solid->object);
            if (cb.hasHit()) {
                ++touched;
                ASSERT_TRUE(may) << "kind " << int(solid->kind) << " sweep " << i;
            } else {
                ++clear;
                skipped += may ? 0 : 1;
            }
        }
    }
    EXPECT_GT(touched, 100);
    EXPECT_GT(skipped, clear / 2) << "most sweeps that miss are told apart without Bullet";

    // A capsule sliding level a skin above the ground, or passing half a unit beside an obstacle, is clear.
    Solid tile(Kind::Box, {12, 0.25f, 10}, btTransform(btQuaternion::getIdentity(), {0, -0.25f, 500}));
    Solid block(Kind::Box, {1, 0.75f, 0.5f}, btTransform(btQuaternion::getIdentity(), {0, 0.75f, 503}));
    const btVector3 standing(0, 0.02f + 0.75f, 498);
    EXPECT_FALSE(exact::SweepMayTouch(mover, standing, standing + btVector3(0.1f, 0, 0.3f), tile.object));
    EXPECT_TRUE(exact::SweepMayTouch(mover, standing, standing + btVector3(0.1f, -0.05f, 0.3f), tile.object));
    const btVector3 beside(1.9f, 0.8f, 501);
    EXPECT_FALSE(exact::SweepMayTouch(mover, beside, beside + btVector3(0, 0, 4), block.object));
    EXPECT_TRUE(exact::SweepMayTouch(mover, beside, beside + btVector3(-1.2f, 0, 4), block.object));
}

// Whether Bullet's broadphase pass (the one that finds a trigger's pairs) leaves the pair a contact point of
// negative distance.
bool Touching(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    world.addCollisionObject(&a);
    world.addCollisionObject(&b);
    world.performDiscreteCollisionDetection();
    bool inside = false;
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j)
            inside |= m->getContactPoint(j).getDistance() < 0;
    }
    world.removeCollisionObject(&a);
    world.removeCollisionObject(&b);
    return inside;
}

// Two shapes sink into each other exactly when Bullet's contact algorithm finds a point of negative distance.
TEST(ExactQueries, OverlapsAgreeWithBulletsContactTest) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> u(-1, 1);
    auto solids = Solids();
    int overlaps = 0, apart = 0, unknown = 0;
    for (const auto& fixed : solids) {
        for (int i = 0; i < 120; ++i) {
            Kind kind = i % 3 == 0 ? Kind::Box : i % 3 == 1 ? Kind::Capsule : Kind::Ball;
            btVector3 size = kind == Kind::Box       ? btVector3(0.3f + std::abs(u(rng)), 0.5f, 0.4f)
                             : kind == Kind::Capsule ? btVector3(0.3f + 0.3f * std::abs(u(rng)), 0.4f, 0)
                                                     : btVector3(0.5f, 0, 0);
            btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
            q.normalize();
            btVector3 at = fixed->pose.getOrigin() +
                           btVector3(u(rng), u(rng), u(rng)) * (fixed->size.length() * 0.8f + 0.6f);
            Solid moving(kind, size, btTransform(i % 2 ? q : btQuaternion::getIdentity(), at));
            exact::Answer ours = exact::Overlap(moving.object, fixed->object);
            if (ours == exact::Answer::Unknown) {
                ++unknown;
                continue;
            }
            // Near the surface either answer is right.
            Solid grown(kind, size + btVector3(kHair, kHair, kHair), moving.pose);
            Solid shrunk(kind, size - btVector3(kHair, kHair, kHair), moving.pose);
            if (exact::Overlap(grown.object, fixed->object) != exact::Overlap(shrunk.object, fixed->object))
                continue;
            bool inside = Touching(world, moving.object, fixed->object);
            ASSERT_EQ(ours == exact::Answer::Hit, inside)
                << "kinds " << int(kind) << " / " << int(fixed->kind) << " case " << i;
            ++(inside ? overlaps : apart);
        }
    }
    EXPECT_GT(overlaps, 200);
    EXPECT_GT(apart, 200);
    EXPECT_LT(unknown, (overlaps + apart) / 2);
}

}  // namespace

#include "engine/physics/ExactQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>

namespace engine::exact {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Bullet's sweep reports a hit once the shapes come within a thousandth of a unit; a shape that never comes
// within five thousandths (plus the rounding of coordinates far from the origin) cannot be hit.
constexpr float kSweepReach = 0.005f;
constexpr float kCoordinateRounding = 2e-6f;

float LargestCoordinate(const btVector3& v) {
    return std::max({std::abs(v.x()), std::abs(v.y()), std::abs(v.z())});
}

// `v` in the frame of `pose` (a direction when `point` is false).
btVector3 ToLocal(const btTransform& pose, const btVector3& v, bool point) {
    return (point ? v - pose.getOrigin() : v) * pose.getBasis();
}

// The squared distance from the point p + t d to the box [-half, half].
float BoxDistance2(const btVector3& p, const btVector3& d, float t, const btVector3& half) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        float out = std::abs(p[i] + t * d[i]) - half[i];
        if (out > 0) sum += out * out;
    }
    return sum;
}

// The smallest squared distance from the segment p + t d, t in [0, 1], to the box [-half, half]. Between the
// values of t where the segment crosses a face's plane the squared distance is one quadratic in t, so its
// least value on each such piece is found in closed form.
float SegmentBoxDistance2(const btVector3& p, const btVector3& d, const btVector3& half) {
    float cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (float side : {-half[i], half[i]}) {
            float t = (side - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i)  // a handful: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
            std::swap(cuts[j - 1], cuts[j]);
    float best = kInfinity;
    for (int k = 0; k + 1 < count; ++k) {
        float ta = cuts[k], tb = cuts[k + 1];
        float mid = 0.5f * (ta + tb);
        float a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            float x = p[i] + mid * d[i];
            float face;
            if (x > half[i])
                face = half[i];
            else if (x < -half[i])
                face = -half[i];
            else
                continue;
            a += d[i] * d[i];
            b += (p[i] - face) * d[i];
        }
        float t = a > 0 ? std::clamp(-b / a, ta, tb) : ta;
        best = std::min({best, BoxDistance2(p, d, t, half), BoxDistance2(p, d, ta, half)});
    }
    return std::min(best, BoxDistance2(p, d, 1, half));
}

// The closest points of the segments p0 + s d0 and p1 + t d1 (s, t in [0, 1]): their squared distance.
float SegmentSegmentDistance2(const btVector3& p0, const btVector3& d0, const btVector3& p1,
                              const btVector3& d1) {
    const btVector3 r = p0 - p1;
    const float a = d0.dot(d0), e = d1.dot(d1), f = d1.dot(r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) return r.length2();
    if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = d0.dot(r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = d0.dot(d1);
            const float denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return (p0 + d0 * s - (p1 + d1 * t)).length2();
}

// The first t in (0, 1) where p + t d enters the ball of `radius` about `centre`; false when it starts
// inside or never enters.
bool EnterBall(const btVector3& p, const btVector3& d, const btVector3& centre, float radius, float& t) {
    const btVector3 m = p - centre;
    const float a = d.dot(d), b = m.dot(d), c = m.dot(m) - radius * radius;
    if (c <= 0 || b >= 0 || a <= 0) return false;
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    return t > 0 && t < 1;
}

// A shape's core (a segment from centre - axis to centre + axis, or a point) and the radius around it.
struct Rounded {
    btVector3 centre, axis;
    float radius;
};

bool AsRounded(const btCollisionShape& shape, const btTransform& pose, Rounded& out) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {pose.getOrigin(), btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius()};
        return true;
    }
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        out = {pose.getOrigin(), pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight(),
               capsule.getRadius()};
        return true;
    }
    return false;
}

Answer RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
              RayHit& hit) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 p = ToLocal(pose, from, true);
    const btVector3 d = ToLocal(pose, to - from, false);
    float enter = -kInfinity, exit = kInfinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (std::abs(p[i]) > half[i]) return Answer::Miss;
            continue;
        }
        float t0 = (-half[i] - p[i]) / d[i];
        float t1 = (half[i] - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
    }
    // Starting inside or on the surface, or running along it: no hit, as with Bullet.
    if (axis < 0 || !(enter > 0) || enter > exit || !(enter < 1)) return Answer::Miss;
    btVector3 normal(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    hit.fraction = enter;
    hit.normal = pose.getBasis() * normal;
    return Answer::Hit;
}

Answer RayRounded(const Rounded& shape, const btVector3& from, const btVector3& to, RayHit& hit) {
    const btVector3 d = to - from;
    const btVector3 bottom = shape.centre - shape.axis;
    const btVector3 axis = shape.axis * 2.0f;
    const float r = shape.radius;
    // Inside (or on) the shape at the start: no hit.
    if (SegmentSegmentDistance2(from, btVector3(0, 0, 0), bottom, axis) <= r * r) return Answer::Miss;
    float best = kInfinity;
    btVector3 normal(0, 0, 0);
    // The side: the ray's distance from the axis line, between the caps.
    const float axis2 = axis.length2();
    if (axis2 > 0) {
        const btVector3 m = from - bottom;
        const btVector3 mPerp = m - axis * (m.dot(axis) / axis2);
        const btVector3 dPerp = d - axis * (d.dot(axis) / axis2);
        const float a = dPerp.dot(dPerp), b = mPerp.dot(dPerp), c = mPerp.dot(mPerp) - r * r;
        if (a > 0 && c > 0 && b < 0) {
            const float disc = b * b - a * c;
            if (disc >= 0) {
                const float t = (-b - std::sqrt(disc)) / a;
                const btVector3 at = from + d * t;
                const float along = (at - bottom).dot(axis) / axis2;
                if (t > 0 && t < 1 && along >= 0 && along <= 1) {
                    best = t;
                    normal = at - (bottom + axis * along);
                }
            }
        }
    }
    // The caps: balls at both ends (one ball for a ball).
    for (const btVector3& end : {bottom, bottom + axis}) {
        float t;
        if (!EnterBall(from, d, end, r, t) || !(t < best)) continue;
        const btVector3 at = from + d * t;
        // Only the half of the ball beyond the segment's end is the shape's surface.
        if (axis2 > 0) {
            const float along = (at - bottom).dot(axis) / axis2;
            if (along > 0 && along < 1) continue;
        }
        best = t;
        normal = at - end;
    }
    if (!(best < 1) || normal.length2() <= 0) return Answer::Miss;
    hit.fraction = best;
    hit.normal = normal.normalized();
    return Answer::Hit;
}

// Whether a rounded shape (core segment + radius) moved by `motion` comes within `reach` of the box.
bool SweepNearBox(const Rounded& moving, const btVector3& motion, const btTransform& pose,
                  const btVector3& half, float reach) {
    const btVector3 p = ToLocal(pose, moving.centre, true);
    const btVector3 d = ToLocal(pose, motion, false);
    const btVector3 core = ToLocal(pose, moving.axis, false).absolute();
    // The box grown by the core's own box holds every point of box plus core: a conservative distance.
    const float near = moving.radius + reach;
    return SegmentBoxDistance2(p, d, half + core) <= near * near;
}

Answer BoxesOverlap(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b,
                    const btTransform& poseB) {
    // Separating axes of two boxes (sharp, as Bullet's box-box test takes them): each box's three face
    // normals and the nine products of their edges. They overlap when no axis parts them.
    const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = poseA.getBasis();
    const btMatrix3x3& rb = poseB.getBasis();
    const btVector3 between = poseB.getOrigin() - poseA.getOrigin();
    btVector3 axesA[3], axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = ra.getColumn(i);
        axesB[i] = rb.getColumn(i);
    }
    auto parts = [&](const btVector3& axis) {
        float len2 = axis.length2();
        if (len2 < 1e-10f) return false;  // parallel edges: the face axes decide
        float ra2 = 0, rb2 = 0;
        for (int i = 0; i < 3; ++i) {
            ra2 += ha[i] * std::abs(axesA[i].dot(axis));
            rb2 += hb[i] * std::abs(axesB[i].dot(axis));
        }
        return std::abs(between.dot(axis)) >= ra2 + rb2;
    };
    for (int i = 0; i < 3; ++i)
        if (parts(axesA[i]) || parts(axesB[i])) return Answer::Miss;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (parts(axesA[i].cross(axesB[j]))) return Answer::Miss;
    return Answer::Hit;
}

}  // namespace

Answer Ray(const btCollisionObject& object, const btVector3& from, const btVector3& to, RayHit& hit) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
        return RayBox(static_cast<const btBoxShape&>(shape), pose, from, to, hit);
    Rounded rounded;
    if (AsRounded(shape, pose, rounded)) return RayRounded(rounded, from, to, hit);
    return Answer::Unknown;
}

bool SweepMayTouch(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                   const btCollisionObject& object) {
    Rounded moving;
    if (!AsRounded(shape, btTransform(btQuaternion::getIdentity(), from), moving)) return true;
    const btCollisionShape& other = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const float reach =
        kSweepReach + kCoordinateRounding * std::max({LargestCoordinate(from), LargestCoordinate(to),
                                                      LargestCoordinate(pose.getOrigin())});
    if (other.getShapeType() == BOX_SHAPE_PROXYTYPE)
        return SweepNearBox(moving, to - from, pose,
                            static_cast<const btBoxShape&>(other).getHalfExtentsWithMargin(), reach);
    Rounded still;
    if (!AsRounded(other, pose, still)) return true;
    // The still shape's own box in its frame holds it whole.
    btVector3 half =
        ToLocal(pose, still.axis, false).absolute() + btVector3(still.radius, still.radius, still.radius);
    return SweepNearBox(moving, to - from, pose, half, reach);
}

Answer Overlap(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape& sa = *a.getCollisionShape();
    const btCollisionShape& sb = *b.getCollisionShape();
    const bool boxA = sa.getShapeType() == BOX_SHAPE_PROXYTYPE;
    const bool boxB = sb.getShapeType() == BOX_SHAPE_PROXYTYPE;
    if (boxA && boxB)
        return BoxesOverlap(static_cast<const btBoxShape&>(sa), a.getWorldTransform(),
                            static_cast<const btBoxShape&>(sb), b.getWorldTransform());
    Rounded ra, rb;
    if (boxA || boxB) {
        const btCollisionObject& boxObject = boxA ? a : b;
        const btCollisionObject& roundObject = boxA ? b : a;
        // A ball against a box takes another path in Bullet; only capsules are answered here.
        if (roundObject.getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
            !AsRounded(*roundObject.getCollisionShape(), roundObject.getWorldTransform(), ra))
            return Answer::Unknown;
        // Bullet's contact test rounds the box by its margin: the core box, and the margin added to the
        // radius.
        const auto& box = static_cast<const btBoxShape&>(*boxObject.getCollisionShape());
        const btTransform& pose = boxObject.getWorldTransform();
        const btVector3 p = ToLocal(pose, ra.centre - ra.axis, true);
        const btVector3 d = ToLocal(pose, ra.axis * 2.0f, false);
        const float r = ra.radius + box.getMargin();
        return SegmentBoxDistance2(p, d, box.getHalfExtentsWithoutMargin()) < r * r ? Answer::Hit
                                                                                    : Answer::Miss;
    }
    if (!AsRounded(sa, a.getWorldTransform(), ra) || !AsRounded(sb, b.getWorldTransform(), rb))
        return Answer::Unknown;
    const float r = ra.radius + rb.radius;
    return SegmentSegmentDistance2(ra.centre - ra.axis, ra.axis * 2.0f, rb.centre - rb.axis, rb.axis * 2.0f) <
                   r * r
               ? Answer::Hit
               : Answer::Miss;
}

}  // namespace engine::exact

/*
 * Angle, interpolation, rotation and damping helpers for floats, vectors and quaternions. Angles
 * go in and out in degrees and become radians only around the trigonometry. Euler and ToEuler
 * share one axis order, so a change to one needs the same change in the other. Repeat360 wraps
 * angles for DeltaAngle, whose shortest signed turn drives MoveTowardsAngle and LerpAngle. The
 * functions keep no state; SmoothDamp's velocity lives with the caller between steps.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

glm::quat Euler(const glm::vec3& degrees) {
    glm::vec3 r = degrees * kDeg2Rad;
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    // A turn about x alone (a leg's swing): the other two factors are exactly the identity.
    if (r.y == 0.0f && r.z == 0.0f) return glm::quat(qx.w, qx.x, 0.0f, 0.0f);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector, this turns about z first, then x, then y.
    return qy * qx * qz;
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here. A tiny negative such
    // as -1e-6 rounds to exactly 360 in this sum, which the next line brings back to 0.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

glm::vec3 ToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; in row-major terms R12 = -sin x, R02 / R22 give y, R10 / R11 give z.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes matrices by column first.
    auto R = [&m](int row, int col) { return m[col][row]; };
    // Rounding can push the entry just past 1, where asin gives NaN.
    float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Past about 89.7 degrees of pitch, cos x nears zero and so do all four entries read below,
    // leaving atan2 little but rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: z and y turn about the same axis; put it all in y.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0;
    }
    return {Repeat360(x * kRad2Deg), Repeat360(y * kRad2Deg), Repeat360(z * kRad2Deg)};
}

float DeltaAngle(float current, float target) {
    float delta = Repeat360(target - current);
    // The result lies in (-180, 180]: from 350 to 10 the wrapped -340 is 20, and from 10 to 350 it
    // is 340, hence -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at current + delta to go the short way, so the result is not wrapped: 350 towards 10 by
    // 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float Clamp(float value, float lo, float hi) {
    return std::min(std::max(value, lo), hi);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistance is negative: it keeps d / len from dividing by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(glm::slerp(a, bb, Clamp01(t)));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    // q and -q are the same rotation; flipping takes the shorter way and keeps the blend below
    // from cancelling to zero halfway between them.
    glm::quat bb = glm::dot(a, b) < 0 ? -b : b;
    t = Clamp01(t);
    return glm::normalize(a * (1 - t) + bb * t);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0;
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float unsignedAngle = Angle(from, to);
    // From x to y is 90 about z and -90 about -z; a cross product at right angles to the axis
    // counts as positive.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so z stands in for up. If that fails
    // too, forward lies along z and the x axis is at right angles to it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Caps the gap, and through it the speed: with maxSpeed 10 and smoothTime 0.5, a gap of 20 is
    // treated as 5. The target is shifted to match, which is why originalTo was kept.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the step reaches or passes the real target from either side; the value then lands
    // on it and the velocity becomes zero.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    constexpr float kNoLimit = 1e30f;
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, kNoLimit, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, kNoLimit, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, kNoLimit, dt)};
}

}  // namespace engine::math

#pragma once
// Angle and interpolation helpers in the engine's conventions: degrees, yaw positive from +z toward +x,
// Euler order z, x, y (see Transform).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Quaternion from Euler degrees: z about Z, then x about X, then y about Y.
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
// Euler degrees of a rotation, each in [0, 360).
glm::vec3 ToEuler(const glm::quat& q);
// An angle wrapped into [0, 360).
float Repeat360(float degrees);

// The shortest signed difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
// Moves `current` toward `target` by at most `maxDelta` degrees the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  // t clamped to [0, 1]
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped, shortest way
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);  // normalised lerp, shortest way
// The unsigned angle in degrees between two directions.
float Angle(const glm::vec3& from, const glm::vec3& to);
// The angle in degrees from `from` to `to`, signed by the turn about `axis` (right-hand rule).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// The rotation whose +z faces `forward` with +y as near to `up` as it can.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt);

}  // namespace engine::math

#include "platform/core/Math.h"

namespace rx {

Vec3 ToEuler(const Quat& qIn) {
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back off its entries.
  Quat q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row]. Element (row r, col c) = m[c][r].
  float r12 = m[2][1];  // row 1, col 2 = -sin(pitch)
  float sinPitch = Mathf::Clamp(-r12, -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw;
  float roll;
  if (std::fabs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);   // r02, r22
    roll = std::atan2(m[0][1], m[1][1]);  // r10, r11
  } else {
    // Gimbal lock: put all the turn into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  auto wrap = [](float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
  };
  return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return QuatIdentity();
  Vec3 z = forward / len;
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // Looking straight along `up`: pick any right vector.
    x = glm::cross(std::fabs(z.y) < 0.9f ? Vectors::up : Vectors::forward, z);
  }
  x = glm::normalize(x);
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = AngleBetween(from, to);
  if (angle <= maxDegrees || angle == 0.0f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace rx

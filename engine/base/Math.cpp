/*
 * Builds, combines and inverts the 4x4 transforms, which act on column vectors. Most builders
 * start from the identity a new Mat4 holds and overwrite only the cells that differ, while
 * perspective and lookAt replace the whole array. In a product the right-hand matrix is applied
 * first, an order that lookAt relies on.
 */
#include "base/Math.h"

namespace reef {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};

Mat4 Mat4::translation(float x, float y, float z) {
  Mat4 r;
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Mat4 Mat4::scale(float x, float y, float z) {
  Mat4 r;
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

Mat4 Mat4::rotationZ(float degrees) {
  // The cells below describe a counter-clockwise turn when y is up, so the angle is negated to
  // turn clockwise. At 90 degrees c is 0 and s is -1, which sends (1, 0) to (0, -1).
  const float radians = -degreesToRadians(degrees);
  const float c = std::cos(radians), s = std::sin(radians);
  Mat4 r;
  r.m[0] = c;
  r.m[1] = s;
  r.m[4] = -s;
  r.m[5] = c;
  return r;
}

// Maps the given box to -1..1 on each axis. With left 0 and right 800, m[0] is 0.0025 and m[12] is
// -1, so x = 0 gives -1 and x = 800 gives 1. Opposite sides must differ, since their distance is a
// divisor.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
  Mat4 r;
  r.m[0] = 2 / (right - left);
  r.m[5] = 2 / (top - bottom);
  r.m[10] = -2 / (farZ - nearZ);
  r.m[12] = -(right + left) / (right - left);
  r.m[13] = -(top + bottom) / (top - bottom);
  r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
  return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // The cotangent of half the view angle. At 90 degrees it is 1, so a point as high above the axis
  // as it is far away lands on the top edge.
  const float f = 1.0f / std::tan(degreesToRadians(fovYDegrees) * 0.5f);
  Mat4 r;
  // Clears the identity's ones; m[15] in particular must be 0 so that w depends on depth alone.
  r.m = {};
  r.m[0] = f / aspect;
  r.m[5] = f;
  r.m[10] = (farZ + nearZ) / (nearZ - farZ);
  // Copies -z into w, so dividing by w shrinks distant points.
  r.m[11] = -1;
  r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
  return r;
}

Mat4 Mat4::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ) {
  // Up is +y; the camera looks from eye to centre.
  float fx = centerX - eyeX, fy = centerY - eyeY, fz = centerZ - eyeZ;
  const float fl = std::sqrt(fx * fx + fy * fy + fz * fz);
  // Eye and centre must be different points, or the length is zero.
  fx /= fl, fy /= fl, fz /= fl;
  // side = forward x up(0,1,0)
  float sx = -fz, sy = 0, sz = fx;
  const float sl = std::sqrt(sx * sx + sz * sz);
  // The view direction must not be straight up or down, because side has no length then.
  sx /= sl, sz /= sl;
  // up' = side x forward
  const float ux = sy * fz - sz * fy, uy = sz * fx - sx * fz, uz = sx * fy - sy * fx;
  Mat4 r;
  // The rows are side, up and the negated forward, so the camera looks along -z.
  r.m = {sx, ux, -fx, 0, sy, uy, -fy, 0, sz, uz, -fz, 0, 0, 0, 0, 1};
  // The translation acts first and moves the eye to the origin, about which the rotation then
  // turns.
  return r * translation(-eyeX, -eyeY, -eyeZ);
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      // Row of this matrix times column of o. So translation(10, 0) * scale(2, 2) doubles first
      // and then shifts: (1, 0) becomes (12, 0).
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

// Takes z as 0 and w as 1 and drops the resulting z and w, which suits flat transforms.
// Perspective needs transformVector and a divide by w.
Vec2 Mat4::transformPoint(Vec2 p) const {
  return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
}

std::array<float, 4> Mat4::transformVector(float x, float y, float z, float w) const {
  return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
          m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w};
}

Mat4 Mat4::inverse() const {
  const auto& a = m;
  // Holds the adjugate: each cell is a signed 3x3 determinant, already stored in transposed
  // position, so only the division by the determinant remains.
  std::array<float, 16> inv{};
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Multiplies the first column of this matrix by the first row of the adjugate, reusing the cells
  // above.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute, so very small scales count as singular too: 0.00001 on all three axes
  // gives a determinant of about 1e-15 and returns identity.
  if (std::fabs(det) < 1e-12f) return identity();
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace reef

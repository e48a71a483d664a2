/*
 * Builds rotations as quaternions, blends and measures them, and builds, multiplies and inverts
 * 4x4 matrices. AngleAxis is the base that Euler composes from, and eulerAngles undoes Euler only
 * while both keep the same y, x, z order. RotateTowards measures with Angle and moves with Slerp,
 * which hands nearly equal rotations to Lerp. TRS rotates scaled axes into matrix columns, while
 * Perspective and Ortho fill in projections. Degenerate input, such as a zero axis or a zero
 * determinant, mostly gives the identity rather than a division by zero. Nothing here keeps state
 * between calls.
 */
#include "engine/core/Math.h"

namespace engine {

// A quaternion stores the sine and cosine of half the angle, so 90 degrees about y gives (0,
// 0.7071, 0, 0.7071), which turns +z to +x. The axis may have any length; one too short to
// normalise gives the identity.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero()) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Rotation about z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

// Brings an angle into 0 up to but not including 360. fmod keeps the sign, so -90 stays -90 and
// then becomes 270.
static float NormalizeAngle(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    // A tiny negative angle plus 360 can round to 360 itself, or land just below it; both become
    // 0, so that an unrotated axis does not read as 359.9999.
    if (a >= 360.f - 1e-4f && a <= 360.f) a = 0.f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): decompose R = Ry * Rx * Rz.
    Quaternion q = normalized();
    // This is the sine of the x turn. Rounding can push it slightly past 1, where asin would give
    // NaN, hence the clamp.
    float sinx = 2.f * (q.w * q.x - q.y * q.z);
    sinx = Mathf::Clamp(sinx, -1.f, 1.f);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, the y and z turns act about nearly the same
    // line and can't be told apart, so x snaps to 90 or -90.
    if (std::fabs(sinx) > 0.9999f) {
        ex = std::copysign(90.f, sinx);
        // Gimbal lock: fold the z turn into y.
        ez = 0.f;
        // At x = 90 this yields y - z, and at x = -90 it yields y + z. Euler(90, 50, 20) therefore
        // reads back as (90, 30, 0), the same rotation in other numbers.
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    } else {
        ex = std::asin(sinx) * Mathf::Rad2Deg;
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
    }
    return {NormalizeAngle(ex), NormalizeAngle(ey), NormalizeAngle(ez)};
}

// Builds three perpendicular axes with forward exactly kept and up only approximated, then turns
// that rotation matrix into a quaternion. A zero forward gives the identity.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    // The operand order matters: up x forward is right in these axes, and swapping them would
    // mirror the basis, which no quaternion can express.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward parallel to up: pick any perpendicular right vector.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputed from the other two axes, so the given up need not be perpendicular to forward.
    Vector3 u = Vector3::Cross(f, r);
    // Columns are right, up, forward.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root of the largest quaternion component, so that s, four times that
    // component, is never near zero as a divisor. Looking along -z gives a diagonal of -1, 1, -1
    // and a trace of -1, so the y branch runs with s = 4 and yields (0, 1, 0, 0), a half turn
    // about y.
    if (trace > 0.f) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Gives the shortest turn that takes one direction to the other. Lengths don't matter, and a zero
// vector on either side ends in the identity, as both the dot and cross products are zero.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions have a cross product near zero and leave the axis open, so any
    // perpendicular one serves for the half turn. The second try covers a direction along x, where
    // the first cross product vanishes.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the cosine and normalising halves the angle without trigonometry. From +x to +y
    // the raw value is (0, 0, 1, 1), which normalises to 90 degrees about z.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the result
    // lies within 0 to 180.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    // Differences below roughly 0.16 degrees count as 0, which makes RotateTowards finish on its
    // target.
    return d > 0.999999f ? 0.f : std::acos(std::min(d, 1.f)) * 2.f * Mathf::Rad2Deg;
}

// Expects unit quaternions, since the dot product is used directly as a cosine. t is held to 0..1.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but picks the shorter way round.
    if (d < 0.f) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Close together, the sine below nears zero and would spoil the division; a straight blend is
    // practically the same there. It also keeps a dot product rounded above 1 away from acos.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1.f - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

// Turns by at most maxDegrees without overshooting: 90 degrees apart with a limit of 30 gives t =
// 1/3. A negative limit is clamped by Slerp to no movement.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

// Applied to a point, the right-hand matrix acts first, so a parent's matrix goes on the left of
// its child's.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // A w of 0 has no finite point to divide down to, so the undivided values are returned; a w of
    // 1 needs no division.
    if (w != 0.f && w != 1.f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, so directions turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; matrices here are small and rarely inverted.
    const float* a = m;
    float inv[16];
    // The cofactors are written already transposed, so dividing them by the determinant gives the
    // inverse directly.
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
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A matrix that flattens space has no inverse; the caller gets the identity, with no other
    // sign of failure. Only an exact zero is caught.
    if (det == 0.f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Points are scaled first, then rotated, then moved. The bottom row stays 0, 0, 0, 1 from the
// default matrix.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
    r.at(0, 0) = cx.x; r.at(1, 0) = cx.y; r.at(2, 0) = cx.z;
    r.at(0, 1) = cy.x; r.at(1, 1) = cy.y; r.at(2, 1) = cy.z;
    r.at(0, 2) = cz.x; r.at(1, 2) = cz.y; r.at(2, 2) = cz.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Clip space with z in -1..1, looking down -z in view space (view = camera space with z flipped).
    Matrix4x4 r;
    float f = 1.f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // The default matrix is the identity, and its last 1 must go so that w becomes -z alone.
    for (float& v : r.m) v = 0.f;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Maps z = -zNear to -1 and z = -zFar to 1 after the divide. With planes at 1 and 3 the
    // entries are -2 and -3: z = -3 gives 3 over a w of 3, hence 1.
    r.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    r.at(2, 3) = 2.f * zFar * zNear / (zNear - zFar);
    r.at(3, 2) = -1.f;
    return r;
}

// Maps the box linearly to -1..1 on each axis, so x from 0 to 800 puts 0 at -1 and 800 at 1. The
// last row stays that of the identity, so w remains 1. Opposite edges must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.at(0, 0) = 2.f / (rt - l);
    r.at(1, 1) = 2.f / (t - b);
    r.at(2, 2) = -2.f / (f - n);
    r.at(0, 3) = -(rt + l) / (rt - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

}  // namespace engine

/*
 * Supplies scalar helpers and small value types for vectors, colours, rotations and matrices,
 * passed and returned by copy almost throughout. The types build on the Mathf helpers for clamping
 * and degree conversion, and short operations are inline while the longer quaternion and matrix
 * ones are only declared. Interpolation clamps its factor to 0..1 unless the name says otherwise.
 * Normalising something too short to have a direction gives a fixed value instead of NaN: zero for
 * vectors, the identity for quaternions. Equality compares components exactly, with no tolerance.
 */
#pragma once
// Vector, colour and rotation types with the conventions the game's numbers assume:
// y up, +z forward, left-handed, angles in degrees, single precision.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// The smallest normal float, not the rounding step near 1; it serves as a guard against zero, and
// is far too small as a general tolerance.
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: from 10 to 0, the value 7.5 gives 0.25. An empty range gives 0
// instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
// Lands exactly on the target once it is within reach, so repeated calls end there without jitter.
// A negative maxDelta moves away from the target.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Uses floor rather than fmod so that negative values wrap upwards: Repeat(-30, 360) is 330. The
// clamp catches rounding at the ends, so the result can equal length. length must be above zero.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference of -340 wraps to 20, while from 10 to 350 it wraps to 340 and
    // then drops to -20. Exactly half a turn stays +180.
    float d = Repeat(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}
// Goes the short way round, and the result is not wrapped: from 358 towards 10 by 5 it returns
// 363. Within reach it returns the target as given, which may differ from cur by whole turns.
inline float MoveTowardsAngle(float cur, float target, float maxDelta) {
    float d = DeltaAngle(cur, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Heads for cur + d, not target, as the plain target could lie the long way round.
    return MoveTowards(cur, cur + d, maxDelta);
}
// The tolerance is a millionth of the larger value, so 1000 and 1000.0005 match. Near zero it
// shrinks to almost nothing, and 0 against 1e-7 does not match.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
// Rounds half to even, like the design's rounding helper.
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // Vectors of length 1e-5 or less come back as zero, so callers must allow for a result that is
    // not of unit length.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Lets x and y be given alone, with z set to 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; any other index reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    // The zero result doubles as a signal: Quaternion::AngleAxis and LookRotation compare against
    // it to detect a missing direction.
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of operands sets the sign. With these axes right x up is forward and up x forward
    // is right; swapped, the result points the other way.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // The zero test matters when maxDelta is negative, as the first test then fails even at
        // the target and the division below would give NaN.
        if (m <= maxDelta || m == 0.f) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        // Shorter vectors pass unchanged; longer ones keep their direction.
        return m > maxLength && m > 0.f ? v / m * maxLength : v;
    }
    // Dividing by the squared length means the normal need not be of unit length: (1, 2, 3)
    // against (0, 2, 0) gives (1, 0, 3). A zero normal describes no plane, so v is returned as it
    // is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal) {
        float n2 = Dot(normal, normal);
        return n2 < Mathf::Epsilon ? v : v - normal * (Dot(v, normal) / n2);
    }
    // Unsigned angle between two vectors in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // With a vector of practically no length there is no angle to measure, and 0 is given
        // instead of a division by zero.
        if (d < 1e-15f) return 0.f;
        // Rounding can carry the cosine of parallel vectors just past 1, where acos returns NaN;
        // the clamp prevents that.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
    // The size is the plain angle between the vectors, and axis only decides the sign. About up,
    // forward to right is +90 and right to forward is -90. Where the cross product has no part
    // along the axis, the result is positive.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// Channels are plain floats that are not clamped, so sums and products may leave 0..1. Alpha
// defaults to opaque.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Alpha is scaled along with the colour: white times 0.5 is a half-transparent grey.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure (1, 1, 0), so comparing with a hand-written pure yellow fails.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// A rotation, by default none. The rotating operators and inverse() expect unit length, which the
// factory functions provide; values filled in by hand should go through normalized() first.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, not rotations: q and -q turn things alike but are unequal here. Angle()
    // treats them as the same.
    bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // In a * b the rotation b is applied first, then a. Swapping the operands generally gives a
    // different rotation.
    Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expands the quaternion into the rows of its rotation matrix and applies them, which costs
    // less than two quaternion products. The doubled terms are right only at unit length.
    Vector3 operator*(Vector3 v) const {
        float x2 = x * 2.f, y2 = y * 2.f, z2 = z * 2.f;
        float xx = x * x2, yy = y * y2, zz = z * z2;
        float xy = x * y2, xz = x * z2, yz = y * z2;
        float wx = w * x2, wy = w * y2, wz = w * z2;
        return {(1.f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1.f - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1.f - (xx + yy)) * v.z};
    }
    Quaternion normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        // Falls back to no rotation, where dividing by a length near zero would give useless
        // values.
        if (m < 1e-6f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    // Flips only the axis, which undoes the rotation for a unit quaternion. At other lengths it
    // would also need dividing by the squared length.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    // Euler angles in degrees, applied z, then x, then y (the left-handed convention).
    Vector3 eulerAngles() const;
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

// Column-major 4x4 matrix, enough for transforms and camera projection.
struct Matrix4x4 {
    // Starts as the identity, and TRS, Ortho and a failed inverse() rely on that for the entries
    // they don't write.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Columns lie one after another, so the translation at(0..2, 3) sits in m[12] to m[14]. Code
    // that indexes m directly depends on this layout.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;        // with perspective divide
    // Skips the bottom row entirely, so it suits matrices such as those from TRS but gives wrong
    // points for a perspective projection.
    Vector3 MultiplyPoint3x4(Vector3 p) const;     // affine
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace engine

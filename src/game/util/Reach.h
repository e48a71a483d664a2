#pragma once
// Whether two points are within a distance, for checks asked every frame (a monster waiting for
// the player to come near). The answer is exactly that of comparing Vector3::Distance with the
// limit, without taking the square root: the rounded root is monotonic, so `sqrt(d2) <= limit`
// holds exactly when d2 is at most the largest float whose rounded root is within the limit.
// That square is worked out once per limit and again whenever the limit asked with changes.
#include <cstring>

#include "engine/core/Math.h"

class Reach {
public:
    // Vector3::Distance(a, b) <= limit, bit for bit.
    bool Within(engine::Vector3 a, engine::Vector3 b, float limit) {
        if (std::memcmp(&limit, &limit_, sizeof limit) != 0) {
            limit_ = limit;
            square_ = LargestSquareWithin(limit);
        }
        return (a - b).sqrMagnitude() <= square_;
    }
    // Vector3::Distance(a, b) > limit, bit for bit (a root that is not a number is neither).
    bool Beyond(engine::Vector3 a, engine::Vector3 b, float limit) {
        if (std::memcmp(&limit, &limit_, sizeof limit) != 0) {
            limit_ = limit;
            square_ = LargestSquareWithin(limit);
        }
        return (a - b).sqrMagnitude() > square_;
    }

    // The largest float whose rounded square root is at most `limit`: -1 when no square root is
    // (a negative limit), not a number when the limit is not one (no comparison holds).
    static float LargestSquareWithin(float limit);

private:
    float limit_ = 0.f;
    float square_ = 0.f;  // the largest square within a limit of 0
};

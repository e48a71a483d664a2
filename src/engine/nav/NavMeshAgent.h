#pragma once
// An agent that walks its object over the navigation mesh. Give it a destination and, in the
// PreUpdate phase of every frame, it accelerates along the path, turns its object towards where it
// is going, brakes to stop stoppingDistance short of the end and keeps the object on the mesh
// surface. Moving the object by code is allowed: the agent continues from the new place.
//
// While the agent is disabled or its object inactive it does not move and has no destination;
// enabling it again puts it on the mesh where its object stands.
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class AgentMotor;
class NavMeshData;
class NavigationWorld;

class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;           // top speed, units per second
    float angularSpeed = 120.f;   // turning, degrees per second
    float acceleration = 8.f;     // units per second squared, speeding up and braking
    float stoppingDistance = 0.f; // stop this far from the end of the path
    float radius = 0.5f;
    float height = 2.f;
    bool autoBraking = true;      // slow down to stop at the end rather than overshoot it
    bool updateRotation = true;   // turn the object to face its motion
    bool isStopped = false;       // the agent brakes and stays; its path is kept for resuming

    // Asks for a path to the mesh point nearest `target` (the reachable point nearest to it when
    // it cannot be reached). False when the agent is not active on the mesh or no mesh point is near.
    bool SetDestination(Vector3 target);
    // The point the current path leads to, or the agent's position when it has none.
    Vector3 destination() const;
    // Computes a path from the agent to `target` without following it.
    bool CalculatePath(Vector3 target, NavMeshPath& path);
    // Puts the agent (and its object) at the mesh point nearest `position`; drops the path.
    bool Warp(Vector3 position);
    void ResetPath();

    bool hasPath() const;
    bool pathPending() const { return false; }  // paths are found in the call that asks
    NavMeshPathStatus pathStatus() const;
    // The end of the path being followed (differs from destination() for a partial path).
    Vector3 pathEndPosition() const;
    // Distance along the path from the agent to its end; 0 without a path.
    float remainingDistance() const;
    NavMeshPath path() const;
    bool isOnNavMesh() const;

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    Vector3 steeringTarget() const { return steeringTarget_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    struct Motion {
        Vector3 desired{};
        float maxStep = 1e30f;  // longest move this frame (braking onto the stopping point)
        bool halt = false;      // stop dead: arrived
    };
    // One frame of motion (called by the world in PreUpdate).
    void Step(float dt);
    // Code moving the object by less than this is not told apart from the agent's own placement.
    static constexpr float kMovedSqr = 1e-6f;
    // The frame of an agent that stands, as Step would do it, without the calls: placed on the
    // mesh of `generation`, its object where the agent put it, and off the mesh or with nothing
    // to follow and no speed across the ground. False when the whole step is due.
    bool StandsStill(uint64_t generation, float dt) {
        if (placedGeneration_ != generation) return false;
        if ((transform()->position() - written_).sqrMagnitude() > kMovedSqr) return false;
        if (motorOnMesh_ && (dt <= 0.f || (motorHasPath_ && !isStopped) || velocity_.x != 0.f || velocity_.z != 0.f))
            return false;
        desiredVelocity_ = {};
        velocity_ = {};
        return true;
    }
    // Where the path wants the agent to go this frame.
    Motion PlanMotion(const NavMeshData& mesh, Vector3 here, float dt);
    // Brings the agent up to date with the mesh and with its object's position: places it after a
    // bake or when code moved the object. Returns whether it is on the mesh.
    bool Sync();
    bool Place(Vector3 p, bool warn);
    void Replan();
    void FinishPath();
    void Write(Vector3 p);
    void Turn(float dt);
    bool ReportInactive(const char* what) const;
    // A mesh point on the surface, remembered for the last point asked: agents that stand, hold a
    // destination or keep their steering corner ask for the same point frame after frame.
    struct SurfaceMemo {
        bool valid = false;
        Vector3 in{}, out{};
        Vector3 Get(const NavMeshData& mesh, Vector3 meshPoint);
    };
    void ForgetSurfaces();

    std::unique_ptr<AgentMotor> motor_;
    // The motor's onMesh() and hasPath(), copied after every call that may change them: every
    // agent is looked at every frame, most of them standing, and these are all a standing agent's
    // frame asks of its motor.
    bool motorOnMesh_ = false, motorHasPath_ = false;
    void MirrorMotor();
    NavigationWorld* world_ = nullptr;
    uint64_t placedGeneration_ = 0;
    Vector3 written_{};
    Vector3 destination_{};
    bool hasDestination_ = false;
    bool arrived_ = false;  // reached the stopping point of the current path
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vector3 velocity_{}, desiredVelocity_{}, steeringTarget_{};
    SurfaceMemo destinationSurface_, steerSurface_, placeSurface_;
    mutable float remaining_ = 0;
    mutable bool remainingValid_ = false;
    // What remaining_ was measured from: the corridor's count and the object's position.
    mutable uint64_t remainingVersion_ = 0;
    mutable Vector3 remainingFrom_{};
    mutable std::vector<Vector3> corners_;
    mutable bool reported_ = false;
    bool warnedOffMesh_ = false;
};

}  // namespace engine

#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "engine/nav/NavigationWorld.h"
#include "engine/nav/detail/AgentMotor.h"
#include "engine/nav/detail/NavMeshData.h"

namespace engine {

namespace {
// Closer than this to the stopping point counts as arrived.
constexpr float kArrive = 1e-3f;
// Detour drops corners closer than this: the end of the path is reached.
constexpr float kAtEnd = 0.01f;
// Slower than this the agent keeps its facing.
constexpr float kTurnSpeed = 0.05f;

Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

// The off-mesh warning comes in play, when an agent is moved away from the mesh: its line is
// composed in room made as the program starts.
std::string MadeWithRoom(size_t room) {
    std::string s;
    s.reserve(room);
    return s;
}
std::string offMeshLine = MadeWithRoom(256);
}  // namespace

NavMeshAgent::NavMeshAgent() : motor_(std::make_unique<AgentMotor>()) {}

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    world_ = &Engine::Current().system<NavigationWorld>();
    world_->Register(this);
    placedGeneration_ = 0;
    warnedOffMesh_ = false;
    // Put on the mesh at once when it is near. Objects of a scene being loaded may meet the mesh
    // of the scenes before it here, so a miss is only reported if the next look fails too (by then
    // the new scene's mesh is baked).
    if (world_->mesh() && Place(transform()->position(), false)) placedGeneration_ = world_->meshGeneration();
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    velocity_ = desiredVelocity_ = {};
    motor_->Detach();
    MirrorMotor();
    if (world_) world_->Unregister(this);
    world_ = nullptr;
    placedGeneration_ = 0;
}

void NavMeshAgent::MirrorMotor() {
    motorOnMesh_ = motor_->onMesh();
    motorHasPath_ = motor_->hasPath();
}

bool NavMeshAgent::Sync() {
    NavMeshData* mesh = world_ ? world_->mesh() : nullptr;
    if (!mesh) {
        if (motorOnMesh_) {
            motor_->Detach();
            MirrorMotor();
        }
        return false;
    }
    const Vector3 p = transform()->position();
    const bool moved = (p - written_).sqrMagnitude() > kMovedSqr;
    if (placedGeneration_ == world_->meshGeneration() && !moved) return motorOnMesh_;
    const bool following = motorHasPath_;
    placedGeneration_ = world_->meshGeneration();
    if (!Place(p, true)) return false;
    if (following && hasDestination_) Replan();
    return true;
}

Vector3 NavMeshAgent::SurfaceMemo::Get(const NavMeshData& mesh, Vector3 meshPoint) {
    if (!valid || !SameBits(in, meshPoint)) {
        in = meshPoint;
        out = mesh.OnSurface(meshPoint);
        valid = true;
    }
    return out;
}

void NavMeshAgent::ForgetSurfaces() {
    destinationSurface_.valid = steerSurface_.valid = placeSurface_.valid = false;
}

bool NavMeshAgent::Place(Vector3 p, bool warn) {
    remainingValid_ = false;
    // Placing is how the agent meets a new mesh, whose surface may differ.
    ForgetSurfaces();
    const bool placed = motor_->Place(*world_->mesh(), p);
    MirrorMotor();
    if (!placed) {
        written_ = p;
        if (!warn) return false;
        if (!warnedOffMesh_) {
            offMeshLine.assign("NavMeshAgent on '")
                .append(name())
                .append("' is not close enough to the navigation mesh to be placed on it");
            Log::Warning(offMeshLine);
        }
        warnedOffMesh_ = true;
        return false;
    }
    warnedOffMesh_ = false;
    reported_ = false;
    Write(placeSurface_.Get(*world_->mesh(), motor_->position()));
    return true;
}

void NavMeshAgent::Replan() {
    Vector3 snapped;
    bool complete = false;
    const bool planned = motor_->Plan(*world_->mesh(), destination_, snapped, complete);
    if (!planned) motor_->ClearPath();
    MirrorMotor();
    if (!planned) {
        status_ = NavMeshPathStatus::PathInvalid;
        return;
    }
    status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    arrived_ = false;
}

bool NavMeshAgent::ReportInactive(const char* what) const {
    if (!reported_)
        Log::Error(std::string("NavMeshAgent.") + what + " on '" + name() +
                   "': the agent is not active or not on the navigation mesh");
    reported_ = true;
    return false;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled() || !Sync()) return ReportInactive("SetDestination");
    Vector3 snapped;
    bool complete = false;
    const uint64_t before = motor_->version();
    const bool planned = motor_->Plan(*world_->mesh(), target, snapped, complete);
    MirrorMotor();
    if (!planned) return false;
    destination_ = destinationSurface_.Get(*world_->mesh(), snapped);
    hasDestination_ = true;
    status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    // The distance left is measured again unless it would be measured over the same corridor from
    // the same place.
    if (motor_->version() != before || motor_->version() != remainingVersion_ ||
        !SameBits(transform()->position(), remainingFrom_))
        remainingValid_ = false;
    arrived_ = false;
    return true;
}

Vector3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : transform()->position();
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    path.ClearCorners();
    if (!isActiveAndEnabled() || !Sync()) return ReportInactive("CalculatePath");
    return world_->mesh()->CalculatePath(transform()->position(), target, path);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled() || !world_ || !world_->mesh()) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!world_->mesh()->PlaceAgent(position, ref, onMesh)) return false;
    ResetPath();
    velocity_ = desiredVelocity_ = {};
    placedGeneration_ = world_->meshGeneration();
    return Place(position, true);
}

void NavMeshAgent::ResetPath() {
    motor_->ClearPath();
    MirrorMotor();
    hasDestination_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    remainingValid_ = false;
    arrived_ = false;
}

void NavMeshAgent::FinishPath() {
    motor_->ClearPath();
    MirrorMotor();
    remainingValid_ = false;
}

bool NavMeshAgent::hasPath() const { return motor_->hasPath(); }
NavMeshPathStatus NavMeshAgent::pathStatus() const { return status_; }
bool NavMeshAgent::isOnNavMesh() const { return world_ && world_->mesh() && motor_->onMesh(); }

Vector3 NavMeshAgent::pathEndPosition() const {
    if (!motor_->hasPath() || !world_ || !world_->mesh()) return transform()->position();
    return world_->mesh()->OnSurface(motor_->pathEnd());
}

float NavMeshAgent::remainingDistance() const {
    if (!motor_->hasPath() || !world_ || !world_->mesh()) return 0.f;
    if (!remainingValid_) {
        std::vector<Vector3>& corners = corners_;
        motor_->Corners(*world_->mesh(), corners);
        float d = 0;
        Vector3 from = transform()->position();
        remainingVersion_ = motor_->version();
        remainingFrom_ = from;
        for (const Vector3& c : corners) {
            d += Vector3::Distance(from, c);
            from = c;
        }
        remaining_ = d;
        remainingValid_ = true;
    }
    return remaining_;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!motor_->hasPath() || !world_ || !world_->mesh()) return p;
    motor_->Corners(*world_->mesh(), p.corners);
    if (!p.corners.empty()) p.status = status_;
    return p;
}

NavMeshAgent::Motion NavMeshAgent::PlanMotion(const NavMeshData& mesh, Vector3 here, float dt) {
    Motion m;
    if (!motorHasPath_ || isStopped) return m;
    const AgentMotor::Steer steer = motor_->NextSteer(mesh);
    steeringTarget_ = steerSurface_.Get(mesh, steer.corner);
    if (steer.atEnd || (steer.endVisible && steer.distanceToEnd <= kAtEnd)) {
        FinishPath();
        m.halt = autoBraking;
        return m;
    }
    if (arrived_) return m;  // holding at the stopping point
    float want = std::max(speed, 0.f);
    if (steer.endVisible) {
        const float toStop = steer.distanceToEnd - stoppingDistance;
        // Braking agents stop on the point; the others notice it as they pass and coast on.
        const float reach = autoBraking ? kArrive : Flat(velocity_).magnitude() * dt;
        if (toStop <= reach) {
            arrived_ = true;
            m.halt = autoBraking;
            if (stoppingDistance <= kAtEnd) FinishPath();
            return m;
        }
        if (autoBraking) {
            // The speed from which braking at `acceleration` ends on the stopping point.
            want = std::min(want, std::sqrt(2.f * std::max(acceleration, 0.f) * toStop));
            m.maxStep = toStop;
        }
    }
    m.desired = Flat(steer.corner - here).normalized() * want;
    return m;
}

void NavMeshAgent::Step(float dt) {
    if (!Sync()) {
        velocity_ = desiredVelocity_ = {};
        return;
    }
    if (dt <= 0.f) return;
    // Nothing to follow (or held) and no speed across the ground: no motion comes out, so none is
    // worked out.
    if ((!motorHasPath_ || isStopped) && velocity_.x == 0.f && velocity_.z == 0.f) {
        desiredVelocity_ = {};
        velocity_ = {};
        return;
    }
    const NavMeshData& mesh = *world_->mesh();
    const Vector3 here = motor_->position();
    const Motion m = PlanMotion(mesh, here, dt);
    desiredVelocity_ = m.desired;
    const Vector3 v = Vector3::MoveTowards(Flat(velocity_), m.desired, std::max(acceleration, 0.f) * dt);
    const Vector3 step = Vector3::ClampMagnitude(v * dt, m.maxStep);
    if (m.halt || step.sqrMagnitude() < 1e-12f) {
        velocity_ = {};
        return;
    }
    motor_->MoveTowards(mesh, here + step);
    const Vector3 before = written_;
    Write(placeSurface_.Get(mesh, motor_->position()));
    // What the surface let it do: walls take away the part of the motion that runs into them.
    velocity_ = (written_ - before) / dt;
    remainingValid_ = false;
    Turn(dt);
}

void NavMeshAgent::Write(Vector3 p) {
    transform()->SetPosition(p);
    written_ = transform()->position();
}

void NavMeshAgent::Turn(float dt) {
    if (!updateRotation) return;
    const Vector3 facing = Flat(velocity_);
    if (facing.magnitude() < kTurnSpeed) return;
    transform()->RotateTowards(facing, std::max(angularSpeed, 0.f) * dt);
}

}  // namespace engine

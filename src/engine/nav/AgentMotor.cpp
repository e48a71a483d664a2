#include "engine/nav/detail/AgentMotor.h"

#include "engine/core/LibraryTime.h"

namespace engine {

AgentMotor::AgentMotor() {
    corridor_.init(NavMeshData::kMaxPath);
    polys_.reserve(NavMeshData::kMaxPath);
}

bool AgentMotor::Place(const NavMeshData& mesh, Vector3 p) {
    dtPolyRef ref = 0;
    Vector3 on;
    ClearPath();
    if (!mesh.PlaceAgent(p, ref, on)) {
        Detach();
        return false;
    }
    float pos[3];
    ToDt(on, pos);
    LibraryTime::Scope timed(Library::Navigation);
    corridor_.reset(ref, pos);
    onMesh_ = true;
    return true;
}

void AgentMotor::Detach() {
    ClearPath();
    onMesh_ = false;
}

void AgentMotor::ClearPath() {
    hasPath_ = false;
    complete_ = false;
    targetRef_ = 0;
    LibraryTime::Scope timed(Library::Navigation);
    if (corridor_.getPathCount() > 0) corridor_.reset(corridor_.getFirstPoly(), corridor_.getPos());
}

bool AgentMotor::Plan(const NavMeshData& mesh, Vector3 target, Vector3& snapped, bool& complete) {
    if (!onMesh_) return false;
    dtPolyRef endRef = 0;
    if (!mesh.SnapTarget(target, endRef, snapped)) return false;
    float end[3];
    // The same end polygon as a complete path already has: the polygons stay, only the end point moves.
    if (hasPath_ && complete_ && endRef == targetRef_) {
        polys_.assign(corridor_.getPath(), corridor_.getPath() + corridor_.getPathCount());
        ToDt(snapped, end);
        LibraryTime::Scope timed(Library::Navigation);
        corridor_.setCorridor(end, polys_.data(), static_cast<int>(polys_.size()));
        complete = true;
        return true;
    }
    Vector3 endPos = snapped;
    if (!mesh.FindPath(corridor_.getFirstPoly(), position(), endRef, endPos, polys_, complete)) return false;
    ToDt(endPos, end);
    {
        LibraryTime::Scope timed(Library::Navigation);
        corridor_.setCorridor(end, polys_.data(), static_cast<int>(polys_.size()));
    }
    hasPath_ = true;
    complete_ = complete;
    targetRef_ = endRef;
    return true;
}

AgentMotor::Steer AgentMotor::NextSteer(const NavMeshData& mesh) {
    Steer s;
    float verts[kSteerCorners * 3];
    unsigned char flags[kSteerCorners];
    dtPolyRef refs[kSteerCorners];
    const int n = [&] {
        LibraryTime::Scope timed(Library::Navigation);
        return corridor_.findCorners(verts, flags, refs, kSteerCorners, &mesh.query(), &mesh.filter());
    }();
    if (n == 0) {
        s.atEnd = true;
        s.corner = position();
        return s;
    }
    s.corner = FromDt(verts);
    Vector3 from = position();
    for (int i = 0; i < n; ++i) {
        Vector3 c = FromDt(&verts[i * 3]);
        s.distanceToEnd += Vector3::Distance(from, c);
        from = c;
    }
    s.endVisible = (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    return s;
}

void AgentMotor::MoveTowards(const NavMeshData& mesh, Vector3 p) {
    float pos[3];
    ToDt(p, pos);
    LibraryTime::Scope timed(Library::Navigation);
    corridor_.movePosition(pos, &mesh.query(), &mesh.filter());
}

void AgentMotor::Corners(const NavMeshData& mesh, std::vector<Vector3>& out) const {
    out.clear();
    if (!hasPath_) return;
    mesh.StraightPath(position(), pathEnd(), corridor_.getPath(), corridor_.getPathCount(), out);
}

}  // namespace engine

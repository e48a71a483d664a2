/*
 * Moves one agent through a Detour path corridor: Place sets it on a mesh, Plan lays a path,
 * NextSteer reads the corners ahead and MoveTowards advances the position. version_ rises when the
 * corridor is changed, and the steering memo holds only for the version it was read at. The snap
 * and path memos are matched by their inputs, which do not include the mesh, so Place must come
 * before queries on another mesh.
 */
#include "engine/nav/detail/AgentMotor.h"

#include "engine/core/LibraryTime.h"

namespace engine {

AgentMotor::AgentMotor() {
    corridor_.init(NavMeshData::kMaxPath);
    polys_.reserve(NavMeshData::kMaxPath);
    pathMemo_.polys.reserve(NavMeshData::kMaxPath);
}

void AgentMotor::Forget() {
    snapMemo_.valid = false;
    pathMemo_.valid = false;
    steerMemo_.valid = false;
}

bool AgentMotor::Place(const NavMeshData& mesh, Vector3 p) {
    dtPolyRef ref = 0;
    Vector3 on;
    ClearPath();
    // Placing is how an agent meets a new mesh: nothing asked of the old one holds any more.
    Forget();
    ++version_;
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
    Forget();
    ++version_;
    onMesh_ = false;
}

void AgentMotor::ClearPath() {
    hasPath_ = false;
    complete_ = false;
    targetRef_ = 0;
    LibraryTime::Scope timed(Library::Navigation);
    // Resetting to the first polygon drops the rest of the path but leaves the agent where it
    // stands. An empty corridor has no polygon to keep.
    if (corridor_.getPathCount() > 0) {
        corridor_.reset(corridor_.getFirstPoly(), corridor_.getPos());
        ++version_;
    }
}

bool AgentMotor::Snap(const NavMeshData& mesh, Vector3 target, dtPolyRef& ref, Vector3& snapped) {
    SnapMemo& m = snapMemo_;
    // A miss is remembered like a hit, so asking again for the same target off the mesh costs no
    // second search.
    if (!m.valid || !SameBits(m.target, target)) {
        m.found = mesh.SnapTarget(target, m.ref, m.snapped);
        m.target = target;
        m.valid = true;
    }
    if (!m.found) return false;
    ref = m.ref;
    snapped = m.snapped;
    return true;
}

bool AgentMotor::FindPath(const NavMeshData& mesh, dtPolyRef endRef, Vector3& endPos, bool& complete) {
    PathMemo& m = pathMemo_;
    const dtPolyRef start = corridor_.getFirstPoly();
    const Vector3 from = position();
    if (!m.valid || m.start != start || m.end != endRef || !SameBits(m.from, from) || !SameBits(m.to, endPos)) {
        m.valid = true;
        m.start = start;
        m.end = endRef;
        m.from = from;
        m.to = endPos;
        // The search writes to a copy, so endPos stays as the caller gave it when no path is
        // found.
        Vector3 out = endPos;
        m.found = mesh.FindPath(start, from, endRef, out, m.polys, m.complete);
        m.endPos = out;
    }
    if (!m.found) {
        polys_.clear();
        return false;
    }
    polys_.assign(m.polys.begin(), m.polys.end());
    endPos = m.endPos;
    complete = m.complete;
    return true;
}

bool AgentMotor::Plan(const NavMeshData& mesh, Vector3 target, Vector3& snapped, bool& complete) {
    if (!onMesh_) return false;
    dtPolyRef endRef = 0;
    if (!Snap(mesh, target, endRef, snapped)) return false;
    float end[3];
    // The same end polygon as a complete path already has: the polygons stay, only the end point
    // moves (and when it is where the path already ends, nothing changes).
    if (hasPath_ && complete_ && endRef == targetRef_) {
        if (!SameBits(snapped, pathEnd())) {
            // setCorridor copies into the corridor's own array, so the polygons must be handed
            // over from a separate buffer.
            polys_.assign(corridor_.getPath(), corridor_.getPath() + corridor_.getPathCount());
            ToDt(snapped, end);
            LibraryTime::Scope timed(Library::Navigation);
            corridor_.setCorridor(end, polys_.data(), static_cast<int>(polys_.size()));
            ++version_;
        }
        complete = true;
        return true;
    }
    Vector3 endPos = snapped;
    // Failing here leaves the corridor and any earlier path untouched. NavMeshAgent::Replan then
    // clears that path, while SetDestination lets the agent keep following it.
    if (!FindPath(mesh, endRef, endPos, complete)) return false;
    ToDt(endPos, end);
    {
        LibraryTime::Scope timed(Library::Navigation);
        corridor_.setCorridor(end, polys_.data(), static_cast<int>(polys_.size()));
    }
    ++version_;
    hasPath_ = true;
    complete_ = complete;
    // This is the polygon asked for, which a partial path does not reach; the shortcut above
    // therefore also requires complete_.
    targetRef_ = endRef;
    return true;
}

AgentMotor::Steer AgentMotor::NextSteer(const NavMeshData& mesh) {
    // Reading the corners leaves the corridor as it is: an unchanged corridor has the same ones.
    if (steerMemo_.valid && steerMemo_.version == version_) return steerMemo_.steer;
    Steer s;
    float verts[kSteerCorners * 3];
    unsigned char flags[kSteerCorners];
    dtPolyRef refs[kSteerCorners];
    const int n = [&] {
        LibraryTime::Scope timed(Library::Navigation);
        return corridor_.findCorners(verts, flags, refs, kSteerCorners, &mesh.query(), &mesh.filter());
    }();
    // findCorners drops corners right beside the agent, so none are left once it stands at the
    // end.
    if (n == 0) {
        s.atEnd = true;
        s.corner = position();
    } else {
        s.corner = FromDt(verts);
        Vector3 from = position();
        for (int i = 0; i < n; ++i) {
            Vector3 c = FromDt(&verts[i * 3]);
            // Legs of 3 and 4 units add up to 7. The sum is the whole distance left only when
            // endVisible is set; otherwise it stops at the last corner read.
            s.distanceToEnd += Vector3::Distance(from, c);
            from = c;
        }
        s.endVisible = (flags[n - 1] & DT_STRAIGHTPATH_END) != 0;
    }
    steerMemo_.valid = true;
    steerMemo_.version = version_;
    steerMemo_.steer = s;
    return s;
}

void AgentMotor::MoveTowards(const NavMeshData& mesh, Vector3 p) {
    float pos[3];
    ToDt(p, pos);
    LibraryTime::Scope timed(Library::Navigation);
    // The move slides along the mesh and is held back by walls, so the agent may end short of p;
    // callers read position() afterwards.
    corridor_.movePosition(pos, &mesh.query(), &mesh.filter());
    ++version_;
}

void AgentMotor::Corners(const NavMeshData& mesh, std::vector<Vector3>& out) const {
    out.clear();
    if (!hasPath_) return;
    // Covers the whole path to its end, where NextSteer sees at most kSteerCorners corners.
    mesh.StraightPath(position(), pathEnd(), corridor_.getPath(), corridor_.getPathCount(), out);
}

}  // namespace engine

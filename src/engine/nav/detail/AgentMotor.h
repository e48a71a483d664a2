#pragma once
// Internal: an agent's place on the mesh and its path, kept in a Detour path corridor.
//
// Each agent follows its own corridor through the engine's one shared query object rather than
// being a member of a DetourCrowd. Paths are then found in the call that asks for them (the game
// checks "no path" right after asking, and reads remainingDistance on the next frame), there is no
// fixed agent capacity to outgrow, no request queue whose per-frame budget would make 200 agents
// wait longer than 20, and agents move in a fixed order (the order they were enabled), so a run
// repeats exactly. The cost is that agents do not steer around each other, which the game never
// relies on.
#include <DetourPathCorridor.h>

#include <cstdint>
#include <vector>

#include "engine/nav/detail/NavMeshData.h"

namespace engine {

class AgentMotor {
public:
    AgentMotor();

    bool onMesh() const { return onMesh_; }
    // Changes whenever the corridor (the agent's place, its path or the path's end) may have
    // changed, and when the agent is placed on a mesh: what is read from the corridor under the
    // same count is what was read before.
    uint64_t version() const { return version_; }
    // The agent's point on the mesh (at the mesh's height, not the surface's).
    Vector3 position() const { return FromDt(corridor_.getPos()); }

    // Puts the agent on the mesh near p (dropping any path); false when nothing is close enough.
    bool Place(const NavMeshData& mesh, Vector3 p);
    void Detach();

    // Plans a path from the agent to the mesh point nearest `target` (returned in `snapped`); when
    // that point cannot be reached the path ends at the reachable point nearest to it and
    // `complete` is false. False, with the old path kept, when no mesh point is near the target.
    bool Plan(const NavMeshData& mesh, Vector3 target, Vector3& snapped, bool& complete);
    bool hasPath() const { return hasPath_; }
    void ClearPath();
    Vector3 pathEnd() const { return FromDt(corridor_.getTarget()); }

    struct Steer {
        Vector3 corner{};          // the next point to head for
        bool endVisible = false;   // the path end is among the next few corners
        float distanceToEnd = 0;   // along the path, when endVisible
        bool atEnd = false;        // nothing left to walk
    };
    Steer NextSteer(const NavMeshData& mesh);
    // Moves over the surface towards p; walls stop and slide the agent.
    void MoveTowards(const NavMeshData& mesh, Vector3 p);

    // Corner points from the agent to the path end, on the surface.
    void Corners(const NavMeshData& mesh, std::vector<Vector3>& out) const;

private:
    static constexpr int kSteerCorners = 4;
    // The Detour searches give the same answer for the same question on the same mesh, and agents
    // ask the same one frame after frame (a chase towards a target that stands still, an agent
    // told to stay where it is). The last question and answer of each kind are kept and forgotten
    // when the agent is placed on a mesh (a new bake places every agent).
    struct SnapMemo {
        bool valid = false;
        Vector3 target{};
        bool found = false;
        dtPolyRef ref = 0;
        Vector3 snapped{};
    };
    struct PathMemo {
        bool valid = false;
        dtPolyRef start = 0, end = 0;
        Vector3 from{}, to{};
        bool found = false, complete = false;
        Vector3 endPos{};
        std::vector<dtPolyRef> polys;
    };
    struct SteerMemo {
        bool valid = false;
        uint64_t version = 0;
        Steer steer;
    };
    bool Snap(const NavMeshData& mesh, Vector3 target, dtPolyRef& ref, Vector3& snapped);
    bool FindPath(const NavMeshData& mesh, dtPolyRef endRef, Vector3& endPos, bool& complete);
    void Forget();

    dtPathCorridor corridor_;
    uint64_t version_ = 0;
    SnapMemo snapMemo_;
    PathMemo pathMemo_;
    SteerMemo steerMemo_;
    bool onMesh_ = false;
    bool hasPath_ = false;
    bool complete_ = false;
    dtPolyRef targetRef_ = 0;
    std::vector<dtPolyRef> polys_;
};

}  // namespace engine

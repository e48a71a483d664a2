#pragma once
// The navigation module in one include: the NavigationWorld system and its bake settings, the
// NavMeshAgent component, paths and the NavMesh queries. No Recast or Detour type appears here.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSurfaceSettings.h"
#include "engine/nav/NavigationWorld.h"

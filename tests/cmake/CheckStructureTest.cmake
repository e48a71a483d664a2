# Runs cmake/CheckStructure.cmake on small source trees, each made from one sound tree with a few
# files changed, and checks that it passes the sound ones and names exactly the fault in the others.
#
#   cmake -DCHECK=<CheckStructure.cmake> -DWORK=<scratch folder> -P tests/cmake/CheckStructureTest.cmake
cmake_minimum_required(VERSION 3.22)

if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "CheckStructureTest: pass -DCHECK=<script> -DWORK=<scratch folder>")
endif()

# File contents write ";" as @S@, so that they survive as list entries.
#
# The sound tree: core, and nav on top of it with Detour kept under detail/; game code, a nav
# test and a benchmark that include what they may.
set(base_files
  "src/engine/core/module.cmake" "set(MODULE_DEPS Threads::Threads)\n"
  "src/engine/core/Core.h" "#pragma once\n#include <vector>\n"
  "src/engine/core/Core.cpp" "#include \"engine/core/Core.h\"\n"
  "src/engine/nav/module.cmake" "set(MODULE_DEPS\n    engine_core bb_recast)\n"
  "src/engine/nav/Navigation.h"
    "#pragma once\n// Agents keep their dtPolyRef out of sight.\n#include \"engine/core/Core.h\"\nclass NavMeshData@S@\n"
  "src/engine/nav/detail/NavMeshData.h" "#pragma once\n#include <DetourNavMesh.h>\nstruct NavMeshData { dtPolyRef ref@S@ }@S@\n"
  "src/engine/nav/Navigation.cpp"
    "#include \"engine/nav/Navigation.h\"\n\n#include \"engine/core/Core.h\"\n#include \"engine/nav/detail/NavMeshData.h\"\n"
  "src/engine/physics/module.cmake" "set(MODULE_DEPS engine_core bb_bullet)\n"
  "src/engine/physics/Physics.h" "#pragma once\nclass Rigidbody@S@\n"
  "src/engine/physics/detail/BulletWorld.h" "#pragma once\n#include <btBulletDynamicsCommon.h>\n"
  "src/game/world/Level.cpp" "#include \"engine/nav/Navigation.h\"\n#include <vector>\n"
  "content/Levels.cpp" "#include \"engine/physics/Physics.h\"\n"
  "tests/engine/nav/NavTest.cpp" "#include \"engine/nav/detail/NavMeshData.h\"\n"
  "bench/nav.cpp" "#include \"engine/nav/detail/NavMeshData.h\"\n")

set(failures "")
set(index 0)

# check_tree(name expected_problems expected_text [file content]...): writes the sound tree with
# the given files replaced or added, runs the check, and compares. expected_problems 0: it passes.
function(check_tree name expected_problems expected_text)
  math(EXPR index "${index} + 1")
  set(index ${index} PARENT_SCOPE)
  set(dir "${WORK}/${index}")
  file(REMOVE_RECURSE "${dir}")
  set(files ${base_files} ${ARGN})
  list(LENGTH files n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET files ${i} path)
    list(GET files ${j} content)
    string(REPLACE "@S@" ";" content "${content}")
    file(WRITE "${dir}/${path}" "${content}")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${dir}" -P "${CHECK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "\n    [^ \n]" lines "${err}")
  list(LENGTH lines problems)
  set(bad "")
  if(expected_problems EQUAL 0)
    if(NOT rc EQUAL 0)
      set(bad "expected to pass")
    endif()
  elseif(rc EQUAL 0)
    set(bad "expected to fail")
  elseif(NOT problems EQUAL expected_problems)
    set(bad "expected ${expected_problems} problem(s), got ${problems}")
  else()
    string(FIND "${err}" "${expected_text}" at)
    if(at EQUAL -1)
      set(bad "expected the text \"${expected_text}\"")
    endif()
  endif()
  if(bad)
    set(failures "${failures}${name} (tree ${dir}): ${bad}\n${out}${err}\n" PARENT_SCOPE)
  endif()
endfunction()

check_tree("sound tree" 0 "")
check_tree("a module with no module.cmake and no link" 0 ""
  "src/engine/render/Render.h" "#pragma once\n")

# Cycles in the module graph, named in link order; a module that only links the cycle is left out.
check_tree("two modules linking each other" 1 "cycle: engine_core -> engine_nav -> engine_core"
  "src/engine/core/module.cmake" "set(MODULE_DEPS engine_nav)\n")
check_tree("a longer cycle below a module that links it" 1
  "cycle: engine_nav -> engine_core -> engine_render -> engine_nav"
  "src/engine/anim/module.cmake" "set(MODULE_DEPS engine_nav)\n"
  "src/engine/core/module.cmake" "set(MODULE_DEPS engine_render)\n"
  "src/engine/render/module.cmake" "set(MODULE_DEPS engine_nav)\n")
check_tree("a module linking itself" 1 "links itself"
  "src/engine/core/module.cmake" "set(MODULE_DEPS engine_core)\n")
check_tree("an engine module linking the game" 1 "src/engine/nav/module.cmake: links game;"
  "src/engine/nav/module.cmake" "set(MODULE_DEPS engine_core game)\n")
check_tree("an engine module linking an unknown one" 1 "links engine_sound, which is no engine module"
  "src/engine/nav/module.cmake" "set(MODULE_DEPS engine_core engine_sound)\n")

# Includes inside the engine.
check_tree("an engine file including a game header" 1 "src/engine/core/Core.cpp: includes game/world/Level.h;"
  "src/engine/core/Core.cpp" "#include \"engine/core/Core.h\"\n#include \"game/world/Level.h\"\n")
check_tree("an engine header including content" 1 "src/engine/core/Core.h: includes content/Levels.h;"
  "src/engine/core/Core.h" "#pragma once\n#include <content/Levels.h>\n")
check_tree("an include against the links" 1
  "src/engine/core/Core.cpp: includes engine/nav/Navigation.h, but engine_core does not link engine_nav"
  "src/engine/core/Core.cpp" "#include \"engine/core/Core.h\"\n#include \"engine/nav/Navigation.h\"\n")
check_tree("an include through a module linked on the way" 0 ""
  "src/engine/anim/module.cmake" "set(MODULE_DEPS engine_nav)\n"
  "src/engine/anim/Anim.cpp" "#include \"engine/core/Core.h\"\n")
check_tree("another module's internals" 1 "src/engine/anim/Anim.cpp: includes engine/nav/detail/NavMeshData.h, an internal header of engine_nav"
  "src/engine/anim/module.cmake" "set(MODULE_DEPS engine_nav)\n"
  "src/engine/anim/Anim.cpp" "#include \"engine/nav/detail/NavMeshData.h\"\n")
check_tree("a header included by a relative path" 1 "src/engine/core/Core.cpp: includes \"Core.h\"; engine headers are included by their path"
  "src/engine/core/Core.cpp" "#include \"Core.h\"\n")
check_tree("an engine header in angle brackets" 1 "src/engine/nav/Navigation.cpp: includes <engine/core/Core.h>;"
  "src/engine/nav/Navigation.cpp" "#include <engine/core/Core.h>\n")

# Public headers and the physics and navigation libraries.
check_tree("a public header including Detour" 1 "src/engine/nav/Navigation.h: a public header, includes <DetourPathCorridor.h>"
  "src/engine/nav/Navigation.h" "#pragma once\n#include <DetourPathCorridor.h>\n")
check_tree("a public header including Bullet by its folder" 1
  "src/engine/physics/Physics.h: a public header, includes <BulletDynamics/Dynamics/btRigidBody.h>"
  "src/engine/physics/Physics.h" "#pragma once\n#include <BulletDynamics/Dynamics/btRigidBody.h>\n")
check_tree("a public header reaching Detour through an internal one" 1
  "src/engine/nav/Navigation.h: a public header, includes <DetourNavMesh.h> through src/engine/nav/detail/NavMeshData.h"
  "src/engine/nav/Navigation.h" "#pragma once\n#include \"engine/nav/detail/NavMeshData.h\"\n"
  "src/game/world/Level.cpp" "#include <vector>\n")
check_tree("a public header reaching Bullet through another module's public header" 2
  "src/engine/nav/Navigation.h: a public header, includes <btBulletDynamicsCommon.h> through src/engine/physics/Physics.h -> src/engine/physics/detail/BulletWorld.h"
  "src/engine/nav/module.cmake" "set(MODULE_DEPS engine_core engine_physics)\n"
  "src/engine/nav/Navigation.h" "#pragma once\n#include \"engine/physics/Physics.h\"\n"
  "src/engine/physics/Physics.h" "#pragma once\n#include \"engine/physics/detail/BulletWorld.h\"\n")
check_tree("a public header naming library types" 1 "src/engine/physics/Physics.h: a public header, names btRigidBody, btVector3"
  "src/engine/physics/Physics.h" "#pragma once\nclass btRigidBody@S@\nclass btVector3@S@ class btRigidBody@S@\n")

# Outside the engine.
check_tree("game code including an engine internal" 1
  "src/game/world/Level.cpp: includes engine/nav/detail/NavMeshData.h, an internal header of engine_nav; include the module's public headers"
  "src/game/world/Level.cpp" "#include \"engine/nav/detail/NavMeshData.h\"\n")
check_tree("tests of one module including another's internals" 1 "tests/engine/core/CoreTest.cpp: includes engine/nav/detail/NavMeshData.h"
  "tests/engine/core/CoreTest.cpp" "#include \"engine/nav/detail/NavMeshData.h\"\n")
check_tree("content including Detour" 1 "content/Levels.cpp: includes <DetourNavMeshQuery.h>; the game reaches"
  "content/Levels.cpp" "#include <DetourNavMeshQuery.h>\n")
check_tree("game code including Bullet" 1 "src/game/world/Level.cpp: includes <LinearMath/btVector3.h>;"
  "src/game/world/Level.cpp" "#include <LinearMath/btVector3.h>\n")

if(failures)
  message(FATAL_ERROR "The layering check judged these trees wrongly:\n${failures}")
endif()
message(STATUS "The layering check judged all ${index} trees rightly")

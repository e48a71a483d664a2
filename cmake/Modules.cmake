# Convention-driven targets, so adding a file or a module needs no edit here.
#
# src/engine/<m>/*.cpp           -> static library engine_<m>
# src/engine/<m>/module.cmake    -> sets MODULE_DEPS (targets it links publicly)
# src/game/*/*.cpp               -> one static library game (deps in src/game/module.cmake)
# content/*.cpp                  -> static library content (deps in content/module.cmake)
# tests/engine/<m>/*.cpp         -> test program test_engine_<m>, linked to engine_<m>
# tests/game/<m>/*.cpp           -> test program test_game_<m>, linked to game
# tests/e2e/*.cpp                -> test program test_e2e, linked to everything
# bench/*.cpp                    -> benchmark program bench_<file>, linked to everything
# cmake/CheckStructure.cmake     -> test source_layering: the layering rules, read from the sources

set(BB_ALL_MODULES "" CACHE INTERNAL "")

# bb_library(target dir [glob]): the sources are dir/<glob> (default *.cpp).
function(bb_library target dir)
  set(pattern *.cpp)
  if(ARGC GREATER 2)
    set(pattern ${ARGV2})
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/${pattern})
  set(MODULE_DEPS "")
  if(EXISTS ${dir}/module.cmake)
    include(${dir}/module.cmake)
  endif()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${MODULE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${MODULE_DEPS})
  endif()
  set(BB_ALL_MODULES ${BB_ALL_MODULES} ${target} CACHE INTERNAL "")
endfunction()

function(bb_add_modules layer)
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*)
  foreach(d ${dirs})
    if(IS_DIRECTORY ${d})
      get_filename_component(m ${d} NAME)
      bb_library(${layer}_${m} ${d})
    endif()
  endforeach()
endfunction()

# The game's folders are a reader's organisation, not link units: its classes reach one another
# through the scene, so the whole of src/game is one library.
function(bb_add_game)
  bb_library(game ${CMAKE_SOURCE_DIR}/src/game */*.cpp)
endfunction()

function(bb_add_content)
  bb_library(content ${CMAKE_SOURCE_DIR}/content)
  add_library(bb_everything INTERFACE)
  target_link_libraries(bb_everything INTERFACE ${BB_ALL_MODULES})
endfunction()

function(bb_test_program name)
  file(GLOB common CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/common/*.cpp)
  add_executable(${name} ${ARGN} ${common})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "BEASTBREW_TEST=1")
endfunction()

function(bb_add_tests)
  foreach(layer engine game)
    file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*)
    foreach(d ${dirs})
      if(IS_DIRECTORY ${d})
        get_filename_component(m ${d} NAME)
        file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${d}/*.cpp)
        if(srcs)
          bb_test_program(test_${layer}_${m} ${srcs})
          if(layer STREQUAL "game")
            target_link_libraries(test_${layer}_${m} PRIVATE game)
          elseif(TARGET ${layer}_${m})
            target_link_libraries(test_${layer}_${m} PRIVATE ${layer}_${m})
          endif()
          # Test helpers may need other modules (the fixture driver needs the core).
          target_link_libraries(test_${layer}_${m} PRIVATE engine_core)
        endif()
      endif()
    endforeach()
  endforeach()
  file(GLOB content_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/content/*.cpp)
  if(content_tests)
    bb_test_program(test_content ${content_tests})
    target_link_libraries(test_content PRIVATE bb_everything)
  endif()
  # The layering of the sources (engine modules without cycles, engine internals and the physics
  # and navigation libraries out of the public headers), and the check's own cases.
  add_test(NAME source_layering
           COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckStructure.cmake)
  add_test(NAME source_layering_check_cases
           COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/CheckStructure.cmake
                   -DWORK=${CMAKE_BINARY_DIR}/source-layering-cases -P ${CMAKE_SOURCE_DIR}/tests/cmake/CheckStructureTest.cmake)
  file(GLOB e2e CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
  if(e2e)
    bb_test_program(test_e2e ${e2e})
    target_link_libraries(test_e2e PRIVATE bb_everything)
  endif()
endfunction()

function(bb_add_benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  foreach(b ${benches})
    get_filename_component(n ${b} NAME_WE)
    add_executable(bench_${n} ${b})
    target_link_libraries(bench_${n} PRIVATE bb_everything benchmark::benchmark Threads::Threads)
  endforeach()
endfunction()

# Tests of the desktop window, included from apps/beastbrew-play/CMakeLists.txt.
#
# test_play_model: what the window reads from the engine and how it maps input, headless.
# test_play_window: runs the window under xvfb-run with the bot for a few game seconds, keeps the
# screenshot under <build>/artefacts/play/ and checks its pixels. It is one CTest test (not one per
# case) because all its cases look at the same run.
include(GoogleTest)
set(PLAY_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests/play)

file(GLOB play_model_tests CONFIGURE_DEPENDS ${PLAY_TESTS_DIR}/model/*.cpp)
bb_test_program(test_play_model ${play_model_tests})
target_link_libraries(test_play_model PRIVATE beastbrew_play_model)

find_program(XVFB_RUN xvfb-run)
if(BEASTBREW_PLAY_WINDOW AND XVFB_RUN)
  file(GLOB play_window_tests CONFIGURE_DEPENDS ${PLAY_TESTS_DIR}/window/*.cpp)
  add_executable(test_play_window ${play_window_tests})
  target_include_directories(test_play_window PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_include_directories(test_play_window SYSTEM PRIVATE ${STB_IMAGE_WRITE_DIR})
  target_link_libraries(test_play_window PRIVATE GTest::gtest GTest::gtest_main ${STB_LIB} nlohmann_json::nlohmann_json)
  add_dependencies(test_play_window beastbrew-play)
  target_compile_definitions(test_play_window PRIVATE
    PLAY_BINARY="$<TARGET_FILE:beastbrew-play>"
    PLAY_XVFB_RUN="${XVFB_RUN}"
    PLAY_ARTEFACTS="${CMAKE_BINARY_DIR}/artefacts/play")
  add_test(NAME play_window_screenshot COMMAND test_play_window)
  set_tests_properties(play_window_screenshot PROPERTIES TIMEOUT 300 ENVIRONMENT "BEASTBREW_TEST=1")
elseif(BEASTBREW_PLAY_WINDOW)
  message(STATUS "beastbrew-play: xvfb-run not found; the window screenshot test is not registered")
endif()

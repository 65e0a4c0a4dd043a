# One place for what every module, test and benchmark shares: standard,
# warnings, include root, sanitizers and the headless test environment.

set(TARVEX_APP_ROOT "${PROJECT_SOURCE_DIR}/app")
set_property(GLOBAL PROPERTY TARVEX_MODULES "")

function(tarvex_apply_common target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TARVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# tarvex_add_module(NAME SOURCES ... [DEPENDS ...])
# A static library tarvex_<NAME> (position independent) that tarvex_app links.
function(tarvex_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target tarvex_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  tarvex_apply_common(${target})
  target_include_directories(${target} PUBLIC "${TARVEX_APP_ROOT}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY TARVEX_MODULES ${target})
endfunction()

# tarvex_add_test(NAME SOURCES ... [DEPENDS ...] [GUI])
# A QTest executable registered with ctest, run headless on loopback only.
function(tarvex_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT TARVEX_BUILD_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  tarvex_apply_common(${name})
  target_include_directories(${name} PRIVATE "${TARVEX_APP_ROOT}" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} tarvex_test_support Qt6::Test)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVEX_NETWORK=loopback;QT_LOGGING_RULES=*.debug=true;TARVEX_TEST_HARNESS=1"
    TIMEOUT 120)
endfunction()

# tarvex_add_bench(NAME SOURCES ... [DEPENDS ...])
function(tarvex_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarvex_apply_common(${name})
  target_include_directories(${name} PRIVATE "${TARVEX_APP_ROOT}" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} tarvex_test_support benchmark::benchmark)
endfunction()

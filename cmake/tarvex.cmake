# One place for what every module, test and benchmark shares: standard,
# warnings, include root, sanitizers, build cost and the headless test environment.

set(TARVEX_APP_ROOT "${PROJECT_SOURCE_DIR}/app")
set_property(GLOBAL PROPERTY TARVEX_MODULES "")

# Files per unity batch of a module library or test runner. Measured with the shared
# precompiled headers (solo module and its test runner): two batches of 8 merged into one
# of 16 took 22 % less CPU time; a changed source recompiles its whole batch, so
# the Test tree's batches stay small enough to rebuild in seconds.
# The optimised trees (make run, make bench, the fuzz tree) have no edit-and-test loop and take
# a module whole into one batch (64 holds all but shell/ui, 68 sources): at -O2 each batch optimises
# again every inline function and template it uses (Json, QCoro, Qt's containers), so one batch
# per module does that once. make run's tree measured cold (clang, 6 jobs, no ccache): 16 took
# 43.8 CPU-minutes in 161 batches and 9 min 19 s; 64 took 35.9 in 107 batches, but 10 min 20 s,
# since a module's moc waits for the modules it links and the larger batches lengthen that chain
# (slowest batch 65 s against 61). A source whose file-local name is also another source's
# breaks these batches only: such names stay unique within the module.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(tarvex_unity_batch_default 64)
else()
  set(tarvex_unity_batch_default 16)
endif()
set(TARVEX_UNITY_BATCH_SIZE ${tarvex_unity_batch_default} CACHE STRING "Sources per unity batch of a module library (0 turns unity builds off)")
# Files per unity batch of a test runner: a test is rebuilt less often than a module source,
# and every batch parses the same Qt, QTest and JSON headers and emits their templates again.
# Measured cold with clang on 5 cores (the eight runners of more than 16 sources; the others
# are one batch at any of these sizes): 16: 8.6 CPU-minutes in 31 batches, slowest 51 s;
# 32: 5.4, 20 batches, slowest 59 s; 64: 4.5, 17 batches, slowest 68 s; a whole runner per
# batch: 4.6, slowest 102 s (app/tests). With 64 an edited test in app/solo/screen rebuilds its
# runner in 29 s (23 s with 16).
set(TARVEX_TEST_UNITY_BATCH_SIZE 64 CACHE STRING "Sources per unity batch of a test runner (0: the whole runner in one batch)")

# Qt's test library puts the absolute source and build folders of every test on
# its command line, so no test compile could be reused from a cache filled in
# another folder. The tests get their folders from ctest's environment instead.
if(TARGET Qt6::Test)
  get_target_property(tarvex_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER tarvex_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${tarvex_qt_test_definitions}")
endif()

# Resources without file times: rcc's later formats embed each file's mtime, which
# differs in every clone, so no resource compile could come from the cache.
set(CMAKE_AUTORCC_OPTIONS --format-version 1)

# A faster linker when the machine has one.
include(CheckLinkerFlag)
foreach(tarvex_linker lld mold)
  check_linker_flag(CXX "-fuse-ld=${tarvex_linker}" TARVEX_HAS_LINKER_${tarvex_linker})
  if(TARVEX_HAS_LINKER_${tarvex_linker})
    add_link_options("-fuse-ld=${tarvex_linker}")
    break()
  endif()
endforeach()

# The headers nearly every source reads, compiled once per target.
set(TARVEX_PCH_CORE
  <QByteArray> <QDateTime> <QDebug> <QHash> <QList> <QMap> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QVariant>
  <algorithm> <chrono> <functional> <memory> <optional> <string> <utility> <vector>)
set(TARVEX_PCH_WIDGETS
  <QColor> <QFont> <QHBoxLayout> <QLabel> <QPainter> <QPushButton> <QVBoxLayout> <QWidget>)
set(TARVEX_PCH_TEST <QSignalSpy> <QTest>)

# clang's precompiled header holds the absolute paths of the tree, so a clone in another
# folder would miss ccache on every compile that reads one: with ccache in use the tree
# compiles without them. Without it (a first build, CI) a few headers shared by every
# target save about a fifth of each compile (measured on the competition module).
# The fuzz tree's instrumentation is set after this file is read, so it goes without.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (NOT CCACHE_PROGRAM OR "$ENV{CCACHE_DISABLE}") AND NOT TARVEX_BUILD_FUZZ)
  set(tarvex_shared_pch_default ON)
else()
  set(tarvex_shared_pch_default OFF)
endif()
option(TARVEX_SHARED_PCH "clang: every module and test runner reads one of four shared precompiled headers"
  ${tarvex_shared_pch_default})

# A target that only builds one precompiled header for the targets of its kind: a library
# (position independent code) or an executable (-fPIE), with or without widgets and QTest.
function(tarvex_add_pch_producer name kind)
  cmake_parse_arguments(ARG "WIDGETS;TEST" "" "" ${ARGN})
  set(source "${PROJECT_BINARY_DIR}/pch/${name}.cpp")
  if(kind STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT "${source}" CONTENT "int main() { return 0; }\n")
    add_executable(${name} "${source}")
  else()
    file(CONFIGURE OUTPUT "${source}" CONTENT "// Only the precompiled header of this target is used.\n")
    add_library(${name} STATIC "${source}")
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF PCH_INSTANTIATE_TEMPLATES ON)
  tarvex_apply_common(${name})
  set(headers ${TARVEX_PCH_CORE} <nlohmann/json.hpp> <QCoroTask>)
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Gui Qt6::Network QCoro6::Core nlohmann_json::nlohmann_json)
  if(ARG_WIDGETS)
    list(APPEND headers ${TARVEX_PCH_WIDGETS})
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  if(ARG_TEST)
    # Last, as it builds on the others: the library templates and JSON layer nearly every test batch
    # parsed and instantiated for itself (tests/support/test_pch.h). Measured on the test runners'
    # batches compiled cold (clang, 6 jobs): 646 CPU-seconds before, 603 after.
    list(APPEND headers ${TARVEX_PCH_TEST} "${PROJECT_SOURCE_DIR}/tests/support/test_pch.h")
    target_link_libraries(${name} PRIVATE Qt6::Test)
    target_include_directories(${name} PRIVATE "${TARVEX_APP_ROOT}"
      $<TARGET_PROPERTY:SQLiteCpp,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# tarvex_use_pch(TARGET [WIDGETS] [TEST] [MODULE])
function(tarvex_use_pch target)
  cmake_parse_arguments(ARG "WIDGETS;TEST;MODULE" "" "" ${ARGN})
  if(TARVEX_SHARED_PCH)
    set(producer tarvex_pch_test)
    if(ARG_MODULE)
      set(producer tarvex_pch_module)
    endif()
    if(ARG_WIDGETS)
      set(producer ${producer}_widgets)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${producer})
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR ARG_MODULE)
    return()
  else()
    set(headers ${TARVEX_PCH_CORE})
    if(ARG_WIDGETS)
      list(APPEND headers ${TARVEX_PCH_WIDGETS})
    endif()
    if(ARG_TEST)
      list(APPEND headers ${TARVEX_PCH_TEST})
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
  # The moc aggregate of a target is mostly empty (the sources include their moc files):
  # loading the header costs more than it saves.
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# tarvex_use_linked_pch(TARGET MODULE|TEST): the shared precompiled header of that kind, the one with
# widgets when the target links them; called once its links are all known.
function(tarvex_use_linked_pch target kind)
  tarvex_links_widgets(${target} widgets)
  if(widgets)
    tarvex_use_pch(${target} ${kind} WIDGETS)
  else()
    tarvex_use_pch(${target} ${kind})
  endif()
endfunction()

# Deferred to the end of a module's folder, when its links are all known.
function(tarvex_module_pch target)
  tarvex_use_linked_pch(${target} MODULE)
endfunction()

function(tarvex_links_widgets target out)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(${out} OFF PARENT_SCOPE)
  foreach(library IN LISTS libraries)
    if(library STREQUAL "Qt6::Widgets")
      set(${out} ON PARENT_SCOPE)
    elseif(TARGET ${library} AND library MATCHES "^tarvex_")
      get_target_property(type ${library} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        tarvex_links_widgets(${library} nested)
        if(nested)
          set(${out} ON PARENT_SCOPE)
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# moc follows every #include of a source through the target's folders and the compiler's own,
# and so reads the standard library and nlohmann/json for each test source although no class it
# generates code for is declared there: two thirds of moc's time (measured on app/tests; the
# generated files are the same byte for byte). The tree's moc leaves the compiler's folders out.
if(TARGET Qt6::moc)
  get_target_property(TARVEX_MOC_EXECUTABLE Qt6::moc LOCATION)
  list(TRANSFORM CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES REPLACE "(.+)" "'-I\\1'" OUTPUT_VARIABLE dropped)
  string(JOIN "|" TARVEX_MOC_DROPPED_CASES ${dropped})
  set(TARVEX_MOC "${PROJECT_BINARY_DIR}/cmake/moc_without_compiler_headers.sh")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/moc_without_compiler_headers.sh.in" "${TARVEX_MOC}"
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

function(tarvex_apply_common target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TARVEX_SANITIZE)
    # Line tables are all a sanitizer's report needs; full debug information is most of
    # the tree's size and of its link time.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -gline-tables-only)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # clang 14 cannot emit the "function" check for coroutine frames.
      target_compile_options(${target} PRIVATE -fno-sanitize=function)
    endif()
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  # Ninja reruns moc only when a file it has read before changes, so a source added to the
  # target (by a pull or a merge) would never be moc'ed in an existing tree.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc AND TARVEX_MOC)
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${TARVEX_MOC}")
  endif()
  if(automoc)
    # A deferred call reads its arguments when it runs, so the name goes in as text.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvex_refresh_autogen [[${target}]])")
  endif()
endfunction()

# Forgets the moc step's output when the target's source list changed since the last
# configure, so the next build runs moc over the new sources.
function(tarvex_refresh_autogen target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(list_file "${binary_dir}/CMakeFiles/${target}_autogen_sources.txt")
  string(JOIN "\n" content ${sources})
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT content STREQUAL previous)
    file(WRITE "${list_file}" "${content}")
    file(REMOVE "${binary_dir}/${target}_autogen/timestamp")
  endif()
endfunction()

# Compiles the target's sources in batches: the headers are parsed once per batch
# instead of once per source, which is most of a source's compile time.
# An optional second argument is the batch size instead of TARVEX_UNITY_BATCH_SIZE (0: one batch).
function(tarvex_unity_batches target)
  set(batch_size ${TARVEX_UNITY_BATCH_SIZE})
  if(ARGC GREATER 1)
    set(batch_size ${ARGV1})
  endif()
  if(TARVEX_UNITY_BATCH_SIZE GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
    # GCC takes a source included into a batch for a header and then warns about
    # every coroutine frame that holds a lambda; name clashes still fail the batch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# The tree `make test` builds links each module as a shared library of its own, and a test
# runner or library does not relink when one it links changes (only when its own objects or
# the list of what it links do): one changed source then relinks one module instead of every
# runner above it, and a cold build links each module once instead of into every runner.
# The trees that ship or measure (make run, make bench) and the sanitizer and fuzz trees keep
# static modules, linked whole into libtarvex_app.so.
if(CMAKE_BUILD_TYPE STREQUAL "Test" AND NOT TARVEX_SANITIZE AND NOT TARVEX_BUILD_FUZZ)
  set(tarvex_shared_modules_default ON)
else()
  set(tarvex_shared_modules_default OFF)
endif()
option(TARVEX_SHARED_MODULES "Each module a shared library of its own that its dependants do not relink against when it changes"
  ${tarvex_shared_modules_default})
if(TARVEX_SHARED_MODULES)
  set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
endif()

# tarvex_add_module(NAME SOURCES ... [DEPENDS ...])
# A library tarvex_<NAME> (position independent; static, or shared with TARVEX_SHARED_MODULES)
# that tarvex_app links, compiled in unity batches.
function(tarvex_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target tarvex_${name})
  if(TARVEX_SHARED_MODULES)
    add_library(${target} SHARED ${ARG_SOURCES})
    # No tarvex_<name>_EXPORTS definition: the objects compile as in a static tree (the same
    # cache entries). One folder for every module keeps the search path of a runner one entry long.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL ""
      LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  else()
    add_library(${target} STATIC ${ARG_SOURCES})
  endif()
  tarvex_apply_common(${target})
  target_include_directories(${target} PUBLIC "${TARVEX_APP_ROOT}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  tarvex_unity_batches(${target})
  if(TARVEX_SHARED_PCH)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL tarvex_module_pch [[${target}]])")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVEX_MODULES ${target})
endfunction()

# What a test may see of the machine, the same under scripts/test and a bare ctest: the fonts of
# tests/support/fonts.conf.in only (its cache in the build tree), one time zone and locale, and a
# home folder of the build tree instead of the user's.
set(TARVEX_TEST_FONTCONFIG "${PROJECT_BINARY_DIR}/tests/fonts/fonts.conf")
set(TARVEX_TEST_HOME "${PROJECT_BINARY_DIR}/tests/home")
file(MAKE_DIRECTORY "${TARVEX_TEST_HOME}/runtime")
file(CHMOD "${TARVEX_TEST_HOME}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(TARVEX_TEST_MACHINE_ENVIRONMENT
  "FONTCONFIG_FILE=${TARVEX_TEST_FONTCONFIG}" "TZ=UTC" "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "LANGUAGE="
  "HOME=${TARVEX_TEST_HOME}" "XDG_CONFIG_HOME=${TARVEX_TEST_HOME}/.config"
  "XDG_DATA_HOME=${TARVEX_TEST_HOME}/.local/share" "XDG_CACHE_HOME=${TARVEX_TEST_HOME}/.cache"
  # Without a runtime folder Qt makes one in the machine's temporary folder, which outlives the suite.
  "XDG_RUNTIME_DIR=${TARVEX_TEST_HOME}/runtime"
  # The media back end the host picks for the application (host/main.cpp), and
  # no sound server: a test that wants one starts its own.
  "QT_MEDIA_BACKEND=ffmpeg" "PULSE_SERVER=unix:/nonexistent/tarvex-tests-have-no-sound-server")
if(TARVEX_SANITIZE)
  # Leaks of libraries outside the project that it cannot mend (tests/support/lsan.supp says which).
  list(APPEND TARVEX_TEST_MACHINE_ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
endif()

# tarvex_add_test(NAME SOURCES ... [DEPENDS ...] [GUI] [NULL_SINK] [BOTH_SIZES] [ENVIRONMENT VAR=value ...]
#   [NEEDS target ...])
# One QTest class, registered with ctest under NAME. The classes of one folder
# share one runner executable (built at the end of the folder); NAME selects the
# class. The first source holds the class and ends in TARVEX_TEST_MAIN or one of
# its variants (tests/support/test_runner.h). Tests find their data folder and
# the source tree through TARVEX_TEST_DATA_DIR and TARVEX_SOURCE_DIR. NULL_SINK runs the test beside
# a sound server of its own with only a null sink (tests/support/with_null_sink.sh). BOTH_SIZES, for a
# road of the real executable: it runs a second time as NAME_1920x1080, the window of every start at
# that size (TARVEX_TEST_WINDOW_SIZE, tests/support/app_process.h), so that the layout watch the
# program runs judges its screens at both desktop sizes, as the in-process roads do.
# Whether this machine gives a test a network namespace of its own (tests/support/own_network.sh
# asks the same). Where it does not, the tests share the machine's one loopback, with its fixed
# discovery ports and addresses, so they take turns: one network at a time is still a network
# each test owns against the rest of the suite.
if(TARVEX_BUILD_TESTS AND NOT DEFINED TARVEX_OWN_NETWORK_AVAILABLE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE _tarvex_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(_tarvex_uid STREQUAL "0")
    set(_tarvex_unshare unshare --net)
  else()
    set(_tarvex_unshare unshare --net --map-root-user)
  endif()
  execute_process(COMMAND ${_tarvex_unshare} -- ip link set lo up
    RESULT_VARIABLE _tarvex_own_network OUTPUT_QUIET ERROR_QUIET)
  if(_tarvex_own_network EQUAL 0)
    set(TARVEX_OWN_NETWORK_AVAILABLE ON CACHE INTERNAL "a test can have a network namespace of its own")
  else()
    set(TARVEX_OWN_NETWORK_AVAILABLE OFF CACHE INTERNAL "a test can have a network namespace of its own")
    message(STATUS "No network namespace for tests on this machine: they share its loopback and run one at a time")
  endif()
endif()

# Seconds each long test took in a 2-core run of scripts/test (tests/test_costs.txt), as ctest's
# COST. A tree that has not run its tests has no timings of its own, so ctest started them in the
# order they are declared: the film roads, declared last, started last and ran on alone for minutes
# at the end. With a cost the longest start first; after a run ctest's own timings take over.
if(TARVEX_BUILD_TESTS)
  set(_tarvex_test_costs_file "${PROJECT_SOURCE_DIR}/tests/test_costs.txt")
  file(STRINGS "${_tarvex_test_costs_file}" _tarvex_test_costs REGEX "^[A-Za-z0-9_]+ [0-9]+$")
  set_property(GLOBAL PROPERTY TARVEX_TEST_COSTS "${_tarvex_test_costs}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_tarvex_test_costs_file}")
endif()

function(tarvex_add_test name)
  # TIMEOUT lives here, with the test it belongs to: a tree with the tests off
  # defines none, and properties set outside this call would name a test that is not there.
  cmake_parse_arguments(ARG "GUI;NULL_SINK;BOTH_SIZES" "TIMEOUT" "SOURCES;DEPENDS;ENVIRONMENT;NEEDS" ${ARGN})
  if(NOT TARVEX_BUILD_TESTS)
    return()
  endif()
  list(GET ARG_SOURCES 0 main_source)
  get_filename_component(main_source "${main_source}" ABSOLUTE)
  file(STRINGS "${main_source}" old_main REGEX "QTEST_(GUILESS_|APPLESS_)?MAIN")
  if(old_main)
    message(FATAL_ERROR "${main_source}: end a test with TARVEX_TEST_MAIN (tests/support/test_runner.h), not QTEST_MAIN")
  endif()
  get_filename_component(main_stem "${main_source}" NAME_WE)
  if(NOT main_stem STREQUAL name)
    message(FATAL_ERROR "${main_source}: a test is named after its first source (${main_stem}), not ${name}")
  endif()

  get_directory_property(runner TARVEX_TEST_RUNNER)
  if(NOT runner)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/?tests$" "" folder "${folder}")
    string(REGEX REPLACE "^app/" "" folder "${folder}")
    string(REPLACE "/" "_" folder "${folder}")
    set(runner "tests_${folder}")
    set_directory_properties(PROPERTIES TARVEX_TEST_RUNNER ${runner})
    cmake_language(DEFER CALL tarvex_finish_test_runner)
  endif()
  set_property(DIRECTORY APPEND PROPERTY TARVEX_TEST_SOURCES ${ARG_SOURCES})
  # What the test shares with the folder's other tests (its helper files, then the modules it
  # links), for a folder whose batches group the tests that read the same headers.
  list(GET ARG_SOURCES 0 first_source)
  set(helpers ${ARG_SOURCES})
  list(REMOVE_AT helpers 0)
  set(depends ${ARG_DEPENDS})
  list(SORT helpers)
  list(SORT depends)
  string(JOIN "," helpers ${helpers})
  string(JOIN "," depends ${depends})
  set_property(DIRECTORY APPEND PROPERTY TARVEX_TEST_UNITY_KEYS "${helpers}#${depends}#${first_source}")
  set_property(DIRECTORY APPEND PROPERTY TARVEX_TEST_DEPENDS ${ARG_DEPENDS})
  set_property(DIRECTORY APPEND PROPERTY TARVEX_TEST_NEEDS ${ARG_NEEDS})
  if(ARG_GUI)
    set_directory_properties(PROPERTIES TARVEX_TEST_GUI ON)
  endif()

  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(TARVEX_SANITIZE)
    # The sanitizers run the same test two to five times slower than make test's tree (the
    # Academy modules' road: 34 s there, past 120 s under them beside other builds), so the limit
    # is the test's own, scaled to the tree that runs it.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  # QtTest stops a test function after 5 minutes of its own (QTEST_FUNCTION_TIMEOUT), whatever the
  # test's TIMEOUT says: a road whose one function films for longer was cut off at 300 s on a busy
  # machine. The test's own TIMEOUT is its one limit.
  math(EXPR function_timeout_ms "${ARG_TIMEOUT} * 1000")
  # In a network namespace of its own (tests/support/own_network.sh): no other test, checkout or
  # running application on the machine can answer its discovery or take its addresses.
  set(sound_server)
  if(ARG_NULL_SINK)
    set(sound_server /bin/sh "${PROJECT_SOURCE_DIR}/tests/support/with_null_sink.sh")
    if(TARVEX_SANITIZE)
      # The sound plays through Qt's FFmpeg plugin, whose one leak is suppressed by the plugin's frame
      # (tests/support/lsan.supp); the fast unwinder stops in libavutil before reaching it. The full
      # unwinder walks every frame of every allocation: at its default 30 frames the spoken final
      # ran past six minutes, at 10 (the plugin's frame lies within them) in about two and a half.
      list(APPEND ARG_ENVIRONMENT "ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=10")
    endif()
  endif()
  set(registrations "${name}|")
  if(ARG_BOTH_SIZES)
    list(APPEND registrations "${name}_1920x1080|TARVEX_TEST_WINDOW_SIZE=1920x1080")
  endif()
  foreach(registration ${registrations})
    string(REPLACE "|" ";" registration "${registration}")
    list(GET registration 0 test_name)
    list(LENGTH registration fields)
    set(size_environment)
    if(fields GREATER 1)
      list(GET registration 1 size_environment)
    endif()
    add_test(NAME ${test_name} COMMAND /bin/sh "${PROJECT_SOURCE_DIR}/tests/support/own_network.sh" ${sound_server}
      $<TARGET_FILE:${runner}> ${name})
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVEX_NETWORK=loopback;QT_LOGGING_RULES=*.debug=true\\;qt.*.debug=false;TARVEX_TEST_HARNESS=1;TARVEX_TEST_DATA_DIR=${CMAKE_CURRENT_SOURCE_DIR}/data;TARVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QTEST_FUNCTION_TIMEOUT=${function_timeout_ms};${TARVEX_TEST_MACHINE_ENVIRONMENT};${ARG_ENVIRONMENT};${size_environment}"
      TIMEOUT ${ARG_TIMEOUT})
    get_property(cost GLOBAL PROPERTY TARVEX_TEST_COSTS)
    list(FILTER cost INCLUDE REGEX "^${name} ")
    if(cost)
      string(REPLACE "${name} " "" cost "${cost}")
      set_tests_properties(${test_name} PROPERTIES COST ${cost})
    endif()
    if(TARVEX_OWN_NETWORK_AVAILABLE)
      # Side by side, each in its own namespace; one refused its namespace when it runs takes its turn
      # on the shared loopback with the others refused theirs (tests/support/own_network.sh).
      set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT
        "TARVEX_SHARED_LOOPBACK_LOCK=${PROJECT_BINARY_DIR}/shared-loopback.lock")
    else()
      set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK tarvex_shared_loopback)
    endif()
  endforeach()
endfunction()

# Deferred to the end of a folder that registered tests: its runner executable.
function(tarvex_finish_test_runner)
  get_directory_property(runner TARVEX_TEST_RUNNER)
  get_directory_property(sources TARVEX_TEST_SOURCES)
  get_directory_property(depends TARVEX_TEST_DEPENDS)
  get_directory_property(needs TARVEX_TEST_NEEDS)
  get_directory_property(gui TARVEX_TEST_GUI)
  list(REMOVE_DUPLICATES sources)
  list(REMOVE_DUPLICATES depends)
  # A folder that sets TARVEX_TEST_UNITY_BY_USE batches its tests in the order of what they share,
  # so a batch parses each header once for more of its sources (app/tests: about a tenth less
  # CPU time than in the order they are declared).
  get_directory_property(by_use TARVEX_TEST_UNITY_BY_USE)
  if(by_use)
    get_directory_property(ordered TARVEX_TEST_UNITY_KEYS)
    list(SORT ordered)
    list(TRANSFORM ordered REPLACE "^.*#" "")
    list(APPEND ordered ${sources})
    list(REMOVE_DUPLICATES ordered)
    set(sources ${ordered})
  endif()
  add_executable(${runner} ${sources})
  tarvex_apply_common(${runner})
  tarvex_unity_batches(${runner} ${TARVEX_TEST_UNITY_BATCH_SIZE})
  target_include_directories(${runner} PRIVATE "${TARVEX_APP_ROOT}" "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${runner} PRIVATE ${depends} tarvex_test_main tarvex_test_support Qt6::Test)
  if(gui)
    target_link_libraries(${runner} PRIVATE Qt6::Widgets)
  endif()
  if(needs)
    list(REMOVE_DUPLICATES needs)
    add_dependencies(${runner} ${needs})
  endif()
  tarvex_links_widgets(${runner} widgets)
  if(widgets)
    target_link_libraries(${runner} PRIVATE tarvex_test_layout_check)
  endif()
  tarvex_use_linked_pch(${runner} TEST)
endfunction()

# tarvex_add_bench(NAME SOURCES ... [DEPENDS ...])
function(tarvex_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarvex_apply_common(${name})
  target_include_directories(${name} PRIVATE "${TARVEX_APP_ROOT}" "${PROJECT_SOURCE_DIR}")
  # tarvex_host_core: each benchmark starts as the host does (bench/silent_bench_main.h).
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} tarvex_host_core tarvex_test_support benchmark::benchmark)
endfunction()

# The shared precompiled headers, made once every function they use is defined.
if(TARVEX_SHARED_PCH)
  tarvex_add_pch_producer(tarvex_pch_module LIBRARY)
  tarvex_add_pch_producer(tarvex_pch_module_widgets LIBRARY WIDGETS)
  if(TARVEX_BUILD_TESTS)
    tarvex_add_pch_producer(tarvex_pch_test EXECUTABLE TEST)
    tarvex_add_pch_producer(tarvex_pch_test_widgets EXECUTABLE WIDGETS TEST)
  endif()
endif()

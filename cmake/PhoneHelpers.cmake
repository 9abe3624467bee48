# Shared build helpers: unit tests, fuzz targets.

include(GoogleTest)

# phone_add_test(NAME name SOURCES ... [LIBS ...] [LABELS unit|integration|gui [threads]]
#                [ENV VAR=value ...] [TIMEOUT s] [LOCK resource] [CASE_TIMEOUT Suite.Case s ...]
#                [AS_USER gtest-filter] [CPU slots] [CASE_CPU case-regex slots|busy ...] [COST n])
# Builds a GoogleTest binary and registers its cases with ctest. Every test
# gets a fresh PHONE_ROOT from the fixture helpers, never the real /kolven:
# with PHONE_ROOT_REQUIRED set, a system path reached without one aborts.
# Builds every test binary labelled "threads" (the thread sanitizer run).
add_custom_target(threaded_tests)

# Build steps that run a Qt program: offscreen, with a runtime folder of the
# build's own (else Qt makes /tmp/runtime-USER).
set(PHONE_QT_RUNTIME_DIR ${CMAKE_BINARY_DIR}/qt-runtime)
file(MAKE_DIRECTORY ${PHONE_QT_RUNTIME_DIR})
file(CHMOD ${PHONE_QT_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(PHONE_QT_TOOL_ENV QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 XDG_RUNTIME_DIR=${PHONE_QT_RUNTIME_DIR})

# Every test runs under platform/sys/testkit's isolate: its processes end
# with it, and it has a /tmp of its own where the host allows.
set(PHONE_TEST_ISOLATE ${CMAKE_BINARY_DIR}/phonetest-isolate)
# The status of a test that cannot run here (it needs root): ctest reports
# it skipped, the test's output says why in one line.
set(PHONE_TEST_SKIPPED 77)
# Every test requires this fixture: its set-up and clean-up (tests/suite)
# look for byte code the tests wrote into the checkout.
set(PHONE_TEST_FIXTURE checkout_byte_code)

# Each test takes its share of the host's cores from ctest's resource
# "cpu", in quarters of a core: ./test gives ctest four slots a core
# (--resource-spec-file) and lets as many tests start at once as it has
# slots. A test that loads a core takes a whole one; one that mostly waits
# on its peers and on real time (an integration test, unless it says
# otherwise with CPU) a quarter, so that those run beside each other
# beyond the core count. ctest run without a resource file ignores it.
set(PHONE_CPU_CORE 4)
set(PHONE_CPU_WAITS 1)
# (a build in a test, when ./test has not built it: two cores, the most a
# test asks for)
set(PHONE_CPU_BUILD 8)
function(phone_test_cpu out labels slots)
  if(NOT slots)
    if("integration" IN_LIST labels)
      set(slots ${PHONE_CPU_WAITS})
    else()
      set(slots ${PHONE_CPU_CORE})
    endif()
  endif()
  set(${out} "cpu:${slots}" PARENT_SCOPE)
endfunction()
# The order of a first run (ctest has no times of its own yet): the
# highest COST first, so that the long tests do not start last. An
# integration test is longer than a unit test unless it says otherwise.
function(phone_test_cost out labels cost)
  if(NOT cost)
    if("integration" IN_LIST labels)
      set(cost 10)
    else()
      set(cost 0)
    endif()
  endif()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()

# The test programs' own code is compiled lighter than the programs they
# test: debuggable optimisation and line tables only (file and line of a
# crash), in the build that the libraries get -O2 -g.
set(PHONE_TEST_OPTIONS)
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  set(PHONE_TEST_OPTIONS -Og -g1)
endif()

# Precompiled headers, each compiled once and reused by every target of
# its kind (phone_finish_pch hands them out once all targets are known):
# GoogleTest and the standard library for the test programs, with Qt's
# most used headers for the GUI's tests; Qt's headers for the libraries
# that link Qt. A header that does not fit a target's flags is only skipped
# by the compiler, which then reads the headers themselves.
set(PHONE_PCH_STD <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <mutex> <set> <sstream> <string> <thread> <vector>)
set(PHONE_PCH_GTEST <gtest/gtest.h>)
set(PHONE_PCH_QT <QApplication> <QDebug> <QKeyEvent> <QListView> <QMouseEvent> <QObject> <QPainter>
  <QScrollArea> <QScrollBar> <QString> <QTimer> <QWidget>)
set(PHONE_PCH_QTCORE <QByteArray> <QDebug> <QHash> <QList> <QObject> <QString> <QStringList> <QTimer>
  <QVariant>)
set(PHONE_PCH_DIR ${CMAKE_BINARY_DIR}/pch)
file(WRITE ${PHONE_PCH_DIR}/main.cpp.in "// Compiles a precompiled header of the build.\nint main() { return 0; }\n")
configure_file(${PHONE_PCH_DIR}/main.cpp.in ${PHONE_PCH_DIR}/main.cpp COPYONLY)
file(WRITE ${PHONE_PCH_DIR}/lib.cpp.in "// Compiles a precompiled header of the build.\n")
configure_file(${PHONE_PCH_DIR}/lib.cpp.in ${PHONE_PCH_DIR}/lib.cpp COPYONLY)

function(phone_pch_headers target)
  set(headers)
  foreach(h IN LISTS ARGN)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

if(NOT FUZZ)
  add_executable(phone_test_pch ${PHONE_PCH_DIR}/main.cpp)
  target_link_libraries(phone_test_pch PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  target_compile_options(phone_test_pch PRIVATE ${PHONE_TEST_OPTIONS})
  set_target_properties(phone_test_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
  phone_pch_headers(phone_test_pch ${PHONE_PCH_GTEST} ${PHONE_PCH_STD})
endif()

# The Qt kinds, made where Qt is found (deskui/).
function(phone_qt_pch)
  if(FUZZ OR TARGET phone_qt_test_pch)
    return()
  endif()
  add_executable(phone_qt_test_pch ${PHONE_PCH_DIR}/main.cpp)
  target_link_libraries(phone_qt_test_pch PRIVATE Qt6::Widgets GTest::gtest GTest::gmock Threads::Threads)
  target_compile_options(phone_qt_test_pch PRIVATE ${PHONE_TEST_OPTIONS})
  set_target_properties(phone_qt_test_pch PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  phone_pch_headers(phone_qt_test_pch ${PHONE_PCH_GTEST} ${PHONE_PCH_STD} ${PHONE_PCH_QT})
  add_executable(phone_qtcore_test_pch ${PHONE_PCH_DIR}/main.cpp)
  target_link_libraries(phone_qtcore_test_pch PRIVATE Qt6::Core GTest::gtest GTest::gmock Threads::Threads)
  target_compile_options(phone_qtcore_test_pch PRIVATE ${PHONE_TEST_OPTIONS})
  set_target_properties(phone_qtcore_test_pch PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  phone_pch_headers(phone_qtcore_test_pch ${PHONE_PCH_GTEST} ${PHONE_PCH_STD})
  add_library(phone_qtcore_lib_pch STATIC ${PHONE_PCH_DIR}/lib.cpp)
  target_link_libraries(phone_qtcore_lib_pch PRIVATE Qt6::Core)
  set_target_properties(phone_qtcore_lib_pch PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  phone_pch_headers(phone_qtcore_lib_pch ${PHONE_PCH_STD} ${PHONE_PCH_QTCORE})
  add_library(phone_qt_lib_pch STATIC ${PHONE_PCH_DIR}/lib.cpp)
  target_link_libraries(phone_qt_lib_pch PRIVATE Qt6::Widgets)
  set_target_properties(phone_qt_lib_pch PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  phone_pch_headers(phone_qt_lib_pch ${PHONE_PCH_STD} ${PHONE_PCH_QT})
endfunction()

# Whether a target, itself or through the libraries it links, links Qt
# (kind qt: its flags have -fPIC), Qt's widgets (kind qtwidgets) or has the simulated kernel's headers, which stand in
# for the system's own linux/ and asm/ ones that the standard headers in a
# precompiled header take (kind kernel).
function(phone_target_has target kind out)
  get_property(known GLOBAL PROPERTY PHONE_HAS_${kind}_${target} SET)
  if(known)
    get_property(v GLOBAL PROPERTY PHONE_HAS_${kind}_${target})
    set(${out} ${v} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY PHONE_HAS_${kind}_${target} OFF)
  set(v OFF)
  get_target_property(type ${target} TYPE)
  set(libs)
  set(dirs)
  set(props INTERFACE_LINK_LIBRARIES INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND props LINK_LIBRARIES INCLUDE_DIRECTORIES)
  endif()
  foreach(prop IN LISTS props)
    get_target_property(l ${target} ${prop})
    if(NOT l)
      continue()
    endif()
    if(prop MATCHES "LINK")
      list(APPEND libs ${l})
    else()
      list(APPEND dirs ${l})
    endif()
  endforeach()
  if(kind STREQUAL "kernel" AND PHONE_KERNEL_INCLUDE AND "${PHONE_KERNEL_INCLUDE}" IN_LIST dirs)
    set(v ON)
  endif()
  foreach(lib IN LISTS libs)
    if(v)
      break()
    endif()
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(kind STREQUAL "qtwidgets" AND lib STREQUAL "Qt6::Widgets")
      set(v ON)
    elseif(kind STREQUAL "qt" AND lib MATCHES "^Qt6::")
      set(v ON)
    elseif(TARGET ${lib} AND NOT lib MATCHES "::")
      phone_target_has(${lib} ${kind} v)
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY PHONE_HAS_${kind}_${target} ${v})
  set(${out} ${v} PARENT_SCOPE)
endfunction()

function(phone_pch_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    phone_pch_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(phone_finish_pch)
  if(FUZZ)
    return()
  endif()
  phone_pch_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^phone_(qt_|qtcore_)?(test|lib)_pch$")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(test ${t} PHONE_TEST)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    if(own)
      continue()
    endif()
    phone_target_has(${t} kernel kernel)
    if(kernel)
      continue()
    endif()
    phone_target_has(${t} qt qt)
    phone_target_has(${t} qtwidgets qtwidgets)
    # (C sources have no header of their kind)
    get_target_property(sources ${t} SOURCES)
    get_target_property(srcdir ${t} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\.c$")
        get_filename_component(src ${src} ABSOLUTE BASE_DIR ${srcdir})
        set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    if(test)
      if(qtwidgets AND TARGET phone_qt_test_pch)
        target_precompile_headers(${t} REUSE_FROM phone_qt_test_pch)
      elseif(qt AND TARGET phone_qtcore_test_pch)
        target_precompile_headers(${t} REUSE_FROM phone_qtcore_test_pch)
      elseif(NOT qt)
        target_precompile_headers(${t} REUSE_FROM phone_test_pch)
      endif()
    elseif(qtwidgets AND TARGET phone_qt_lib_pch AND type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      target_precompile_headers(${t} REUSE_FROM phone_qt_lib_pch)
    elseif(qt AND TARGET phone_qtcore_lib_pch AND type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      target_precompile_headers(${t} REUSE_FROM phone_qtcore_lib_pch)
    endif()
  endforeach()
endfunction()

function(phone_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;LOCK;AS_USER;CPU;COST" "SOURCES;LIBS;LABELS;ENV;CASE_TIMEOUT;CASE_CPU"
    ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  phone_test_cpu(cpu "${T_LABELS}" "${T_CPU}")
  phone_test_cost(cost "${T_LABELS}" "${T_COST}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_compile_options(${T_NAME} PRIVATE ${PHONE_TEST_OPTIONS})
  set_target_properties(${T_NAME} PROPERTIES PHONE_TEST ON POSITION_INDEPENDENT_CODE ON)
  # (the cases listed at build time, too)
  set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${PHONE_TEST_ISOLATE})
  add_dependencies(${T_NAME} phonetest-isolate)
  if("threads" IN_LIST T_LABELS)
    add_dependencies(threaded_tests ${T_NAME})
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} phonetestkit GTest::gtest_main GTest::gmock Threads::Threads)
  # The test's environment is compiled into the binary, so it holds however
  # the test is started (ctest, by hand, under a debugger).
  set(env PHONE_TOOLS_DIR=${PHONE_TOOLS_DIR} PHONE_SOURCE_DIR=${CMAKE_SOURCE_DIR}
      PHONE_BINARY_DIR=${CMAKE_BINARY_DIR} QT_QPA_PLATFORM=offscreen PHONE_ROOT_REQUIRED=1 ${T_ENV})
  set(envsrc "// Generated: test environment.\n#include <cstdlib>\n#include <cstring>\n#include <string>\nnamespace {\nstruct TestEnv {\n    TestEnv()\n    {\n        static const char *const vars[] = {\n")
  foreach(kv IN LISTS env)
    string(REPLACE "\\" "\\\\" kv "${kv}")
    string(REPLACE "\"" "\\\"" kv "${kv}")
    string(APPEND envsrc "            \"${kv}\",\n")
  endforeach()
  string(APPEND envsrc "        };\n        for (const char *kv : vars) {\n            const char *eq = std::strchr(kv, '=');\n            setenv(std::string(kv, eq).c_str(), eq + 1, 0);\n        }\n    }\n} testEnv;\n}  // namespace\n")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cpp CONTENT "${envsrc}")
  target_sources(${T_NAME} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_env.cpp)
  # LOCK names a resource the cases hold one at a time across all tests
  # (a peer program with fixed ports of its own).
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  # The first label goes with the discovered cases' properties (a list
  # value would be split there); further labels are added after discovery.
  list(GET T_LABELS 0 label)
  set(moreLabels ${T_LABELS})
  list(REMOVE_AT moreLabels 0)
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${label} TIMEOUT ${T_TIMEOUT} ${lock} FIXTURES_REQUIRED ${PHONE_TEST_FIXTURE}
      COST ${cost}
    DISCOVERY_TIMEOUT 60
    # Case names as gtest gives them, without the parameter's bytes.
    NO_PRETTY_VALUES)
  set(after)
  if(moreLabels)
    string(APPEND after "foreach(t IN LISTS ${T_NAME}_TESTS)\n  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS}\")\nendforeach()\n")
  endif()
  # AS_USER: the cases (a regular expression of their names) that take a
  # user's way through namespaces (phonetest/Namespaces.h), once more as
  # "as_user/..." entries. In root's run phonetest-isolate runs them as a
  # mapped user of a user namespace it makes, where a skip of theirs fails:
  # the wrapper tried that the host gives a user its namespaces (a refusal
  # is its own status 77, its line "phonetest-isolate: skipped: ..."). In a
  # user's run they skip so: its own entries are the user's way.
  if(T_AS_USER)
    string(APPEND after "foreach(t IN LISTS ${T_NAME}_TESTS)\n  if(t MATCHES [=[${T_AS_USER}]=])\n"
      "    add_test(\"as_user/\${t}\" ${PHONE_TEST_ISOLATE} $<TARGET_FILE:${T_NAME}> \"--gtest_filter=\${t}\")\n"
      "    set_tests_properties(\"as_user/\${t}\" PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}"
      " LABELS \"${T_LABELS}\" TIMEOUT ${T_TIMEOUT} ${lock} FIXTURES_REQUIRED ${PHONE_TEST_FIXTURE}"
      " COST ${cost}"
      " ENVIRONMENT \"PHONE_TEST_AS_USER=1;PHONE_TEST_MAPPED_USER=1\" SKIP_RETURN_CODE ${PHONE_TEST_SKIPPED} FAIL_REGULAR_EXPRESSION \"  SKIPPED \")\n"
      "  endif()\nendforeach()\n")
  endif()
  # CASE_TIMEOUT <case> <s> ...: a case's own time-out, so that one which
  # hangs fails alone and soon (set once the binary listed its cases).
  while(T_CASE_TIMEOUT)
    list(POP_FRONT T_CASE_TIMEOUT case seconds)
    string(APPEND after "foreach(t IN LISTS ${T_NAME}_TESTS)\n  if(t STREQUAL \"${case}\")\n    set_tests_properties(\"\${t}\" PROPERTIES TIMEOUT ${seconds})\n  endif()\nendforeach()\n")
  endwhile()
  # The cases' shares of the cores, set once the binary listed its cases.
  # CASE_CPU <cases> <slots> ...: the share of the cases whose names match
  # the regular expression, where it is not their binary's (CPU). "busy":
  # cases that make the host busier than the cores they have (busy loops
  # of their own) take the most a test asks for, one such case at a time.
  # (ctest adds up the shares set on one name, to more than a host may
  # have: of cases of one name in several binaries, the first binary's
  # takes its share, the others none.)
  string(APPEND after "foreach(t IN LISTS ${T_NAME}_TESTS)\n"
    "  get_property(seen GLOBAL PROPERTY \"phone_cpu:\${t}\" SET)\n  if(seen)\n    continue()\n  endif()\n"
    "  set_property(GLOBAL PROPERTY \"phone_cpu:\${t}\" 1)\n  set(props RESOURCE_GROUPS ${cpu})\n")
  set(chain "")
  while(T_CASE_CPU)
    list(POP_FRONT T_CASE_CPU case slots)
    set(busyLock "")
    if(slots STREQUAL "busy")
      set(slots ${PHONE_CPU_BUILD})
      set(busyLock " RESOURCE_LOCK busy_host")
      if(T_LOCK)
        message(FATAL_ERROR "${T_NAME}: a busy case takes no LOCK of its binary")
      endif()
    endif()
    phone_test_cpu(caseCpu "${T_LABELS}" ${slots})
    string(APPEND after "  ${chain}if(t MATCHES [=[${case}]=])\n    set(props RESOURCE_GROUPS ${caseCpu}${busyLock})\n")
    set(chain "else")
  endwhile()
  if(chain)
    string(APPEND after "  endif()\n")
  endif()
  string(APPEND after "  set_tests_properties(\"\${t}\" PROPERTIES \${props})\n")
  # (its "as_user/..." entry too)
  if(T_AS_USER)
    string(APPEND after "  if(t MATCHES [=[${T_AS_USER}]=])\n    set_tests_properties(\"as_user/\${t}\" PROPERTIES \${props})\n  endif()\n")
  endif()
  string(APPEND after "endforeach()\n")
  if(after)
    set(afterFile ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_cases.cmake)
    file(GENERATE OUTPUT ${afterFile} CONTENT "${after}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${afterFile})
  endif()
endfunction()

# phone_add_script_test(NAME name COMMAND ... [LABELS ...] [TIMEOUT s] [CPU slots] [COST n])
# A test run by a script or program (python peers, whole-system runs); its
# status PHONE_TEST_SKIPPED: skipped.
function(phone_add_script_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;CPU;COST" "COMMAND;LABELS;ENV" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS integration)
  endif()
  phone_test_cpu(cpu "${T_LABELS}" "${T_CPU}")
  phone_test_cost(cost "${T_LABELS}" "${T_COST}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${PHONE_TEST_ISOLATE} ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    SKIP_RETURN_CODE ${PHONE_TEST_SKIPPED} FIXTURES_REQUIRED ${PHONE_TEST_FIXTURE} RESOURCE_GROUPS ${cpu}
    COST ${cost}
    ENVIRONMENT "PHONE_TOOLS_DIR=${PHONE_TOOLS_DIR};PHONE_SOURCE_DIR=${CMAKE_SOURCE_DIR};PHONE_BINARY_DIR=${CMAKE_BINARY_DIR};PHONE_ROOT_REQUIRED=1;${T_ENV}")
endfunction()

# phone_add_fuzzer(NAME name SOURCES ... [LIBS ...] CORPUS dir)
# Only built in the clang fuzz tree (-DFUZZ=ON); in the main build the
# test fuzz_smoke_tree builds that tree (or finds it built by ./test) and
# each fuzz_smoke/NAME test runs one fuzzer briefly on a core of its own,
# side by side.
set_property(GLOBAL PROPERTY PHONE_FUZZERS "")
set_property(GLOBAL PROPERTY PHONE_FUZZ_NAMES "")
set(PHONE_FUZZ_TREE ${CMAKE_BINARY_DIR}/fuzz)
function(phone_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_CORPUS OR NOT IS_DIRECTORY "${F_CORPUS}")
    message(FATAL_ERROR "fuzzer ${F_NAME}: CORPUS must name its corpus folder")
  endif()
  if(NOT FUZZ)
    set_property(GLOBAL APPEND PROPERTY PHONE_FUZZ_NAMES ${F_NAME})
    phone_add_script_test(NAME fuzz_smoke/${F_NAME} LABELS unit TIMEOUT 300 COST 60
      COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/smoke.sh --run ${F_NAME} ${CMAKE_SOURCE_DIR} ${PHONE_FUZZ_TREE} 10)
    set_tests_properties(fuzz_smoke/${F_NAME} PROPERTIES
      FIXTURES_REQUIRED "${PHONE_TEST_FIXTURE};fuzz_tree")
  endif()
  if(FUZZ)
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    set_property(GLOBAL APPEND PROPERTY PHONE_FUZZERS "${F_NAME}|$<TARGET_FILE:${F_NAME}>|${F_CORPUS}")
  endif()
endfunction()

function(phone_finish_fuzzers)
  if(NOT FUZZ)
    # The tree's targets are the ones the tests above run, no more.
    get_property(names GLOBAL PROPERTY PHONE_FUZZ_NAMES)
    string(REPLACE ";" " " names "${names}")
    phone_add_script_test(NAME fuzz_smoke_tree LABELS unit TIMEOUT 900 COST 1000 CPU ${PHONE_CPU_BUILD}
      COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/smoke.sh --build-only --expect "${names}" ${CMAKE_SOURCE_DIR}
        ${PHONE_FUZZ_TREE})
    set_tests_properties(fuzz_smoke_tree PROPERTIES FIXTURES_SETUP fuzz_tree)
  endif()
  if(FUZZ)
    get_property(list GLOBAL PROPERTY PHONE_FUZZERS)
    set(names "")
    foreach(item IN LISTS list)
      string(REPLACE "|" ";" parts "${item}")
      list(GET parts 0 n)
      list(APPEND names ${n})
    endforeach()
    string(REPLACE ";" "\n" text "${list}")
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
    add_custom_target(fuzzers ALL)
    if(names)
      add_dependencies(fuzzers ${names})
    endif()
  endif()
endfunction()

# Folders that several parts of the system fill (common/, phonecore/config/,
# deskui/core/) keep one CMake fragment per part: every *.cmake file beside
# the folder's CMakeLists.txt, in name order.
macro(phone_include_fragments)
  file(GLOB _phone_fragments ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _phone_fragments)
  foreach(_f IN LISTS _phone_fragments)
    include(${_f})
  endforeach()
endmacro()

# Shared build helpers: unit tests, fuzz targets.

include(GoogleTest)

# phone_add_test(NAME name SOURCES ... [LIBS ...] [LABELS unit|integration|gui [threads]]
#                [ENV VAR=value ...] [TIMEOUT s] [LOCK resource] [CASE_TIMEOUT Suite.Case s ...]
#                [AS_USER gtest-filter])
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

function(phone_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;LOCK;AS_USER" "SOURCES;LIBS;LABELS;ENV;CASE_TIMEOUT" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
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
      " ENVIRONMENT \"PHONE_TEST_AS_USER=1;PHONE_TEST_MAPPED_USER=1\" SKIP_RETURN_CODE ${PHONE_TEST_SKIPPED} FAIL_REGULAR_EXPRESSION \"  SKIPPED \")\n"
      "  endif()\nendforeach()\n")
  endif()
  # CASE_TIMEOUT <case> <s> ...: a case's own time-out, so that one which
  # hangs fails alone and soon (set once the binary listed its cases).
  while(T_CASE_TIMEOUT)
    list(POP_FRONT T_CASE_TIMEOUT case seconds)
    string(APPEND after "foreach(t IN LISTS ${T_NAME}_TESTS)\n  if(t STREQUAL \"${case}\")\n    set_tests_properties(\"\${t}\" PROPERTIES TIMEOUT ${seconds})\n  endif()\nendforeach()\n")
  endwhile()
  if(after)
    set(afterFile ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_cases.cmake)
    file(GENERATE OUTPUT ${afterFile} CONTENT "${after}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${afterFile})
  endif()
endfunction()

# phone_add_script_test(NAME name COMMAND ... [LABELS ...] [TIMEOUT s])
# A test run by a script or program (python peers, whole-system runs); its
# status PHONE_TEST_SKIPPED: skipped.
function(phone_add_script_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND;LABELS;ENV" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS integration)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${PHONE_TEST_ISOLATE} ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    SKIP_RETURN_CODE ${PHONE_TEST_SKIPPED} FIXTURES_REQUIRED ${PHONE_TEST_FIXTURE}
    ENVIRONMENT "PHONE_TOOLS_DIR=${PHONE_TOOLS_DIR};PHONE_SOURCE_DIR=${CMAKE_SOURCE_DIR};PHONE_BINARY_DIR=${CMAKE_BINARY_DIR};PHONE_ROOT_REQUIRED=1;${T_ENV}")
endfunction()

# phone_add_fuzzer(NAME name SOURCES ... [LIBS ...] CORPUS dir)
# Only built in the clang fuzz tree (-DFUZZ=ON); the main build's
# fuzz_smoke test builds that tree and runs every fuzzer briefly.
set_property(GLOBAL PROPERTY PHONE_FUZZERS "")
function(phone_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_CORPUS OR NOT IS_DIRECTORY "${F_CORPUS}")
    message(FATAL_ERROR "fuzzer ${F_NAME}: CORPUS must name its corpus folder")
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

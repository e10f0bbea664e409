# Registers a GoogleTest executable's tests with CTest, one entry per test
# suite: the suite's cases run in one process, one after the other, as
# `--gtest_filter=<Suite>.*`. A test process of the application pays about a
# seventh of a CPU-second before its first case (its libraries, the Qt
# application, the web engine's set-up and shutdown), and a library layer's
# about a twentieth; per case, that was nearly half of the suite's CPU time.
#
# `ctest -R <Suite>` runs a suite. With QUENDRAL_CTEST_EACH_CASE=1 in ctest's
# environment the same executables register one entry per case instead
# ("<Suite>.<Case>"), so that `ctest -R <Suite>.<Case>` runs one case alone.
# A failing case names itself in the output ("[  FAILED  ] Suite.Case").
#
# Included by CTest (tests/CMakeLists.txt, quendral_gtest_suites), which runs
# the executable's test list when the executable is newer than the lists it
# wrote, and includes one of them.

# Runs at ctest time: lists the executable's tests and writes both lists.
function(quendral_write_gtest_lists)
  cmake_parse_arguments(_arg "" "EXECUTABLE;WORKING_DIRECTORY;SUITES_FILE;CASES_FILE;TIMEOUT;END_TO_END_LABEL" ""
    ${ARGN})
  execute_process(COMMAND "${_arg_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${_arg_WORKING_DIRECTORY}" TIMEOUT 60
    OUTPUT_VARIABLE _output RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${_arg_EXECUTABLE} --gtest_list_tests failed (${_result}):\n${_output}")
  endif()
  # Lines are "Suite." (or "Prefix/Suite.  # TypeParam = ...") and then
  # "  Case" (or "  Case/0  # GetParam() = ..."); the comments go, as they
  # may print a parameter's bytes, which differ from one run to the next.
  string(REPLACE ";" "\\;" _output "${_output}")
  string(REPLACE "\n" ";" _lines "${_output}")
  set(_suites "")
  set(_suite "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE " *#.*$" "" _line "${_line}")
    if(_line MATCHES "^  +([^ ]+)$")
      list(APPEND _cases_${_suite} "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^([^ ]+)\\.$")
      set(_suite "${CMAKE_MATCH_1}")
      list(APPEND _suites "${_suite}")
      set(_cases_${_suite} "")
    endif()
  endforeach()

  set(_suites_text "")
  set(_cases_text "")
  foreach(_suite IN LISTS _suites)
    list(LENGTH _cases_${_suite} _count)
    if(_count EQUAL 0)
      continue()
    endif()
    set(_properties "WORKING_DIRECTORY [==[${_arg_WORKING_DIRECTORY}]==]")
    if(_suite MATCHES "EndToEnd")
      string(APPEND _properties " LABELS ${_arg_END_TO_END_LABEL}")
    endif()
    # The desktop tests start the application itself under a display of their
    # own and time its window and its closes: beside a whole suite's start on
    # every core its first show has missed their limits, so they run alone.
    if(_suite MATCHES "^Desktop")
      string(APPEND _properties " RUN_SERIAL TRUE")
    endif()
    foreach(_case IN LISTS _cases_${_suite})
      string(APPEND _cases_text
        "add_test([==[${_suite}.${_case}]==] [==[${_arg_EXECUTABLE}]==] [==[--gtest_filter=${_suite}.${_case}]==])\n"
        "set_tests_properties([==[${_suite}.${_case}]==] PROPERTIES ${_properties} TIMEOUT ${_arg_TIMEOUT}"
        " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endforeach()
    # Each case keeps the whole limit for itself, and every further one adds
    # a quarter of it: a hang is still stopped, a long suite on a slow machine
    # is not.
    math(EXPR _timeout "${_arg_TIMEOUT} + (${_count} - 1) * ${_arg_TIMEOUT} / 4")
    string(APPEND _suites_text
      "add_test([==[${_suite}]==] [==[${_arg_EXECUTABLE}]==] [==[--gtest_filter=${_suite}.*]==])\n"
      "set_tests_properties([==[${_suite}]==] PROPERTIES ${_properties} TIMEOUT ${_timeout})\n")
    # A suite of one case that skips it is reported as skipped, as a case of
    # its own is; in a longer suite the skip would hide the others' results
    # (a failure among them too), so the suite passes or fails on its cases.
    if(_count EQUAL 1)
      string(APPEND _suites_text
        "set_tests_properties([==[${_suite}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
  endforeach()
  file(WRITE "${_arg_SUITES_FILE}" "${_suites_text}")
  file(WRITE "${_arg_CASES_FILE}" "${_cases_text}")
endfunction()

# Guardrail over the CTest registration of the test executables
# (cmake/GTestSuites.cmake), run by CTest:
#
#   cmake -DQUENDRAL_LISTER=<fake executable> -DQUENDRAL_WORK=<scratch folder> -P cmake/CheckGTestSuites.cmake
#
# The fake answers --gtest_list_tests with suites of several cases, of one
# case, a value-parameterised and a typed one. Each suite must become one entry
# that runs exactly its cases, each case one entry of the per-case list; suites
# named "...EndToEnd..." carry the label; only a suite of one case may be
# reported as skipped (in a longer one a skip would hide the others' results),
# and a suite's time limit grows with its cases.
cmake_minimum_required(VERSION 3.25)

foreach(_variable QUENDRAL_LISTER QUENDRAL_WORK)
  if(NOT ${_variable})
    message(FATAL_ERROR "${_variable} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/GTestSuites.cmake)
file(REMOVE_RECURSE ${QUENDRAL_WORK})
file(MAKE_DIRECTORY ${QUENDRAL_WORK})
quendral_write_gtest_lists(EXECUTABLE ${QUENDRAL_LISTER} WORKING_DIRECTORY ${QUENDRAL_WORK}
  SUITES_FILE ${QUENDRAL_WORK}/suites.cmake CASES_FILE ${QUENDRAL_WORK}/cases.cmake TIMEOUT 120
  END_TO_END_LABEL endtoend)
file(READ ${QUENDRAL_WORK}/suites.cmake _suites)
file(READ ${QUENDRAL_WORK}/cases.cmake _cases)

set(_faults 0)
function(_expect text what)
  string(FIND "${text}" "${what}" _at)
  if(_at EQUAL -1)
    message("missing: ${what}")
    math(EXPR _faults "${_faults} + 1")
    set(_faults ${_faults} PARENT_SCOPE)
  endif()
endfunction()
function(_count out text pattern)
  string(REGEX MATCHALL "${pattern}" _matches "${text}")
  list(LENGTH _matches _length)
  set(${out} ${_length} PARENT_SCOPE)
endfunction()

_expect("${_suites}" "add_test([==[FilesTest]==] [==[${QUENDRAL_LISTER}]==] [==[--gtest_filter=FilesTest.*]==])")
_expect("${_suites}" "[==[--gtest_filter=Providers/ClientEndToEndTest.*]==]")
_expect("${_suites}" "[==[--gtest_filter=Typed/0.*]==]")
_expect("${_suites}" "set_tests_properties([==[FilesTest]==] PROPERTIES WORKING_DIRECTORY [==[${QUENDRAL_WORK}]==] TIMEOUT 180)")
_expect("${_suites}" "set_tests_properties([==[Providers/ClientEndToEndTest]==] PROPERTIES WORKING_DIRECTORY [==[${QUENDRAL_WORK}]==] LABELS endtoend TIMEOUT 150)")
_expect("${_suites}" "set_tests_properties([==[DraftJourneyEndToEndTest]==] PROPERTIES SKIP_REGULAR_EXPRESSION")
_expect("${_cases}" "add_test([==[Providers/ClientEndToEndTest.AnswersAreRead/gemini]==] [==[${QUENDRAL_LISTER}]==] [==[--gtest_filter=Providers/ClientEndToEndTest.AnswersAreRead/gemini]==])")
_expect("${_cases}" "[==[--gtest_filter=FilesTest.RefusesAPathOutsideTheRoot]==]")
_count(_suite_count "${_suites}" "add_test\\(")
_count(_case_count "${_cases}" "add_test\\(")
_count(_suite_labels "${_suites}" "LABELS endtoend")
_count(_case_labels "${_cases}" "LABELS endtoend")
_count(_suite_skips "${_suites}" "SKIP_REGULAR_EXPRESSION")
_count(_case_skips "${_cases}" "SKIP_REGULAR_EXPRESSION")
_count(_comments "${_suites}${_cases}" "#")
if(NOT _case_skips EQUAL _case_count OR NOT _comments EQUAL 0)
  message("every case must be reported as skipped when it skips, and no comment of the list may reach a name")
  math(EXPR _faults "${_faults} + 1")
endif()
message("gtest suites: suites ${_suite_count}, cases ${_case_count}, end-to-end suites ${_suite_labels},"
  " end-to-end cases ${_case_labels}, suites reported as skipped ${_suite_skips}, faults ${_faults}")

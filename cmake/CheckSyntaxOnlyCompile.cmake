# Guardrail over the include check's launcher (cmake/compile-syntax-only), run
# by CTest:
#
#   cmake -DQUENDRAL_LAUNCHER=<launcher> -DQUENDRAL_COMPILER=<c++> -DQUENDRAL_FIXTURES=<folder>
#         -DQUENDRAL_WORK=<scratch folder> -P cmake/CheckSyntaxOnlyCompile.cmake
#
# Compiles each header of the fixture folder alone through the launcher, the
# way tests/CMakeLists.txt makes the include check compile a header (a source
# that includes it twice). A header whose name starts with "Broken" must fail
# with the compiler's own error and leave no object; any other must pass and
# leave one. A launcher that swallowed a failure, or passed without compiling,
# would let a header that does not compile alone through CI.
cmake_minimum_required(VERSION 3.25)

foreach(_variable QUENDRAL_LAUNCHER QUENDRAL_COMPILER QUENDRAL_FIXTURES QUENDRAL_WORK)
  if(NOT ${_variable})
    message(FATAL_ERROR "${_variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${QUENDRAL_WORK})
file(MAKE_DIRECTORY ${QUENDRAL_WORK})
file(GLOB _headers ${QUENDRAL_FIXTURES}/*.h)
set(_count 0)
set(_failed 0)
set(_faults 0)
foreach(_header IN LISTS _headers)
  math(EXPR _count "${_count} + 1")
  get_filename_component(_name ${_header} NAME_WE)
  set(_source ${QUENDRAL_WORK}/${_name}.cpp)
  set(_object ${QUENDRAL_WORK}/${_name}.cpp.o)
  file(WRITE ${_source} "#include \"${_header}\"\n#include \"${_header}\"\n")
  # A stale object must not pass for a fresh one.
  file(WRITE ${_object} "")
  execute_process(
    COMMAND ${QUENDRAL_LAUNCHER} ${QUENDRAL_COMPILER} -std=c++20 -Wall -Wextra -Werror -o ${_object} -c ${_source}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  if(_name MATCHES "^Broken")
    if(_result EQUAL 0 OR NOT _output MATCHES "error:" OR EXISTS ${_object})
      message("${_name}.h: passed the include check, or failed without the compiler's error, or left an object")
      math(EXPR _faults "${_faults} + 1")
    else()
      math(EXPR _failed "${_failed} + 1")
    endif()
  elseif(NOT _result EQUAL 0 OR NOT EXISTS ${_object})
    message("${_name}.h: failed the include check or left no object:\n${_output}")
    math(EXPR _faults "${_faults} + 1")
  endif()
endforeach()
message("syntax-only include check: ${_count} headers, failed as expected ${_failed}, faults ${_faults}")

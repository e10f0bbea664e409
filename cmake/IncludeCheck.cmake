# Guardrail: every file of the library layers compiles on its own. The unity
# batches hide a file that uses a name without including its header when an
# earlier file of its batch happens to include it; this check compiles each
# .cpp file alone (which also checks the header it starts with), and each
# header without a .cpp file of its own, included twice.
#
# With QUENDRAL_INCLUDE_CHECK on, the layers themselves compile file by file
# (quendral_unity), so their objects check every .cpp file and only the headers
# without one are left here, in the default build. scripts/fuzz configures its
# clang build so, and CI's fuzz build is thus its include check too: no file
# compiles once more for it. Otherwise (the ci preset) the check stays out of
# the default build (`--target QuendralIncludeCheck`) and compiles every file
# syntax-only (cmake/compile-syntax-only): every file is parsed, checked and
# its templates instantiated, as in a real compile, but no code is generated,
# which halves its cost. The headers alone always compile so; the compiler
# cache keeps those compiles too, and an empty object stands in for each, so a
# run after a change checks only the files it touched.
set(QUENDRAL_SYNTAX_ONLY_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/compile-syntax-only ${CMAKE_CXX_COMPILER_LAUNCHER})
set(_include_check_targets)
foreach(_layer QuendralFoundation QuendralCore QuendralDomain QuendralWorkflowCore)
  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${_layer}/*.cpp)
  file(GLOB_RECURSE _headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${_layer}/*.h)
  set(_alone)
  foreach(_header IN LISTS _headers)
    string(REGEX REPLACE "\\.h$" ".cpp" _own ${_header})
    if(NOT EXISTS ${_own})
      file(RELATIVE_PATH _name ${CMAKE_SOURCE_DIR}/src ${_header})
      string(MAKE_C_IDENTIFIER ${_name} _id)
      set(_generated ${CMAKE_BINARY_DIR}/IncludeCheck/${_id}.cpp)
      file(CONFIGURE OUTPUT ${_generated} CONTENT "#include \"${_name}\"\n#include \"${_name}\"\n")
      list(APPEND _alone ${_generated})
    endif()
  endforeach()
  if(QUENDRAL_INCLUDE_CHECK)
    if(NOT _alone)
      list(APPEND _include_check_targets ${_layer})
      continue()
    endif()
    add_library(${_layer}IncludeCheck OBJECT ${_alone})
  else()
    add_library(${_layer}IncludeCheck OBJECT EXCLUDE_FROM_ALL ${_cpp} ${_alone})
  endif()
  get_target_property(_libraries ${_layer} LINK_LIBRARIES)
  target_link_libraries(${_layer}IncludeCheck PRIVATE ${_layer} ${_libraries})
  quendral_warnings(${_layer}IncludeCheck)
  set_target_properties(${_layer}IncludeCheck PROPERTIES CXX_COMPILER_LAUNCHER "${QUENDRAL_SYNTAX_ONLY_LAUNCHER}")
  list(APPEND _include_check_targets ${_layer}IncludeCheck)
endforeach()
add_custom_target(QuendralIncludeCheck DEPENDS ${_include_check_targets})

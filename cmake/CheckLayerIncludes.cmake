# Guardrail run by CTest: includes go only down the layers, and Qt stays in
# the application layer.
#
#   cmake -DQUENDRAL_ROOT=<source tree> -P cmake/CheckLayerIncludes.cmake
#
# Every .h and .cpp below src/<Layer>/ and tests/<Layer>/ is read; a file may
# include headers of its own layer and the layers before it in this list:
set(_layers QuendralFoundation QuendralCore QuendralDomain QuendralWorkflowCore QuendralMornex)
set(_application QuendralMornex)

if(NOT QUENDRAL_ROOT)
  message(FATAL_ERROR "QUENDRAL_ROOT is not set")
endif()

set(_upward 0)
set(_qt 0)
set(_relative 0)
set(_files 0)
foreach(_top src tests)
  foreach(_layer IN LISTS _layers)
    list(FIND _layers ${_layer} _rank)
    file(GLOB_RECURSE _sources ${QUENDRAL_ROOT}/${_top}/${_layer}/*.h ${QUENDRAL_ROOT}/${_top}/${_layer}/*.cpp)
    foreach(_file IN LISTS _sources)
      math(EXPR _files "${_files} + 1")
      file(RELATIVE_PATH _shown ${QUENDRAL_ROOT} ${_file})
      file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(_line IN LISTS _includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _header "${_line}")
        # A header named from the include path by its layer folder.
        if(_header MATCHES "^(Quendral[A-Za-z]+)/")
          list(FIND _layers ${CMAKE_MATCH_1} _included)
          if(_included GREATER _rank)
            message("${_shown}: ${_layer} includes \"${_header}\" of the later layer ${CMAKE_MATCH_1}")
            math(EXPR _upward "${_upward} + 1")
          endif()
        endif()
        # "../" would reach another layer without naming it.
        if(_header MATCHES "(^|/)\\.\\./")
          message("${_shown}: includes \"${_header}\" by a relative path; name the layer folder instead")
          math(EXPR _relative "${_relative} + 1")
        endif()
        if(NOT _layer STREQUAL _application AND _header MATCHES "^(Qt[A-Za-z0-9]*/|Q[A-Z][A-Za-z0-9]*$|q[a-z0-9_]+\\.h$)")
          message("${_shown}: ${_layer} includes the Qt header <${_header}>; Qt belongs to ${_application} only")
          math(EXPR _qt "${_qt} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

message("layer include rules: ${_files} files, later-layer includes ${_upward}, Qt includes below the application ${_qt}, relative includes ${_relative}")
if(_files EQUAL 0)
  message(FATAL_ERROR "no source files below ${QUENDRAL_ROOT}")
elseif(_upward GREATER 0 OR _qt GREATER 0 OR _relative GREATER 0)
  message(FATAL_ERROR "an include breaks the layer rules (see above)")
endif()

# Guardrail: every test and benchmark file compiles on its own. The tests, their
# fakes and the benchmarks compile in unity batches, where a file that uses a
# name without bringing it in (an include, or a using such as
# std::chrono_literals for `1ms`) compiles only while an earlier file of its
# batch happens to bring it: another preset's batches, or a file added before
# it, break the build. `--target QuendralTestFilesAlone` compiles each of those
# files alone, syntax-only (cmake/compile-syntax-only, as the include check of
# the library layers does); CI runs it (.ci/run). A test file is read over its
# executable's precompiled header (tests/CMakeLists.txt), which every preset
# builds it with: its own includes, usings and file-local names are checked,
# at about half the parse of a file read without it.

# An object library, outside the default build, that compiles `files` alone
# syntax-only; the caller links it as the files' own target is linked. A file
# its batches mark as a header (a folder's library that lists its own files
# beside its batches) is compiled through a source that includes it alone.
function(quendral_files_alone target)
  set(_sources)
  foreach(_file IN LISTS ARGN)
    get_source_file_property(_header ${_file} HEADER_FILE_ONLY)
    if(_header)
      file(RELATIVE_PATH _name ${CMAKE_SOURCE_DIR} ${_file})
      string(MAKE_C_IDENTIFIER ${_name} _id)
      set(_alone ${CMAKE_CURRENT_BINARY_DIR}/${target}/${_id}.cpp)
      file(CONFIGURE OUTPUT ${_alone} CONTENT "#include \"${_file}\"\n")
      list(APPEND _sources ${_alone})
    else()
      list(APPEND _sources ${_file})
    endif()
  endforeach()
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${_sources})
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${QUENDRAL_SYNTAX_ONLY_LAUNCHER}")
  set_property(GLOBAL APPEND PROPERTY QUENDRAL_TEST_FILES_ALONE ${target})
endfunction()

# The one target over them all, once every folder has made its own.
function(quendral_files_alone_target)
  get_property(_files_alone GLOBAL PROPERTY QUENDRAL_TEST_FILES_ALONE)
  if(_files_alone)
    add_custom_target(QuendralTestFilesAlone DEPENDS ${_files_alone})
  endif()
endfunction()

# Unity batches written here rather than by CMake's UNITY_BUILD. CMake's batch
# sources include each file by its absolute path, and the compiler cache
# hashes that text, so a clone at another path (every CI run, every worktree)
# compiled every batch again. These batches include each file relative to an
# include root, or to the batch's own folder, so that a batch reads the same
# wherever the tree lies and the cache serves it to every clone. A compile
# error still names the file it is in ("In file included from ...").

# Writes a batch source `batch` that includes `files` relative to `root`, which
# must be on the include path of the batch (or be the batch's own folder), and
# makes its object depend on them.
# Rewritten only when its text changes, so a new configure rebuilds nothing.
function(quendral_write_batch batch root)
  set(_text "// One translation unit of several files, written by CMake (cmake/UnityBatches.cmake).\n")
  foreach(_file IN LISTS ARGN)
    file(RELATIVE_PATH _relative ${root} ${_file})
    if(_relative MATCHES "^\\.\\./")
      message(FATAL_ERROR "${_file} is not below ${root}, the include root of ${batch}")
    endif()
    string(APPEND _text "#include \"${_relative}\"\n")
  endforeach()
  set(_old "")
  if(EXISTS ${batch})
    file(READ ${batch} _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${batch} "${_text}")
  endif()
  # The compiler's dependency file names them too, but only after a first
  # compile: generated files must exist before their batch compiles.
  set_source_files_properties(${batch} PROPERTIES OBJECT_DEPENDS "${ARGN}")
endfunction()

# Deletes the batch sources of `folder` that a former configure wrote and this
# one did not (`keep`), so that the folder shows only what the build compiles.
function(quendral_remove_stale_batches folder)
  file(GLOB _written ${folder}/batch_*.cpp)
  foreach(_file IN LISTS _written)
    if(NOT _file IN_LIST ARGN)
      file(REMOVE ${_file})
    endif()
  endforeach()
endfunction()

# Cuts `files` into batches of `size` files in their order (0: one batch),
# writes batch number n as `<prefix><n>.cpp`, including the files relative to
# `root`, and sets `out` to the batch sources.
function(quendral_cut_batches out prefix root size)
  set(_files ${ARGN})
  list(LENGTH _files _count)
  if(size LESS_EQUAL 0)
    set(size ${_count})
  endif()
  set(_batches "")
  set(_index 0)
  while(_index LESS _count)
    math(EXPR _last "${_index} + ${size} - 1")
    if(_last GREATER_EQUAL _count)
      math(EXPR _last "${_count} - 1")
    endif()
    set(_members "")
    foreach(_member RANGE ${_index} ${_last})
      list(GET _files ${_member} _file)
      list(APPEND _members ${_file})
    endforeach()
    list(LENGTH _batches _number)
    quendral_write_batch(${prefix}${_number}.cpp ${root} ${_members})
    list(APPEND _batches ${prefix}${_number}.cpp)
    math(EXPR _index "${_last} + 1")
  endwhile()
  get_filename_component(_folder ${prefix}x DIRECTORY)
  quendral_remove_stale_batches(${_folder} ${_batches})
  set(${out} ${_batches} PARENT_SCOPE)
endfunction()

# Compiles the .cpp files of `target` (a library layer, included as
# "<Layer>/<Folder>/<File>.cpp" through the src folder) in batches of
# QUENDRAL_UNITY_BATCH_SIZE files, in the order the target lists them. The
# files stay in the target as headers, so that editors still see them.
function(quendral_library_batches target)
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  quendral_cut_batches(_batches ${CMAKE_CURRENT_BINARY_DIR}/${target}Batches/batch_ ${CMAKE_SOURCE_DIR}/src
    ${QUENDRAL_UNITY_BATCH_SIZE} ${_sources})
  set_source_files_properties(${_sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${_batches})
endfunction()

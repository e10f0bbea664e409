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
# `root`, and sets `out` to the batch sources. Other batch sources in the
# batches' folder are deleted, unless KEEP_STALE follows the files (the caller
# writes more batches there and deletes the stale ones itself).
function(quendral_cut_batches out prefix root size)
  set(_files ${ARGN})
  set(_keep_stale OFF)
  if(KEEP_STALE IN_LIST _files)
    list(REMOVE_ITEM _files KEEP_STALE)
    set(_keep_stale ON)
  endif()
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
  if(NOT _keep_stale)
    get_filename_component(_folder ${prefix}x DIRECTORY)
    quendral_remove_stale_batches(${_folder} ${_batches})
  endif()
  set(${out} ${_batches} PARENT_SCOPE)
endfunction()

# Cuts `files` (sorted) into groups of whole folders that batches of up to
# `size` files never cross: a group closes after a folder once it holds four
# batches' worth of files and the folder's name hashes to an even number, or
# once it holds eight.
# The closing points depend on the folders' names, not on their positions, so
# a file added to or removed from one group changes that group's batches
# alone and the compiler cache keeps serving the others; and a group mixes
# neighbouring folders, so that a folder of two files still shares a batch.
# Sets `out` to the group numbers and `<out>_<n>` to the files of group n.
function(quendral_folder_groups out size)
  set(_groups 0)
  set(_group 0)
  set(_count 0)
  set(_files_0 "")
  set(_folder "")
  foreach(_file IN LISTS ARGN)
    get_filename_component(_file_folder ${_file} DIRECTORY)
    if(NOT _folder STREQUAL "" AND NOT _file_folder STREQUAL _folder)
      string(MD5 _hash "${_folder_name}")
      string(SUBSTRING ${_hash} 0 4 _hash)
      math(EXPR _even "0x${_hash} % 2")
      math(EXPR _least "${size} * 4")
      math(EXPR _most "${size} * 8")
      if((_count GREATER_EQUAL _least AND _even EQUAL 0) OR _count GREATER_EQUAL _most)
        math(EXPR _group "${_group} + 1")
        list(APPEND _groups ${_group})
        set(_files_${_group} "")
        set(_count 0)
      endif()
    endif()
    set(_folder ${_file_folder})
    # Hashed without the tree's own location, so every clone cuts alike.
    string(REGEX REPLACE "^.*/(src|tests)/" "" _folder_name "${_folder}")
    list(APPEND _files_${_group} ${_file})
    math(EXPR _count "${_count} + 1")
  endforeach()
  foreach(_group IN LISTS _groups)
    set(${out}_${_group} ${_files_${_group}} PARENT_SCOPE)
  endforeach()
  set(${out} ${_groups} PARENT_SCOPE)
endfunction()

# Compiles the .cpp files of `target` (a library layer, included as
# "<Layer>/<Folder>/<File>.cpp" through the src folder) in batches of up to
# QUENDRAL_UNITY_BATCH_SIZE files of one group of folders
# (quendral_folder_groups; 0: the whole layer in one batch). The files stay in
# the target as headers, so that editors still see them.
function(quendral_library_batches target)
  get_target_property(_sources ${target} SOURCES)
  list(FILTER _sources INCLUDE REGEX "\\.cpp$")
  list(SORT _sources)
  set(_folder ${CMAKE_CURRENT_BINARY_DIR}/${target}Batches)
  set(_batches "")
  if(QUENDRAL_UNITY_BATCH_SIZE LESS_EQUAL 0)
    quendral_cut_batches(_batches ${_folder}/batch_ ${CMAKE_SOURCE_DIR}/src 0 ${_sources})
  else()
    quendral_folder_groups(_groups ${QUENDRAL_UNITY_BATCH_SIZE} ${_sources})
    foreach(_group IN LISTS _groups)
      list(GET _groups_${_group} 0 _first)
      get_filename_component(_first ${_first} DIRECTORY)
      file(RELATIVE_PATH _name ${CMAKE_SOURCE_DIR}/src ${_first})
      string(MAKE_C_IDENTIFIER "${_name}" _name)
      quendral_cut_batches(_group_batches ${_folder}/batch_${_name}_ ${CMAKE_SOURCE_DIR}/src
        ${QUENDRAL_UNITY_BATCH_SIZE} ${_groups_${_group}} KEEP_STALE)
      list(APPEND _batches ${_group_batches})
    endforeach()
    quendral_remove_stale_batches(${_folder} ${_batches})
  endif()
  set_source_files_properties(${_sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${_batches})
endfunction()

# Batches for files that may define file-local names of one spelling (the
# test executables, the application layer): sets `out` to the sources that
# compile `files` (sorted), a batch source for each batch of two or more files
# and the files that compile alone, and `out`_BATCHED to the files in batches.
# Batches of up to `size` files never cross a group of folders
# (quendral_folder_groups) and are named by the group's first folder and
# their number in it. In a batch every file sees the file-local names of the
# files before it, where they can hide or outbid a name it means to reach
# elsewhere; so a file joins a batch only when none of its file-local names is
# a word of another member and no member's file-local name is a word of its
# own (comments and strings count: cautious on purpose). Files with a "using
# namespace" (the standard library's too: a file that writes `1ms` without
# std::chrono_literals of its own then fails in every preset's batches alike,
# where behind such a file it compiled in some) or a macro of their own go last
# in a batch, so that they change no other file's names, and a batch takes more than one of them only when
# they define no macro and their using-directives are the same lines. Namespace aliases count as
# file-local names, except that files may share one that names the same
# namespace ("namespace fs = std::filesystem;"), and so do type aliases, which
# files may share when they name the same type in the same words
# ("using Lines = std::vector<std::string>;"). A file with compile
# definitions of its own compiles alone, as a batch would drop them, and so
# does one marked SKIP_UNITY_BUILD_INCLUSION (CMake's own property). The
# batch sources lie in `folder` and include the files relative to `root`,
# which must be on the include path of every batch.
include(${CMAKE_CURRENT_LIST_DIR}/FileLocalNames.cmake)

# The scans below read every source file line by line with regular
# expressions in CMake's own language, and were most of a configure's time,
# though between two configures nearly every file reads as before. So each
# scan's result is kept in the build folder (UnityBatchScans.cmake) under the
# hash of the text it read, and a configure scans only the files whose text
# it has not seen; the results it used replace the kept ones when it ends. A
# change to the scans' own code (this file or FileLocalNames.cmake) drops
# them all.
set_property(GLOBAL PROPERTY QUENDRAL_SCAN_CODE ${CMAKE_CURRENT_LIST_DIR}/UnityBatches.cmake
  ${CMAKE_CURRENT_LIST_DIR}/FileLocalNames.cmake)

# Sets `out` to CMake code that reads back as the one argument `value`,
# whatever text it holds: a bracket argument whose closing bracket the text
# lacks. The line break after the opening bracket is not part of the value.
function(quendral_bracket_argument value out)
  set(_fence "=")
  string(FIND "${value}" "]${_fence}]" _at)
  while(_at GREATER -1)
    string(APPEND _fence "=")
    string(FIND "${value}" "]${_fence}]" _at)
  endwhile()
  set(${out} "[${_fence}[\n${value}]${_fence}]" PARENT_SCOPE)
endfunction()

# Reads the kept results once per configure, and saves them when it ends.
function(quendral_scan_cache_open)
  get_property(_open GLOBAL PROPERTY QUENDRAL_SCAN_CACHE SET)
  if(_open)
    return()
  endif()
  set(_cache ${CMAKE_BINARY_DIR}/UnityBatchScans.cmake)
  set_property(GLOBAL PROPERTY QUENDRAL_SCAN_CACHE ${_cache})
  get_property(_code GLOBAL PROPERTY QUENDRAL_SCAN_CODE)
  set(_version "")
  foreach(_code_file IN LISTS _code)
    file(MD5 ${_code_file} _code_hash)
    string(APPEND _version ${_code_hash})
  endforeach()
  string(MD5 _version "${_version}")
  set_property(GLOBAL PROPERTY QUENDRAL_SCAN_VERSION ${_version})
  set_property(GLOBAL PROPERTY QUENDRAL_SCAN_USED "")
  set_property(GLOBAL PROPERTY QUENDRAL_SCAN_KEPT 0)
  # Read as text, not included, so that the build does not take it for an
  # input of the configure.
  if(EXISTS ${_cache})
    file(READ ${_cache} _kept)
    string(FIND "${_kept}" "\n" _first_line_end)
    string(SUBSTRING "${_kept}" 0 ${_first_line_end} _kept_version)
    if(_kept_version STREQUAL "# ${_version}")
      cmake_language(EVAL CODE "${_kept}")
    endif()
  endif()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quendral_scan_cache_save)
endfunction()

# Writes the results this configure used, unless they are the ones kept.
function(quendral_scan_cache_save)
  get_property(_cache GLOBAL PROPERTY QUENDRAL_SCAN_CACHE)
  get_property(_version GLOBAL PROPERTY QUENDRAL_SCAN_VERSION)
  get_property(_used GLOBAL PROPERTY QUENDRAL_SCAN_USED)
  get_property(_kept GLOBAL PROPERTY QUENDRAL_SCAN_KEPT)
  get_property(_scanned GLOBAL PROPERTY QUENDRAL_SCAN_SCANNED)
  list(REMOVE_DUPLICATES _used)
  list(LENGTH _used _count)
  if(NOT _scanned AND _count EQUAL _kept)
    return()
  endif()
  # The first line names the version of the scans; the rest sets the results.
  file(WRITE ${_cache}.new "# ${_version}\n# The kept results of cmake/UnityBatches.cmake's scans, by the hash of the text scanned.\n")
  file(APPEND ${_cache}.new "set_property(GLOBAL PROPERTY QUENDRAL_SCAN_KEPT ${_count})\n")
  # Written key by key: text appended to one long string is copied whole each time.
  foreach(_key IN LISTS _used)
    get_property(_fields GLOBAL PROPERTY QUENDRAL_SCAN_${_key})
    set(_text "")
    string(APPEND _text "set_property(GLOBAL PROPERTY QUENDRAL_SCAN_${_key} ${_fields})\n")
    foreach(_field IN LISTS _fields)
      get_property(_value GLOBAL PROPERTY QUENDRAL_SCAN_${_key}_${_field})
      quendral_bracket_argument("${_value}" _argument)
      string(APPEND _text "set_property(GLOBAL PROPERTY QUENDRAL_SCAN_${_key}_${_field} ${_argument})\n")
    endforeach()
    file(APPEND ${_cache}.new "${_text}")
  endforeach()
  file(RENAME ${_cache}.new ${_cache})
endfunction()

# Sets `out` to the hash of the text of `file`, read once per configure.
function(quendral_scan_hash file out)
  get_property(_hash GLOBAL PROPERTY QUENDRAL_SCAN_HASH_${file})
  if(NOT _hash)
    file(MD5 ${file} _hash)
    set_property(GLOBAL PROPERTY QUENDRAL_SCAN_HASH_${file} ${_hash})
  endif()
  set(${out} ${_hash} PARENT_SCOPE)
endfunction()

# Sets `found` to whether a result is kept under `key` and, when it is, each
# variable named after `found` to that field of it.
function(quendral_scan_recall key found)
  quendral_scan_cache_open()
  get_property(_fields GLOBAL PROPERTY QUENDRAL_SCAN_${key})
  if(NOT _fields STREQUAL "${ARGN}")
    set(${found} OFF PARENT_SCOPE)
    return()
  endif()
  foreach(_field IN LISTS _fields)
    get_property(_value GLOBAL PROPERTY QUENDRAL_SCAN_${key}_${_field})
    set(${_field} "${_value}" PARENT_SCOPE)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUENDRAL_SCAN_USED ${key})
  set(${found} ON PARENT_SCOPE)
endfunction()

# Keeps the caller's variables named after `key` as the result under `key`.
macro(quendral_scan_keep key)
  set_property(GLOBAL PROPERTY QUENDRAL_SCAN_${key} ${ARGN})
  foreach(_scan_field IN ITEMS ${ARGN})
    set_property(GLOBAL PROPERTY QUENDRAL_SCAN_${key}_${_scan_field} "${${_scan_field}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUENDRAL_SCAN_USED ${key})
  set_property(GLOBAL PROPERTY QUENDRAL_SCAN_SCANNED ON)
endmacro()

# The words of `file` that unqualified name lookup could bind to a file-local
# name of another file: its identifiers outside comments and string and
# character literals, less those named after ".", "->" or a qualifier
# ("x.name", "p->name", "Type::name"), which member and qualified lookup
# never take from a file-local name. A name after a leading "::" counts, as
# the global namespace reaches into the unnamed one. A file with a raw string
# whose end cannot be found counts every word: more words only make the
# batches more cautious.
function(quendral_unqualified_words file out)
  file(READ ${file} _text)
  set(_code "")
  while(_text MATCHES "R\"([^ ()\\\t\n\"]*)\\(")
    set(_open "R\"${CMAKE_MATCH_1}(")
    set(_close ")${CMAKE_MATCH_1}\"")
    string(FIND "${_text}" "${_open}" _at)
    string(SUBSTRING "${_text}" 0 ${_at} _before)
    string(APPEND _code "${_before} ")
    string(LENGTH "${_open}" _length)
    math(EXPR _at "${_at} + ${_length}")
    string(SUBSTRING "${_text}" ${_at} -1 _text)
    string(FIND "${_text}" "${_close}" _at)
    if(_at EQUAL -1)
      file(READ ${file} _code)
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" _words "${_code}")
      set(${out} ${_words} PARENT_SCOPE)
      return()
    endif()
    string(LENGTH "${_close}" _length)
    math(EXPR _at "${_at} + ${_length}")
    string(SUBSTRING "${_text}" ${_at} -1 _text)
  endwhile()
  string(APPEND _code "${_text}")
  # The leftmost of a comment or a literal goes first, so a quote inside a
  # comment, or "//" inside a string, is read as what it is.
  string(REGEX REPLACE "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"|'(\\\\[^'\n]+|[^'\\\\\n])'" " " _code "${_code}")
  string(REGEX REPLACE "(\\.|->)[ \t\n]*~?[A-Za-z_][A-Za-z0-9_]*" " " _code "${_code}")
  set(_previous "")
  while(NOT _code STREQUAL _previous)
    set(_previous "${_code}")
    string(REGEX REPLACE "([A-Za-z0-9_>])[ \t\n]*::[ \t\n]*~?[A-Za-z_][A-Za-z0-9_]*" "\\1" _code "${_code}")
  endwhile()
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" _words "${_code}")
  set(${out} ${_words} PARENT_SCOPE)
endfunction()

# Sets `out` to the names declared in the first column of every block of
# namespace `ns` (by its last name: "quendral::run_setup_test" is
# "run_setup_test") in the files below src/ and tests/, as
# quendral_file_local_names reads a file's unnamed namespace, and
# `out`_KNOWN to whether those are all its names. They are not when the
# namespace is opened nowhere there, is the project's own, or holds a
# using-directive, an unscoped enumeration, a typedef or a macro, whose names
# the lines do not show.
function(quendral_namespace_names ns out)
  get_property(_indexed GLOBAL PROPERTY QUENDRAL_NAMESPACE_INDEXED)
  if(NOT _indexed)
    file(GLOB_RECURSE _indexed_files ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
      ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp)
    foreach(_indexed_file IN LISTS _indexed_files)
      # The guardrails' fixture trees are never compiled with the rest.
      string(FIND "${_indexed_file}" "${CMAKE_SOURCE_DIR}/tests/guardrails/" _fixture)
      if(_fixture EQUAL 0)
        continue()
      endif()
      quendral_scan_hash(${_indexed_file} _hash)
      quendral_scan_recall(${_hash}_opened _kept opened)
      if(NOT _kept)
        file(STRINGS ${_indexed_file} _openers REGEX "^namespace[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*{")
        set(opened "")
        foreach(_opener IN LISTS _openers)
          string(REGEX REPLACE "^namespace[ \t]+([A-Za-z_][A-Za-z0-9_:]*)[ \t]*{.*$" "\\1" _opened "${_opener}")
          string(REGEX REPLACE "^.*::" "" _opened "${_opened}")
          list(APPEND opened ${_opened})
        endforeach()
        quendral_scan_keep(${_hash}_opened opened)
      endif()
      foreach(_opened IN LISTS opened)
        set_property(GLOBAL APPEND PROPERTY QUENDRAL_NAMESPACE_FILES_${_opened} ${_indexed_file})
      endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY QUENDRAL_NAMESPACE_INDEXED ON)
  endif()
  get_property(_files GLOBAL PROPERTY QUENDRAL_NAMESPACE_FILES_${ns})
  list(REMOVE_DUPLICATES _files)
  set(${out} "" PARENT_SCOPE)
  set(${out}_KNOWN OFF PARENT_SCOPE)
  if(NOT _files OR ns STREQUAL "quendral")
    return()
  endif()
  set(_names "")
  foreach(_file IN LISTS _files)
    quendral_scan_hash(${_file} _hash)
    quendral_scan_recall(${_hash}_namespace_${ns} _kept known names)
    if(NOT _kept)
      quendral_namespace_names_in_file(${_file} ${ns} names known)
      quendral_scan_keep(${_hash}_namespace_${ns} known names)
    endif()
    if(NOT known)
      return()
    endif()
    list(APPEND _names ${names})
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${out} ${_names} PARENT_SCOPE)
  set(${out}_KNOWN ON PARENT_SCOPE)
endfunction()

# The names quendral_namespace_names reads from one file, and whether they
# are all its names of namespace `ns` (`known`).
function(quendral_namespace_names_in_file file ns out known)
  set(${known} OFF PARENT_SCOPE)
  set(_names "")
  set(_inside OFF)
  file(STRINGS ${file} _lines REGEX "^[A-Za-z_}#]")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^namespace[ \t]+([A-Za-z_][A-Za-z0-9_:]*::)?${ns}[ \t]*{")
      set(_inside ON)
      continue()
    elseif(_line MATCHES "^}[ \t]*//[ \t]*namespace[ \t]+([A-Za-z_][A-Za-z0-9_:]*::)?${ns}[ \t]*$")
      set(_inside OFF)
      continue()
    elseif(NOT _inside)
      continue()
    endif()
    if(_line MATCHES "^(using[ \t]+namespace|typedef|#)" OR _line MATCHES "^enum[ \t]+[A-Za-z_][A-Za-z0-9_]*([ \t]*[:{]|[ \t]*$)"
       OR _line MATCHES "^[A-Z][A-Z0-9_]*[ \t]*(\\(|$)")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    string(REGEX REPLACE "^extern[ \t]+" "" _line "${_line}")
    quendral_declared_name("${_line}" _name)
    if(_line MATCHES "^namespace[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
      set(_name ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^using[ \t]+[A-Za-z_:][A-Za-z0-9_:]*::([A-Za-z_][A-Za-z0-9_]*)[ \t]*(;|$)")
      set(_name ${CMAKE_MATCH_1})
    endif()
    if(NOT _name STREQUAL "")
      list(APPEND _names ${_name})
    endif()
  endforeach()
  set(${out} ${_names} PARENT_SCOPE)
  set(${known} ON PARENT_SCOPE)
endfunction()

# What quendral_guarded_batches weighs of `file`: its file-local names and
# aliases (`names`, less the TEST_F kin, with the aliases' names), its
# aliases ("name=what it names", `aliases`), the words it could bind to
# another file's names (`words`) and its lines that leak names or macros to
# later files (`leaks`).
function(quendral_batch_scan file names aliases words leaks)
  quendral_scan_hash(${file} _hash)
  quendral_scan_recall(${_hash}_batch _kept _names _aliases _words _leaks)
  if(NOT _kept)
    set(_file ${file})
    quendral_file_local_names(${_file} _names)
    # TEST_F(...) and its kin read as functions; the tests they define are global.
    list(FILTER _names EXCLUDE REGEX "^[A-Z][A-Z0-9_]*$")
    file(STRINGS ${_file} _alias_lines REGEX "^(namespace[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=|using[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*=|using[ \t]+[A-Za-z_:][A-Za-z0-9_:]*::[A-Za-z_][A-Za-z0-9_]*[ \t]*(;|$))")
    set(_aliases "")
    foreach(_alias IN LISTS _alias_lines)
      # file(STRINGS) splits a line at its semicolon: the alias ends there,
      # and what follows it on the line is no alias.
      if(NOT _alias MATCHES "^(namespace|using)[ \t]")
        continue()
      endif()
      # A using-declaration ("using Coordinator::Dependencies;") brings its
      # name into the namespace like an alias of it, for every later file of
      # the batch: two files may share it only in the same words.
      string(REGEX REPLACE "^using[ \t]+(([A-Za-z_:][A-Za-z0-9_:]*)::([A-Za-z_][A-Za-z0-9_]*))[ \t]*;?$" "using \\3 = \\1" _alias "${_alias}")
      string(REGEX REPLACE "^(namespace|using)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*(.*[^ \t])[ \t]*$" "\\2=\\3" _alias "${_alias}")
      string(REGEX REPLACE "[ \t]+" " " _alias "${_alias}")
      string(REGEX REPLACE "=.*$" "" _alias_name "${_alias}")
      list(APPEND _aliases "${_alias}")
      list(APPEND _names ${_alias_name})
    endforeach()
    list(REMOVE_DUPLICATES _names)
    quendral_unqualified_words(${_file} _words)
    list(REMOVE_DUPLICATES _words)
    file(STRINGS ${_file} _leaks REGEX "^[ \t]*(using[ \t]+namespace[ \t]+|#[ \t]*define[ \t])")
    quendral_scan_keep(${_hash}_batch _names _aliases _words _leaks)
  endif()
  set(${names} "${_names}" PARENT_SCOPE)
  set(${aliases} "${_aliases}" PARENT_SCOPE)
  set(${words} "${_words}" PARENT_SCOPE)
  set(${leaks} "${_leaks}" PARENT_SCOPE)
endfunction()

# Cuts the files of one group of folders (quendral_folder_groups) into the
# batches quendral_guarded_batches describes and sets `out` to them in order:
# "<number in the group>|<file>|<file>..." for a batch, the file alone for a
# file that compiles alone. The cut depends only on the files' texts and
# properties, and on the names of the namespaces their using-directives
# nominate, so it is kept (quendral_scan_keep) and taken again while those
# are the same.
function(quendral_guarded_group out size)
  set(_key "${size}")
  foreach(_file IN LISTS ARGN)
    quendral_scan_hash(${_file} _hash)
    get_source_file_property(_definitions ${_file} COMPILE_DEFINITIONS)
    get_source_file_property(_skip ${_file} SKIP_UNITY_BUILD_INCLUSION)
    string(APPEND _key "|${_file}:${_hash}:${_skip}:${_definitions}")
  endforeach()
  string(MD5 _key "${_key}")
  quendral_scan_recall(${_key}_group _kept units consulted)
  if(_kept)
    foreach(_namespace IN LISTS consulted)
      string(REGEX MATCH "^([^=]*)=([^:]*):(.*)$" _namespace "${_namespace}")
      set(_known ${CMAKE_MATCH_2})
      set(_hash ${CMAKE_MATCH_3})
      quendral_namespace_names(${CMAKE_MATCH_1} _nominated_names)
      string(MD5 _nominated_hash "${_nominated_names}")
      if(NOT _known STREQUAL _nominated_names_KNOWN OR NOT _hash STREQUAL _nominated_hash)
        set(_kept OFF)
        break()
      endif()
    endforeach()
  endif()
  if(_kept)
    set(${out} "${units}" PARENT_SCOPE)
    return()
  endif()
  set(_group_batches "")
  set(_index 0)
  set(consulted "")
  foreach(_file IN LISTS ARGN)
    math(EXPR _index "${_index} + 1")
    quendral_batch_scan(${_file} _names _aliases _words _leaks)
    set(_names_${_index} ${_names})
    set(_aliases_${_index} ";${_aliases};")
    set(_words_${_index} ";${_words};")
    # Files whose only leaks are the same using-directives may share a
    # batch: each would have made the same names visible to itself anyway.
    set(_leak_key "")
    if(_leaks)
      set(_directives ${_leaks})
      list(TRANSFORM _directives STRIP)
      list(FILTER _directives EXCLUDE REGEX "^$")
      list(SORT _directives)
      list(REMOVE_DUPLICATES _directives)
      string(REPLACE ";" "|" _leak_key "${_directives}")
      # The names a later file of the batch would see through them.
      set(_ns_known_${_index} ON)
      set(_ns_names_${_index} "")
      foreach(_directive IN LISTS _directives)
        if(NOT _directive MATCHES "^using[ \t]+namespace[ \t]+([A-Za-z_:][A-Za-z0-9_:]*)[ \t]*$")
          set(_ns_known_${_index} OFF)
          continue()
        endif()
        string(REGEX REPLACE "^.*::" "" _nominated "${CMAKE_MATCH_1}")
        quendral_namespace_names(${_nominated} _nominated_names)
        string(MD5 _nominated_hash "${_nominated_names}")
        list(APPEND consulted "${_nominated}=${_nominated_names_KNOWN}:${_nominated_hash}")
        if(NOT _nominated_names_KNOWN)
          set(_ns_known_${_index} OFF)
        endif()
        list(APPEND _ns_names_${_index} ${_nominated_names})
      endforeach()
      list(FILTER _directives EXCLUDE REGEX "^using[ \t]+namespace[ \t]+[A-Za-z_:][A-Za-z0-9_:]*[ \t]*$")
      if(_directives)
        set(_leak_key "${_file}")
      endif()
    endif()
    get_source_file_property(_definitions ${_file} COMPILE_DEFINITIONS)
    get_source_file_property(_skip ${_file} SKIP_UNITY_BUILD_INCLUSION)
    if(_skip)
      set(_definitions ON)
    endif()
    set(_chosen "")
    foreach(_batch IN LISTS _group_batches)
      list(LENGTH _members_${_batch} _count)
      if(_definitions OR DEFINED _closed_${_batch} OR _count GREATER_EQUAL size)
        continue()
      endif()
      # A file with using-directives follows the batch's others: unless they
      # are the same lines, it may do so only where no name the others'
      # directives make visible is a word of its own, and none defines a macro.
      if(_leaks AND DEFINED _last_${_batch} AND NOT _leak_key STREQUAL _leak_key_${_batch})
        set(_seen OFF)
        if(_leak_key STREQUAL _file)
          set(_seen ON)
        endif()
        foreach(_leaky IN LISTS _last_${_batch})
          if(_seen OR NOT _ns_known_${_leaky})
            set(_seen ON)
            break()
          endif()
          foreach(_name IN LISTS _ns_names_${_leaky})
            string(FIND "${_words_${_index}}" ";${_name};" _used)
            if(_used GREATER -1)
              set(_seen ON)
              break()
            endif()
          endforeach()
        endforeach()
        if(_seen)
          continue()
        endif()
      endif()
      set(_clash OFF)
      foreach(_member IN LISTS _members_${_batch})
        # A name both files alias to the same namespace or type is no clash.
        foreach(_pair IN ITEMS "${_index};${_member}" "${_member};${_index}")
          list(GET _pair 0 _definer)
          list(GET _pair 1 _user)
          foreach(_name IN LISTS _names_${_definer})
            string(FIND "${_words_${_user}}" ";${_name};" _used)
            if(_used GREATER -1)
              set(_same_alias -1)
              string(FIND "${_aliases_${_definer}}" ";${_name}=" _alias_at)
              if(_alias_at GREATER -1)
                string(SUBSTRING "${_aliases_${_definer}}" ${_alias_at} -1 _own_alias)
                string(REGEX MATCH "^;[^;]*;" _own_alias "${_own_alias}")
                string(FIND "${_aliases_${_user}}" "${_own_alias}" _same_alias)
              endif()
              if(_same_alias EQUAL -1)
                set(_clash ON)
                break()
              endif()
            endif()
          endforeach()
          if(_clash)
            break()
          endif()
        endforeach()
        if(_clash)
          break()
        endif()
      endforeach()
      if(NOT _clash)
        set(_chosen ${_batch})
        break()
      endif()
    endforeach()
    if(_chosen STREQUAL "")
      list(LENGTH _group_batches _chosen)
      list(APPEND _group_batches ${_chosen})
      set(_members_${_chosen} "")
    endif()
    list(APPEND _members_${_chosen} ${_index})
    set(_file_${_index} ${_file})
    if(_definitions)
      set(_closed_${_chosen} ON)
    endif()
    if(_leaks)
      if(DEFINED _last_${_chosen} AND NOT _leak_key STREQUAL _leak_key_${_chosen})
        set(_leak_key_${_chosen} "${_file}")
      else()
        set(_leak_key_${_chosen} "${_leak_key}")
      endif()
      list(APPEND _last_${_chosen} ${_index})
    endif()
  endforeach()
  set(units "")
  foreach(_batch IN LISTS _group_batches)
    if(DEFINED _last_${_batch})
      list(REMOVE_ITEM _members_${_batch} ${_last_${_batch}})
      list(APPEND _members_${_batch} ${_last_${_batch}})
    endif()
    set(_unit ${_batch})
    foreach(_member IN LISTS _members_${_batch})
      string(APPEND _unit "|${_file_${_member}}")
    endforeach()
    list(LENGTH _members_${_batch} _count)
    if(_count GREATER 1)
      list(APPEND units "${_unit}")
    else()
      list(APPEND units ${_file_${_members_${_batch}}})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES consulted)
  quendral_scan_keep(${_key}_group units consulted)
  set(${out} "${units}" PARENT_SCOPE)
endfunction()

function(quendral_guarded_batches out folder root size)
  set(_ordered "")
  set(_batched "")
  quendral_folder_groups(_groups ${size} ${ARGN})
  foreach(_group IN LISTS _groups)
    list(GET _groups_${_group} 0 _first)
    get_filename_component(_first ${_first} DIRECTORY)
    file(RELATIVE_PATH _group_name ${root} ${_first})
    string(MAKE_C_IDENTIFIER "${_group_name}" _group_name)
    quendral_guarded_group(_units ${size} ${_groups_${_group}})
    foreach(_unit IN LISTS _units)
      if(NOT _unit MATCHES "\\|")
        list(APPEND _ordered ${_unit})
        continue()
      endif()
      string(REPLACE "|" ";" _files "${_unit}")
      list(POP_FRONT _files _within)
      set(_source ${folder}/batch_${_group_name}_${_within}.cpp)
      quendral_write_batch(${_source} ${root} ${_files})
      # GCC takes a class with a file-local base for one of a header, which
      # may be defined twice, unless the main file defines it; here every
      # member is a main file in all but name.
      set_source_files_properties(${_source} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      list(APPEND _ordered ${_source})
      list(APPEND _batched ${_files})
    endforeach()
  endforeach()
  quendral_remove_stale_batches(${folder} ${_ordered})
  set(${out} ${_ordered} PARENT_SCOPE)
  set(${out}_BATCHED ${_batched} PARENT_SCOPE)
endfunction()

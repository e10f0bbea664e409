# Guardrails run by CTest over the source tree's structure:
#
#   cmake -DQUENDRAL_ROOT=<source tree> [-DQUENDRAL_CHECK=<check>] -P cmake/CheckLayerIncludes.cmake
#
# QUENDRAL_CHECK picks one check (default: includes):
#   includes        includes go only down the layers, never by "../", and Qt
#                   stays in the application layer;
#   fileLocalNames  no two .cpp files of a layer built in unity batches define a
#                   file-local function, type or constant of one name (in one
#                   batch they collide, or quietly become overloads);
#   folderCircles   no feature folders of one layer include each other in a
#                   circle (two features that need each other are one feature,
#                   or the shared piece belongs to the lower one).
#   unreachedHeaders every header of the layers below the application is
#                   included by some file under src/ other than its own .cpp
#                   (a rule module the application never reaches is a copy
#                   of a rule, not the rule); the headers that may stay
#                   unreached are listed, each with its reason, in the file
#                   -DQUENDRAL_ALLOWED names, and an entry no longer needed
#                   fails too, so the list stays short and true.
#   unreachedViews  every QML file of the application is made by the
#                   application: named as a type ("Name {", outside its
#                   strings, template literals among them) by a QML file the
#                   application reaches, by its path ("Name.qml") in a string
#                   (quoted either way, or a template literal) of a QML, C++ or header
#                   file, or by its type name ("Name") in a string of a C++
#                   or header file, reached from the C++ files that load the
#                   first views (a name in a comment, or a QML string that
#                   holds no path, makes nothing). A
#                   view only a test makes is a view the seller never meets;
#                   the ones that may stay unmade are listed as the headers
#                   are, paths below src/, with their reasons.
#   cancellationCatches no fallback on the run's road swallows a cancellation:
#                   in the files -DQUENDRAL_ROAD lists (paths below src/,
#                   files or folders) and every file that includes the image
#                   or parallel work's headers, a general catch ("...",
#                   std::exception or std::runtime_error, which a
#                   CancellationError is, spelled from the global namespace
#                   or through a name given to it, its const written before
#                   the type or after) either follows a CancellationError
#                   clause of its own try, or rethrows (rethrowIfCancelled()
#                   first, or "throw;" as a statement of its own, under no
#                   condition), or only tells what an error it was handed is
#                   (its try rethrows an exception_ptr). A CancellationError
#                   clause that only rethrows is written as
#                   rethrowIfCancelled() instead, everywhere under src/. The
#                   files that may keep such catches are listed with how many
#                   and why, as "<path> <count>", in -DQUENDRAL_ALLOWED; an
#                   entry whose count is no longer true fails too.
#
# The checks read lines, not C++: they rely on the house style (declarations of
# a namespace start in the first column, "namespace {" closes with
# "} // namespace"), which scripts/format keeps.
set(_layers QuendralFoundation QuendralCore QuendralDomain QuendralWorkflowCore QuendralMornex)
set(_application QuendralMornex)
# Compiled in unity batches (cmake/Dependencies.cmake, quendral_unity).
set(_unity_layers QuendralFoundation QuendralCore QuendralDomain QuendralWorkflowCore)
# Laid out in one folder per feature.
set(_feature_layers QuendralDomain QuendralWorkflowCore QuendralMornex)
# The layers whose headers the application must reach.
set(_lower_layers QuendralFoundation QuendralCore QuendralDomain QuendralWorkflowCore)

cmake_minimum_required(VERSION 3.25)

if(NOT QUENDRAL_ROOT)
  message(FATAL_ERROR "QUENDRAL_ROOT is not set")
endif()
if(NOT QUENDRAL_CHECK)
  set(QUENDRAL_CHECK includes)
endif()

# The entries of the file QUENDRAL_ALLOWED names (or the file given after
# `out`), one path below src/ a line; "#" starts a comment. None without the file.
function(quendral_read_allowed out)
  set(_allowed "")
  set(_list_file ${QUENDRAL_ALLOWED})
  if(ARGC GREATER 1)
    set(_list_file ${ARGV1})
  endif()
  if(_list_file)
    file(STRINGS ${_list_file} _lines)
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "#.*$" "" _line "${_line}")
      string(STRIP "${_line}" _line)
      if(NOT _line STREQUAL "")
        list(APPEND _allowed ${_line})
      endif()
    endforeach()
  endif()
  set(${out} "${_allowed}" PARENT_SCOPE)
endfunction()

if(QUENDRAL_CHECK STREQUAL "includes")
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

elseif(QUENDRAL_CHECK STREQUAL "fileLocalNames")
  include(${CMAKE_CURRENT_LIST_DIR}/FileLocalNames.cmake)
  set(_files 0)
  set(_repeated 0)
  foreach(_layer IN LISTS _unity_layers)
    set(_names "")
    file(GLOB_RECURSE _sources ${QUENDRAL_ROOT}/src/${_layer}/*.cpp)
    foreach(_file IN LISTS _sources)
      math(EXPR _files "${_files} + 1")
      file(RELATIVE_PATH _shown ${QUENDRAL_ROOT} ${_file})
      quendral_file_local_names(${_file} _in_file)
      foreach(_name IN LISTS _in_file)
        if(NOT DEFINED _where_${_layer}_${_name})
          list(APPEND _names ${_name})
        endif()
        list(APPEND _where_${_layer}_${_name} ${_shown})
      endforeach()
    endforeach()
    foreach(_name IN LISTS _names)
      list(LENGTH _where_${_layer}_${_name} _count)
      if(_count GREATER 1)
        string(REPLACE ";" ", " _list "${_where_${_layer}_${_name}}")
        message("${_layer}: the file-local name \"${_name}\" is defined in ${_count} files: ${_list}")
        math(EXPR _repeated "${_repeated} + 1")
      endif()
    endforeach()
  endforeach()

  message("file-local names: ${_files} files, names defined in more than one file of a layer ${_repeated}")
  if(_files EQUAL 0)
    message(FATAL_ERROR "no source files below ${QUENDRAL_ROOT}")
  elseif(_repeated GREATER 0)
    message(FATAL_ERROR "file-local names repeat within a unity-built layer; name them for their file, "
                        "or put the one shared rule into a header (see above)")
  endif()

elseif(QUENDRAL_CHECK STREQUAL "folderCircles")
  set(_files 0)
  set(_circles 0)
  foreach(_layer IN LISTS _feature_layers)
    # Which feature folders of the layer each folder includes, and one include that shows it.
    file(GLOB _folders LIST_DIRECTORIES true RELATIVE ${QUENDRAL_ROOT}/src/${_layer} ${QUENDRAL_ROOT}/src/${_layer}/*)
    set(_nodes "")
    foreach(_folder IN LISTS _folders)
      if(NOT IS_DIRECTORY ${QUENDRAL_ROOT}/src/${_layer}/${_folder})
        continue()
      endif()
      list(APPEND _nodes ${_folder})
      set(_edges_${_layer}_${_folder} "")
      file(GLOB_RECURSE _sources ${QUENDRAL_ROOT}/src/${_layer}/${_folder}/*.h ${QUENDRAL_ROOT}/src/${_layer}/${_folder}/*.cpp)
      foreach(_file IN LISTS _sources)
        math(EXPR _files "${_files} + 1")
        file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${_layer}/[A-Za-z0-9_]+/")
        foreach(_line IN LISTS _includes)
          string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _header "${_line}")
          string(REGEX REPLACE "^${_layer}/([A-Za-z0-9_]+)/.*$" "\\1" _target "${_header}")
          if(NOT _target STREQUAL _folder AND NOT _target IN_LIST _edges_${_layer}_${_folder})
            list(APPEND _edges_${_layer}_${_folder} ${_target})
            file(RELATIVE_PATH _shown ${QUENDRAL_ROOT} ${_file})
            set(_why_${_layer}_${_folder}_${_target} "${_shown} includes \"${_header}\"")
          endif()
        endforeach()
      endforeach()
    endforeach()
    # Every folder each folder reaches.
    foreach(_node IN LISTS _nodes)
      set(_reach_${_layer}_${_node} "")
      set(_queue ${_edges_${_layer}_${_node}})
      while(_queue)
        list(POP_FRONT _queue _next)
        if(NOT _next IN_LIST _reach_${_layer}_${_node})
          list(APPEND _reach_${_layer}_${_node} ${_next})
          list(APPEND _queue ${_edges_${_layer}_${_next}})
        endif()
      endwhile()
    endforeach()
    # A circle: the folders that reach each other, reported once with the includes that close it.
    set(_reported "")
    foreach(_node IN LISTS _nodes)
      if(_node IN_LIST _reported OR NOT _node IN_LIST _reach_${_layer}_${_node})
        continue()
      endif()
      set(_circle ${_node})
      foreach(_other IN LISTS _reach_${_layer}_${_node})
        if(NOT _other STREQUAL _node AND _node IN_LIST _reach_${_layer}_${_other})
          list(APPEND _circle ${_other})
        endif()
      endforeach()
      list(SORT _circle)
      list(APPEND _reported ${_circle})
      math(EXPR _circles "${_circles} + 1")
      string(REPLACE ";" ", " _list "${_circle}")
      message("${_layer}: the feature folders ${_list} include each other in a circle:")
      foreach(_from IN LISTS _circle)
        foreach(_to IN LISTS _edges_${_layer}_${_from})
          if(_to IN_LIST _circle)
            message("  ${_from} -> ${_to}: ${_why_${_layer}_${_from}_${_to}}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()

  message("folder circles: ${_files} files, circles ${_circles}")
  if(_files EQUAL 0)
    message(FATAL_ERROR "no source files below ${QUENDRAL_ROOT}")
  elseif(_circles GREATER 0)
    message(FATAL_ERROR "feature folders include each other in a circle; move the shared piece to the folder "
                        "it belongs to (see above)")
  endif()

elseif(QUENDRAL_CHECK STREQUAL "unreachedHeaders")
  quendral_read_allowed(_allowed)
  # Every header that a file other than its own .cpp includes: one variable
  # each, as a list would be searched once per header.
  file(GLOB_RECURSE _sources ${QUENDRAL_ROOT}/src/*.h ${QUENDRAL_ROOT}/src/*.cpp)
  foreach(_file IN LISTS _sources)
    file(RELATIVE_PATH _name ${QUENDRAL_ROOT}/src ${_file})
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Quendral[A-Za-z]+/")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _header "${_line}")
      string(REGEX REPLACE "\\.h$" ".cpp" _own "${_header}")
      if(NOT _own STREQUAL _name)
        string(MAKE_C_IDENTIFIER "${_header}" _id)
        set(_reached_${_id} TRUE)
      endif()
    endforeach()
  endforeach()

  set(_headers 0)
  set(_unreached 0)
  set(_stale 0)
  set(_present "")
  foreach(_layer IN LISTS _lower_layers)
    file(GLOB_RECURSE _layer_headers ${QUENDRAL_ROOT}/src/${_layer}/*.h)
    foreach(_file IN LISTS _layer_headers)
      math(EXPR _headers "${_headers} + 1")
      file(RELATIVE_PATH _name ${QUENDRAL_ROOT}/src ${_file})
      list(APPEND _present ${_name})
      string(MAKE_C_IDENTIFIER "${_name}" _id)
      if(_reached_${_id})
        if(_name IN_LIST _allowed)
          message("src/${_name}: allowed to stay unreached, but src/ includes it now; take it off the list")
          math(EXPR _stale "${_stale} + 1")
        endif()
      elseif(NOT _name IN_LIST _allowed)
        message("src/${_name}: no file under src/ but its own .cpp includes it; call the rule where it "
                "applies, delete it with its test, or allow it with its reason")
        math(EXPR _unreached "${_unreached} + 1")
      endif()
    endforeach()
  endforeach()
  foreach(_name IN LISTS _allowed)
    if(NOT _name IN_LIST _present)
      message("src/${_name}: allowed to stay unreached, but there is no such header of a lower layer")
      math(EXPR _stale "${_stale} + 1")
    endif()
  endforeach()

  message("unreached headers: ${_headers} headers, not included ${_unreached}, allowed entries not needed ${_stale}")
  if(_headers EQUAL 0)
    message(FATAL_ERROR "no headers of a lower layer below ${QUENDRAL_ROOT}/src")
  elseif(_unreached GREATER 0 OR _stale GREATER 0)
    message(FATAL_ERROR "a header of a lower layer is unreached, or the list of allowed ones is not true (see above)")
  endif()

elseif(QUENDRAL_CHECK STREQUAL "unreachedViews")
  quendral_read_allowed(_allowed)
  # The names a file makes: types it opens with "{", and QML paths or bare
  # type names it writes in quotes, comments aside (a block comment, and what
  # follows "//" outside a string). Every view's type is its file name, so a
  # name maps straight to its file.
  # A JavaScript template literal is a string too, and may span lines.
  set(_quoted_text "\"([^\"\\\n]|\\\\.)*\"|'([^'\\\n]|\\\\.)*'|`([^`\\]|\\\\.)*`")
  set(_line_code "(^|\n)(([^\"'`/\n]|/[^/\n]|${_quoted_text})*)//[^\n]*")
  function(_made_names file out)
    file(READ ${file} _text)
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" _text "${_text}")
    string(REGEX REPLACE "${_line_code}" "\\1\\2" _text "${_text}")
    set(_names "")
    if(file MATCHES "\\.qml$")
      # A type opened inside a string ("Tap Card { }") is a label's text.
      string(REGEX REPLACE "${_quoted_text}" "\"\"" _code "${_text}")
      string(REGEX MATCHALL "[A-Z][A-Za-z0-9_]*[ \t]*{" _opened "${_code}")
      foreach(_match IN LISTS _opened)
        string(REGEX REPLACE "[ \t]*{$" "" _match "${_match}")
        list(APPEND _names ${_match})
      endforeach()
    endif()
    string(REGEX MATCHALL "[A-Za-z0-9_]+\\.qml[\"'`]" _paths "${_text}")
    foreach(_match IN LISTS _paths)
      string(REGEX REPLACE "\\.qml[\"'`]$" "" _match "${_match}")
      list(APPEND _names ${_match})
    endforeach()
    # A bare type name makes a view where C++ hands it to the engine; in a
    # QML file it is text (a label, an object's name), and QML makes a view
    # from a string only by its path.
    if(NOT file MATCHES "\\.qml$")
      string(REGEX MATCHALL "\"[A-Z][A-Za-z0-9_]*\"" _quoted "${_text}")
      foreach(_match IN LISTS _quoted)
        string(REPLACE "\"" "" _match "${_match}")
        list(APPEND _names ${_match})
      endforeach()
    endif()
    list(REMOVE_DUPLICATES _names)
    set(${out} ${_names} PARENT_SCOPE)
  endfunction()

  set(_app ${QUENDRAL_ROOT}/src/${_application})
  file(GLOB_RECURSE _views ${_app}/*.qml)
  set(_types "")
  foreach(_file IN LISTS _views)
    get_filename_component(_type ${_file} NAME_WE)
    file(RELATIVE_PATH _name ${QUENDRAL_ROOT}/src ${_file})
    set(_view_${_type} ${_name})
    list(APPEND _types ${_type})
    _made_names(${_file} _makes_${_type})
  endforeach()
  # The first views are the ones the application's C++ makes.
  file(GLOB_RECURSE _code ${_app}/*.cpp ${_app}/*.h)
  set(_roots "")
  foreach(_file IN LISTS _code)
    _made_names(${_file} _names)
    list(APPEND _roots ${_names})
  endforeach()

  # Reached from the roots, one wave of names at a time.
  macro(_reach)
    while(_wave)
      set(_next "")
      foreach(_type IN LISTS _wave)
        if(DEFINED _view_${_type} AND NOT _reached_${_type})
          set(_reached_${_type} TRUE)
          list(APPEND _next ${_makes_${_type}})
        endif()
      endforeach()
      set(_wave ${_next})
    endwhile()
  endmacro()
  set(_wave ${_roots})
  _reach()

  set(_stale 0)
  set(_allowed_types "")
  foreach(_name IN LISTS _allowed)
    get_filename_component(_type ${_name} NAME_WE)
    if(NOT DEFINED _view_${_type} OR NOT _view_${_type} STREQUAL _name)
      message("src/${_name}: allowed to stay unmade, but there is no such view")
      math(EXPR _stale "${_stale} + 1")
    elseif(_reached_${_type})
      message("src/${_name}: allowed to stay unmade, but the application makes it now; take it off the list")
      math(EXPR _stale "${_stale} + 1")
    else()
      list(APPEND _allowed_types ${_type})
    endif()
  endforeach()
  # What an allowed view makes is the allowed view's own.
  set(_wave ${_allowed_types})
  _reach()

  set(_unreached 0)
  list(LENGTH _types _count)
  foreach(_type IN LISTS _types)
    if(NOT _reached_${_type})
      message("src/${_view_${_type}}: no view, router or C++ file of the application makes it; use it where the "
              "seller meets it, delete it with its test, or allow it with its reason")
      math(EXPR _unreached "${_unreached} + 1")
    endif()
  endforeach()

  message("unreached views: ${_count} views, not made ${_unreached}, allowed entries not needed ${_stale}")
  if(_count EQUAL 0)
    message(FATAL_ERROR "no views below ${_app}")
  elseif(_unreached GREATER 0 OR _stale GREATER 0)
    message(FATAL_ERROR "a view is made by no part of the application, or the list of allowed ones is not true "
                        "(see above)")
  endif()

elseif(QUENDRAL_CHECK STREQUAL "cancellationCatches")
  quendral_read_allowed(_allowed)
  quendral_read_allowed(_road "${QUENDRAL_ROAD}")
  set(_missing 0)
  set(_scope "")
  foreach(_entry IN LISTS _road)
    if(IS_DIRECTORY ${QUENDRAL_ROOT}/src/${_entry})
      file(GLOB_RECURSE _found ${QUENDRAL_ROOT}/src/${_entry}/*.h ${QUENDRAL_ROOT}/src/${_entry}/*.cpp)
      list(APPEND _scope ${_found})
    elseif(EXISTS ${QUENDRAL_ROOT}/src/${_entry})
      list(APPEND _scope ${QUENDRAL_ROOT}/src/${_entry})
    else()
      message("src/${_entry}: on the run's road, but there is no such file or folder")
      math(EXPR _missing "${_missing} + 1")
    endif()
  endforeach()
  file(GLOB_RECURSE _sources ${QUENDRAL_ROOT}/src/*.h ${QUENDRAL_ROOT}/src/*.cpp)
  foreach(_file IN LISTS _sources)
    file(STRINGS ${_file} _work REGEX
         "^[ \t]*#[ \t]*include[ \t]*[<\"]QuendralFoundation/(Images|BmpDecoding|ParallelWork|CancellationScope)\\.h[>\"]")
    if(_work)
      list(APPEND _scope ${_file})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _scope)

  # A file as a list of lines: its own semicolons and brackets would split
  # or join list items, so they are masked first.
  function(_lines_of file out)
    file(READ ${file} _text)
    string(REPLACE ";" "<semicolon>" _text "${_text}")
    string(REPLACE "[" "<open>" _text "${_text}")
    string(REPLACE "]" "<close>" _text "${_text}")
    string(REPLACE "\\" "<backslash>" _text "${_text}")
    string(REPLACE "\n" ";" _text "${_text}")
    set(${out} "${_text}" PARENT_SCOPE)
  endfunction()
  function(_indent line out)
    string(REGEX REPLACE "[^ \t].*$" "" _lead "${line}")
    string(LENGTH "${_lead}" _length)
    set(${out} ${_length} PARENT_SCOPE)
  endfunction()
  # The statements of the block that opens on line `index` of `lines` (a
  # list's name), comments and blank lines left out: up to the line that
  # closes it at the indentation `at`.
  function(_block_statements lines index at out)
    list(LENGTH ${lines} _count)
    math(EXPR _j "${index} + 1")
    set(_body "")
    while(_j LESS _count)
      list(GET ${lines} ${_j} _inner)
      _indent("${_inner}" _inner_at)
      if(_inner_at EQUAL at AND _inner MATCHES "^[ \t]*}")
        break()
      endif()
      string(STRIP "${_inner}" _stripped)
      if(NOT _stripped MATCHES "^(//|$)")
        list(APPEND _body "${_stripped}")
      endif()
      math(EXPR _j "${_j} + 1")
    endwhile()
    set(${out} "${_body}" PARENT_SCOPE)
  endfunction()
  # A CancellationError is a std::runtime_error, so a clause of either
  # standard type takes it as "..." does, however it is spelled: from the
  # global namespace ("::std::exception"), or by a name given to one of them
  # ("using Failure = std::exception;", "typedef std::runtime_error Oops;",
  # or a name given to such a name) anywhere under src/, qualified or not;
  # const may stand on either side.
  set(_standard_types "(::)?std::(exception|runtime_error)")
  set(_identifier "[A-Za-z_][A-Za-z0-9_]*")
  set(_aliases "")
  set(_aliased "${_standard_types}")
  while(_aliased)
    set(_new "")
    foreach(_file IN LISTS _sources)
      file(STRINGS ${_file} _namings REGEX
           "(^|[ \t])(using[ \t]+${_identifier}[ \t]*=[ \t]*(${_aliased})|typedef[ \t]+(${_aliased})[ \t]+${_identifier})[ \t]*;")
      foreach(_naming IN LISTS _namings)
        set(_alias "")
        # Up to its ";" (which the line keeps escaped).
        string(REGEX REPLACE "[ \t]*\\\\?;.*$" "" _naming "${_naming}")
        if(_naming MATCHES "using[ \t]+(${_identifier})[ \t]*=")
          set(_alias ${CMAKE_MATCH_1})
        elseif(_naming MATCHES "typedef")
          string(REGEX MATCH "(${_identifier})[ \t]*$" _alias "${_naming}")
          string(STRIP "${_alias}" _alias)
        endif()
        if(_alias AND NOT _alias IN_LIST _aliases)
          list(APPEND _aliases ${_alias})
          list(APPEND _new ${_alias})
        endif()
      endforeach()
    endforeach()
    # Names given to the names just found, in the next round.
    list(JOIN _new "|" _aliased)
    if(_aliased)
      set(_aliased "(${_identifier}::)*(${_aliased})")
    endif()
  endwhile()
  if(_aliases)
    list(JOIN _aliases "|" _alias_names)
    set(_standard_types "(${_standard_types}|(::)?(${_identifier}::)*(${_alias_names}))")
  endif()
  set(_standard "(const[ \t]+)?${_standard_types}([ \t]+const)?[ \t]*&")
  set(_general "catch[ \t]*\\((\\.\\.\\.|${_standard}[^)]*)\\)")
  set(_cancellation "catch[ \t]*\\((const[ \t]+)?(quendral::)?CancellationError([ \t]+const)?[ \t]*&")

  set(_files 0)
  set(_swallowing 0)
  set(_handwritten 0)
  set(_flagged_files "")
  foreach(_file IN LISTS _sources)
    file(RELATIVE_PATH _name ${QUENDRAL_ROOT}/src ${_file})
    set(_in_scope FALSE)
    if(_file IN_LIST _scope)
      set(_in_scope TRUE)
      math(EXPR _files "${_files} + 1")
    endif()
    file(STRINGS ${_file} _catches REGEX "catch[ \t]*\\(")
    if(NOT _catches)
      continue()
    endif()
    _lines_of(${_file} _lines)
    list(LENGTH _lines _count)
    set(_found 0)
    set(_said "")
    set(_index 0)
    foreach(_line IN LISTS _lines)
      math(EXPR _next "${_index} + 1")
      # A CancellationError clause that only rethrows.
      if(_line MATCHES "${_cancellation}[^)]*\\)[ \t]*{[ \t]*$")
        _indent("${_line}" _at)
        _block_statements(_lines ${_index} ${_at} _body)
        if(_body STREQUAL "throw<semicolon>")
          math(EXPR _line_number "${_index} + 1")
          list(APPEND _said "src/${_name}:${_line_number}: a CancellationError clause that only rethrows: write rethrowIfCancelled() as the first statement of the general catch after it")
          math(EXPR _handwritten "${_handwritten} + 1")
          math(EXPR _found "${_found} + 1")
        endif()
      elseif(_in_scope AND _line MATCHES "${_general}")
        string(REGEX REPLACE "${_general}.*$" "" _before "${_line}")
        string(REGEX REPLACE "^.*${_general}[ \t]*{" "" _after "${_line}")
        set(_fine FALSE)
        # On one line: rethrowIfCancelled() first, or a rethrow no condition
        # holds back (the statement before it ended, or there is none).
        if(_before MATCHES "CancellationError" OR _after MATCHES "^[ \t]*rethrowIfCancelled\\(\\)<semicolon>"
           OR _after MATCHES "(^|<semicolon>)[ \t]*throw<semicolon>")
          set(_fine TRUE)
        endif()
        _indent("${_line}" _at)
        # Back through the clauses of its try: a CancellationError clause, or
        # a try that rethrows an error it was handed, to tell what it is.
        set(_j ${_index})
        while(NOT _fine AND _j GREATER 0)
          math(EXPR _j "${_j} - 1")
          list(GET _lines ${_j} _inner)
          _indent("${_inner}" _inner_at)
          if(NOT _inner_at EQUAL _at OR _inner MATCHES "^[ \t]*$")
            continue()
          endif()
          if(_inner MATCHES "^[ \t]*} catch")
            # A std::exception clause before it takes every cancellation
            # first, and is checked itself.
            if(_inner MATCHES "${_cancellation}" OR _inner MATCHES "catch[ \t]*\\(${_standard}")
              set(_fine TRUE)
            endif()
            continue()
          endif()
          if(_inner MATCHES "(^|[^A-Za-z0-9_])try[ \t]*{[ \t]*$")
            math(EXPR _first "${_j} + 1")
            list(GET _lines ${_first} _try_body)
            if(_try_body MATCHES "std::rethrow_exception\\(")
              set(_fine TRUE)
            endif()
          endif()
          break()
        endwhile()
        # Its body: rethrowIfCancelled() first, or a rethrow among its own
        # statements (one under an "if" lets the other cases through).
        if(NOT _fine AND _after MATCHES "^[ \t]*$")
          _block_statements(_lines ${_index} ${_at} _body)
          if(_body)
            list(GET _body 0 _first_statement)
            if(_first_statement STREQUAL "rethrowIfCancelled()<semicolon>")
              set(_fine TRUE)
            endif()
          endif()
          math(EXPR _statement_at "${_at} + 4")
          math(EXPR _j "${_index} + 1")
          while(NOT _fine AND _j LESS _count)
            list(GET _lines ${_j} _inner)
            _indent("${_inner}" _inner_at)
            if(_inner_at EQUAL _at AND _inner MATCHES "^[ \t]*}")
              break()
            endif()
            if(_inner_at EQUAL _statement_at AND _inner MATCHES "^[ \t]*throw<semicolon>[ \t]*$")
              set(_fine TRUE)
            endif()
            math(EXPR _j "${_j} + 1")
          endwhile()
        endif()
        if(NOT _fine)
          math(EXPR _line_number "${_index} + 1")
          string(STRIP "${_line}" _shown)
          list(APPEND _said "src/${_name}:${_line_number}: \"${_shown}\" on the run's road can swallow a cancellation: start it with rethrowIfCancelled()")
          math(EXPR _swallowing "${_swallowing} + 1")
          math(EXPR _found "${_found} + 1")
        endif()
      endif()
      set(_index ${_next})
    endforeach()
    if(_found GREATER 0)
      set(_found_${_name} ${_found})
      set(_said_${_name} "${_said}")
      list(APPEND _flagged_files ${_name})
    endif()
  endforeach()

  # The allowed entries: "<path> <count>", the count exactly what the file holds.
  set(_stale 0)
  set(_allowed_names "")
  foreach(_entry IN LISTS _allowed)
    string(REGEX MATCH "^([^ \t]+)[ \t]+([0-9]+)$" _parsed "${_entry}")
    if(NOT _parsed)
      message("\"${_entry}\": an allowed entry is a path below src/ and a count")
      math(EXPR _stale "${_stale} + 1")
      continue()
    endif()
    set(_path ${CMAKE_MATCH_1})
    set(_allowed_count ${CMAKE_MATCH_2})
    list(APPEND _allowed_names ${_path})
    if(NOT DEFINED _found_${_path})
      set(_found_${_path} 0)
    endif()
    if(NOT _found_${_path} EQUAL _allowed_count OR _allowed_count EQUAL 0)
      message("src/${_path}: allowed ${_allowed_count} such catches, but it holds ${_found_${_path}}; "
              "make the entry true")
      math(EXPR _stale "${_stale} + 1")
    elseif(_found_${_path} GREATER 0)
      # Allowed: not counted against the tree.
      if(_path IN_LIST _flagged_files)
        list(REMOVE_ITEM _flagged_files ${_path})
      endif()
    endif()
  endforeach()
  set(_unallowed 0)
  foreach(_name IN LISTS _flagged_files)
    if(NOT _name IN_LIST _allowed_names)
      math(EXPR _unallowed "${_unallowed} + ${_found_${_name}}")
      foreach(_message IN LISTS _said_${_name})
        message("${_message}")
      endforeach()
    endif()
  endforeach()

  message("cancellation catches: ${_files} files on the road, catches that can swallow a cancellation "
          "${_swallowing}, hand-written rethrows ${_handwritten}, not allowed ${_unallowed}, allowed entries "
          "not true ${_stale}, road entries missing ${_missing}")
  if(_files EQUAL 0)
    message(FATAL_ERROR "no files on the run's road below ${QUENDRAL_ROOT}/src")
  elseif(_unallowed GREATER 0 OR _stale GREATER 0 OR _missing GREATER 0)
    message(FATAL_ERROR "a catch can swallow a cancellation, or a list is not true (see above)")
  endif()

else()
  message(FATAL_ERROR "unknown QUENDRAL_CHECK \"${QUENDRAL_CHECK}\" (includes, fileLocalNames, folderCircles, "
                      "unreachedHeaders, unreachedViews, cancellationCatches)")
endif()

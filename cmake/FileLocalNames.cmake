# The name a first-column declaration `line` declares (a function, type,
# alias or constant), or nothing when it declares none of its own or the name
# follows on the next line.
function(quendral_declared_name line out)
  string(REGEX REPLACE "^((inline|constexpr|consteval|const|\\[\\[[a-z_]+\\]\\])[ \t]+)+" "" _declaration "${line}")
  set(_name "")
  if(_declaration MATCHES "^(template|namespace|typedef|static_assert|friend|extern|return|using[ \t]+namespace)([^A-Za-z0-9_]|$)")
    # Not a name of its own, or the name follows on the next line.
  elseif(_declaration MATCHES "^(struct|class|union|enum([ \t]+class|[ \t]+struct)?)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
    set(_name ${CMAKE_MATCH_3})
  elseif(_declaration MATCHES "^using[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=")
    set(_name ${CMAKE_MATCH_1})
  elseif(_declaration MATCHES "^([^(=]*[^A-Za-z0-9_:(=])?([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
    # A function, or a constant initialised in parentheses.
    set(_name ${CMAKE_MATCH_2})
  elseif(_declaration MATCHES "^([^(=]*[^A-Za-z0-9_:(=])([A-Za-z_][A-Za-z0-9_]*)[ \t]*(\\[[^]=]*\\])?[ \t]*(=[^=]|{)")
    # A constant.
    set(_name ${CMAKE_MATCH_2})
  endif()
  set(${out} ${_name} PARENT_SCOPE)
endfunction()

# The file-local names a .cpp file defines: functions, types and constants
# declared in the first column inside "namespace {", or by a "static"
# declaration in the first column. Only the name counts, whatever its
# signature: two such files in one unity batch collide, or quietly become
# overloads. Reads lines, not C++, so it relies on the house style
# (scripts/format keeps it). Used by the fileLocalNames guardrail and by the
# test executables' unity batches.
function(quendral_file_local_names file out)
  set(_anonymous OFF)
  set(_in_file "")
  file(STRINGS ${file} _lines REGEX "^[A-Za-z_}]")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^namespace[ \t]*{")
      set(_anonymous ON)
      continue()
    elseif(_line MATCHES "^}[ \t]*//[ \t]*namespace[ \t]*$")
      set(_anonymous OFF)
      continue()
    endif()
    if(_line MATCHES "^static[ \t]")
      string(REGEX REPLACE "^static[ \t]+" "" _line "${_line}")
    elseif(NOT _anonymous)
      continue()
    endif()
    quendral_declared_name("${_line}" _name)
    # to_json and from_json are the names the JSON library looks for; file-local
    # ones read file-local records, whose own names are checked.
    if(_name STREQUAL "" OR _name MATCHES "^(operator|to_json|from_json)$" OR _name IN_LIST _in_file)
      continue()
    endif()
    list(APPEND _in_file ${_name})
  endforeach()
  set(${out} ${_in_file} PARENT_SCOPE)
endfunction()

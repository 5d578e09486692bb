# Checks the include lines of the library folders against the layer table:
#   cmake -DZQ_LAYERS=<table> -DZQ_SOURCE_DIR=<top> -P ZQCheckLayers.cmake
# The table holds one line per include root, "root:allowed roots". A file
# belongs to the deepest root that holds it; an include of "X" names the
# deepest root that holds X. It fails when
#   - a file includes a header of a root its own root may not include,
#   - a file includes a header of tests/, app/ or bench/,
#   - a file includes a header of another root's internal/ folder,
#   - two roots may include each other.
cmake_minimum_required(VERSION 3.25)

if(NOT ZQ_LAYERS OR NOT ZQ_SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DZQ_LAYERS=<table> -DZQ_SOURCE_DIR=<top> -P ZQCheckLayers.cmake")
endif()

file(STRINGS ${ZQ_LAYERS} table)
set(roots)
foreach(line IN LISTS table)
  if(NOT line MATCHES "^([^:]+):(.*)$")
    continue()
  endif()
  set(root ${CMAKE_MATCH_1})
  separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND roots ${root})
  set(allowed_${root} ${root} ${allowed})
endforeach()

# Deepest roots first, so that the first match is the owner.
set(keyed)
foreach(root IN LISTS roots)
  string(LENGTH "${root}" n)
  math(EXPR key "1000 - ${n}")
  list(APPEND keyed "${key}|${root}")
endforeach()
list(SORT keyed COMPARE NATURAL)
set(ordered)
foreach(entry IN LISTS keyed)
  string(REGEX REPLACE "^[0-9]+\\|" "" root "${entry}")
  list(APPEND ordered ${root})
endforeach()

function(owner_of path out)
  foreach(root IN LISTS ordered)
    string(FIND "${path}" "${root}/" at)
    if(at EQUAL 0)
      set(${out} ${root} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults 0)
macro(fault text)
  message("${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

foreach(a IN LISTS roots)
  foreach(b IN LISTS roots)
    if(a STRLESS b AND a IN_LIST allowed_${b} AND b IN_LIST allowed_${a})
      fault("${a} and ${b} may include each other")
    endif()
  endforeach()
endforeach()

set(files)
foreach(root IN LISTS roots)
  file(GLOB_RECURSE found RELATIVE ${ZQ_SOURCE_DIR}
       ${ZQ_SOURCE_DIR}/${root}/*.h ${ZQ_SOURCE_DIR}/${root}/*.cpp ${ZQ_SOURCE_DIR}/${root}/*.inc
       ${ZQ_SOURCE_DIR}/${root}/*.in)
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)

set(checked 0)
foreach(file IN LISTS files)
  owner_of(${file} own)
  file(STRINGS ${ZQ_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    math(EXPR checked "${checked} + 1")
    owner_of(${header} target)
    if(target STREQUAL "")
      if(header MATCHES "^(tests|app|bench)/")
        fault("${file} includes ${header}: above every library")
      endif()
      continue()
    endif()
    if(NOT target IN_LIST allowed_${own})
      fault("${file} includes ${header}: ${own} may not include ${target}")
    elseif(NOT target STREQUAL own AND header MATCHES "/internal/")
      fault("${file} includes ${header}: internal to ${target}")
    endif()
  endforeach()
endforeach()

list(LENGTH files nfiles)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include lines run against the layers")
endif()
message("layers: ${nfiles} files, ${checked} include lines point down the layers")

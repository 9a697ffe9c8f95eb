# Preprocesses one probe source per folder below with the include paths of
# every target of the layer, and expects the folder's header found or not
# found.
#   cmake -DCOMPILER=c++ -DTARGETS=layer-targets.txt -DSOURCE=tree -DWORK=dir
#         [-DIMPLICIT=dir;dir] -P check_layers.cmake
# TARGETS holds one line per target: name|layer|dir|dir|... IMPLICIT are the
# compiler's own folders, left out as the build leaves them out (given with
# -I they would break the standard headers' include_next).

cmake_minimum_required(VERSION 3.25)

# layer|folder|found or missing: the probe includes the first header of the
# folder in name order, so that renaming a header leaves the table right.
set(probes
  "platform|platform/files|found"
  "platform|main_program/engine|missing"
  "platform|main_program/removal|missing"
  "platform|main_program/windows|missing"
  "platform|setup|missing"

  "engine|platform/files|found"
  "engine|platform/trash|found"
  "engine|main_program/engine|found"
  "engine|platform/gui|missing"
  "engine|platform/help|missing"
  "engine|platform/notify|missing"
  "engine|main_program/removal|missing"
  "engine|main_program/windows|missing"
  "engine|setup|missing"

  "removal|platform/gui|found"
  "removal|main_program/engine|found"
  "removal|main_program/removal|found"
  "removal|main_program/windows|missing"
  "removal|setup|missing"

  "windows|platform/gui|found"
  "windows|platform/notify|found"
  "windows|main_program/engine|found"
  "windows|main_program/removal|found"
  "windows|main_program/windows|found"
  "windows|setup|missing"

  "setup|platform/gui|found"
  "setup|setup|found"
  "setup|main_program/engine|missing"
  "setup|main_program/removal|missing"
  "setup|main_program/windows|missing")

foreach(var COMPILER TARGETS SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not given")
  endif()
endforeach()

file(STRINGS ${TARGETS} lines)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(faults "")
set(checked 0)
set(layers_seen "")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(POP_FRONT fields target layer)
  list(APPEND layers_seen ${layer})
  set(flags "")
  foreach(dir IN LISTS fields)
    if(dir AND NOT dir IN_LIST IMPLICIT)
      list(APPEND flags -I${dir})
    endif()
  endforeach()
  foreach(probe IN LISTS probes)
    string(REPLACE "|" ";" probe "${probe}")
    list(GET probe 0 probe_layer)
    if(NOT probe_layer STREQUAL layer)
      continue()
    endif()
    list(GET probe 1 folder)
    list(GET probe 2 expected)
    file(GLOB headers RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h)
    list(SORT headers)
    if(NOT headers)
      string(APPEND faults "\n  ${folder}: no header in the tree; the probe list needs another folder")
      continue()
    endif()
    list(GET headers 0 header)
    string(MAKE_C_IDENTIFIER "${target}_${header}" probe_name)
    set(probe_file ${WORK}/${probe_name}.cpp)
    file(WRITE ${probe_file} "#include \"${header}\"\n")
    execute_process(
      COMMAND ${COMPILER} -std=c++20 -fPIC -E -o /dev/null ${flags} ${probe_file}
      RESULT_VARIABLE rc
      OUTPUT_QUIET
      ERROR_VARIABLE errors)
    math(EXPR checked "${checked} + 1")
    string(REGEX MATCH "${header}'?: No such file|'${header}' file not found" not_found "${errors}")
    if(expected STREQUAL "found" AND NOT rc EQUAL 0)
      string(APPEND faults "\n  ${target} (${layer}) cannot include ${header}:\n${errors}")
    elseif(expected STREQUAL "missing" AND rc EQUAL 0)
      string(APPEND faults "\n  ${target} (${layer}) finds ${header}, a header of a layer above")
    elseif(expected STREQUAL "missing" AND NOT not_found)
      string(APPEND faults "\n  ${target} (${layer}) fails on ${header} for another reason:\n${errors}")
    endif()
  endforeach()
endforeach()

foreach(layer platform engine removal windows setup)
  if(NOT layer IN_LIST layers_seen)
    string(APPEND faults "\n  no target of the layer ${layer}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "The layers do not hold:${faults}")
endif()
message(STATUS "${checked} probes as expected")

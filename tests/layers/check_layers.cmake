# Preprocesses one probe source per header below with the include paths of
# every target of the layer, and expects the header found or not found.
#   cmake -DCOMPILER=c++ -DTARGETS=layer-targets.txt -DSOURCE=tree -DWORK=dir
#         [-DIMPLICIT=dir;dir] -P check_layers.cmake
# TARGETS holds one line per target: name|layer|dir|dir|... IMPLICIT are the
# compiler's own folders, left out as the build leaves them out (given with
# -I they would break the standard headers' include_next).

cmake_minimum_required(VERSION 3.25)

# layer|header|found or missing
set(probes
  "platform|platform/files/Paths.h|found"
  "platform|main_program/engine/SweepRule.h|missing"
  "platform|main_program/removal/Uninstall.h|missing"
  "platform|main_program/windows/Program.h|missing"
  "platform|setup/Installation.h|missing"

  "engine|platform/files/Paths.h|found"
  "engine|platform/trash/Trash.h|found"
  "engine|main_program/engine/SweepRule.h|found"
  "engine|platform/gui/ErrorDisplay.h|missing"
  "engine|platform/help/HelpViewer.h|missing"
  "engine|main_program/removal/Uninstall.h|missing"
  "engine|main_program/windows/Program.h|missing"
  "engine|setup/Installation.h|missing"

  "removal|platform/gui/ErrorDisplay.h|found"
  "removal|main_program/engine/SweepRule.h|found"
  "removal|main_program/removal/Uninstall.h|found"
  "removal|main_program/windows/Program.h|missing"
  "removal|setup/Installation.h|missing"

  "windows|platform/gui/ErrorDisplay.h|found"
  "windows|main_program/engine/SweepRule.h|found"
  "windows|main_program/removal/Uninstall.h|found"
  "windows|main_program/windows/Program.h|found"
  "windows|setup/Installation.h|missing"

  "setup|platform/gui/ErrorDisplay.h|found"
  "setup|setup/Installation.h|found"
  "setup|main_program/engine/SweepRule.h|missing"
  "setup|main_program/removal/Uninstall.h|missing"
  "setup|main_program/windows/Program.h|missing")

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
    list(GET probe 1 header)
    list(GET probe 2 expected)
    # A header that is not in the tree would be missing for any reason.
    if(NOT EXISTS ${SOURCE}/${header})
      string(APPEND faults "\n  ${header}: not in the tree; the probe list needs another header")
      continue()
    endif()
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

# An include path that climbs out of its folder ("../engine/X.h") is found
# next to the including file, whatever the include paths: none is allowed in
# the layers' sources.
#   cmake -DSOURCE=tree -P check_climbing.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED SOURCE)
  message(FATAL_ERROR "SOURCE not given")
endif()
set(faults "")
foreach(folder platform main_program setup)
  file(GLOB_RECURSE files ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    foreach(line IN LISTS climbing)
      file(RELATIVE_PATH relative ${SOURCE} ${file})
      string(APPEND faults "\n  ${relative}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that climb out of their folder:${faults}")
endif()

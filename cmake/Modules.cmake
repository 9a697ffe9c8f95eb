# A folder made of modules: every subfolder that holds a CMakeLists.txt is one
# module (a library, a program or a test group) and is added in name order.
function(dustrel_add_modules dir)
  cmake_parse_arguments(arg "" "" "EXCLUDE" ${ARGN})
  file(GLOB lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(module_dir ${list_file} DIRECTORY)
    get_filename_component(module_name ${module_dir} NAME)
    if(NOT module_name IN_LIST arg_EXCLUDE)
      add_subdirectory(${module_dir})
    endif()
  endforeach()
endfunction()

# Aggregates: dustrel_platform_core (no Qt) and dustrel_platform_gui (Qt).
add_library(dustrel_platform_core INTERFACE)
add_library(dustrel_platform_gui INTERFACE)
target_link_libraries(dustrel_platform_gui INTERFACE dustrel_platform_core)

# dustrel_module_sources(out): the module's sources, every *.cpp of the
# calling folder; a file added there is picked up at the next build.
function(dustrel_module_sources out)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# dustrel_library(NAME [QT] [SOURCES ...] [LIBS ...] [PRIVATE_LIBS ...]): a
# static library of one module that joins the platform aggregate named by
# AGGREGATE, if any. SOURCES are the module's sources (dustrel_module_sources)
# unless given. LIBS are those its headers need; PRIVATE_LIBS only its
# sources use.
function(dustrel_library name)
  cmake_parse_arguments(arg "QT" "AGGREGATE" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT arg_SOURCES)
    dustrel_module_sources(arg_SOURCES)
  endif()
  add_library(${name} STATIC ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC dustrel_common ${arg_LIBS})
  target_link_libraries(${name} PRIVATE ${arg_PRIVATE_LIBS})
  if(arg_QT)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  else()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  endif()
  if(arg_AGGREGATE)
    target_link_libraries(${arg_AGGREGATE} INTERFACE ${name})
  endif()
endfunction()

# dustrel_fuzz_target(NAME [LIBS ...] [ALSO sources ...] [SEEDS folder]): a
# libFuzzer program built from NAME.cpp (and the ALSO sources), and a test
# that runs it for a fixed time from a copy of the seeds, by default those
# of tests/data/fuzz/NAME.
function(dustrel_fuzz_target name)
  cmake_parse_arguments(arg "" "SEEDS" "ALSO;LIBS" ${ARGN})
  if(NOT arg_SEEDS)
    set(arg_SEEDS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/${name})
  endif()
  add_executable(${name} ${name}.cpp ${arg_ALSO})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz/bin)
  target_link_libraries(${name} PRIVATE dustrel_common ${arg_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(dustrel_fuzz ${name})
  set(corpus ${PROJECT_BINARY_DIR}/fuzz/corpus/${name})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
      sh -c "rm -rf '${corpus}' && mkdir -p '${corpus}' && cp -R '${arg_SEEDS}'/. '${corpus}'/ && exec '$<TARGET_FILE:${name}>' -max_total_time=60 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${corpus}'")
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endfunction()

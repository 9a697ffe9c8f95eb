# The layers, as the build sees them. Sources include headers by their path
# from the top of the tree ("platform/files/Paths.h"), but no target searches
# the top of the tree itself: each layer's targets search an include root of
# their own in the build folder, which links in the folders of their layer
# and of the layers under it, and nothing else. So an include that runs up a
# layer (a platform source including an engine header, say) finds no file and
# the build stops there.
#
#   platform/                       platform
#   main_program/engine/            the platform modules that need no Qt, engine
#   main_program/removal/           platform, engine, removal
#   main_program/windows/           platform, engine, removal, windows
#   setup/                          platform, setup
#
# The windows see removal/ because the program runs the uninstall command
# itself. Everything outside these folders (tests, benchmarks, fuzz programs,
# the artwork tool) searches the whole tree.

set(DUSTREL_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)

# The layer of a folder of the tree, or "" for a folder outside the layers.
function(dustrel_layer_of folder out)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
  if(relative MATCHES "^platform(/|$)")
    set(layer platform)
  elseif(relative MATCHES "^main_program/(engine|removal|windows)(/|$)")
    set(layer ${CMAKE_MATCH_1})
  elseif(relative MATCHES "^main_program(/|$)")
    message(FATAL_ERROR "main_program/${relative}: a target belongs in engine/, removal/ or windows/")
  elseif(relative MATCHES "^setup(/|$)")
    set(layer setup)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Every directory of the build below `dir`, itself included.
function(dustrel_directories_under dir out)
  set(all ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dustrel_directories_under(${sub} below)
    list(APPEND all ${below})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# A layer's root: a folder of links to the folders it may see.
function(dustrel_make_layer_root layer folders)
  set(root ${DUSTREL_LAYER_ROOTS}/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(folder IN LISTS folders)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# dustrel_apply_layers(): called once, after every target is defined. Gives
# each compiled target the include root of the folder it is defined in.
function(dustrel_apply_layers)
  dustrel_directories_under(${PROJECT_SOURCE_DIR} directories)
  set(targets)
  foreach(dir IN LISTS directories)
    get_property(defined DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS defined)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        list(APPEND targets ${target})
      endif()
    endforeach()
  endforeach()

  # The engine may use a platform module only if none of its targets links Qt.
  set(platform_modules)
  set(qt_modules)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    if(relative MATCHES "^platform/([^/]+)")
      set(module ${CMAKE_MATCH_1})
      list(APPEND platform_modules ${module})
      get_target_property(links ${target} LINK_LIBRARIES)
      if(links MATCHES "(^|;)Qt6::")
        list(APPEND qt_modules ${module})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES platform_modules)
  set(core_modules ${platform_modules})
  if(qt_modules)
    list(REMOVE_ITEM core_modules ${qt_modules})
  endif()
  list(SORT core_modules)
  list(TRANSFORM core_modules PREPEND platform/ OUTPUT_VARIABLE core_folders)

  # Made anew at each configure, so that a folder taken out of a layer
  # leaves no link behind. Removing links never reaches the sources.
  file(REMOVE_RECURSE ${DUSTREL_LAYER_ROOTS})
  dustrel_make_layer_root(platform "platform")
  dustrel_make_layer_root(engine "${core_folders};main_program/engine")
  dustrel_make_layer_root(removal "platform;main_program/engine;main_program/removal")
  dustrel_make_layer_root(windows
    "platform;main_program/engine;main_program/removal;main_program/windows")
  dustrel_make_layer_root(setup "platform;setup")

  set(layer_targets "")
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    dustrel_layer_of(${dir} layer)
    if(layer)
      target_include_directories(${target} PRIVATE ${DUSTREL_LAYER_ROOTS}/${layer})
    else()
      target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    endif()
    if(layer)
      string(APPEND layer_targets
        "${target}|${layer}|$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>\n")
    endif()
  endforeach()
  # What each layer's target searches, for the test that probes the layers.
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/layer-targets.txt CONTENT "${layer_targets}")
endfunction()

# The install rules: the program as a Linux command, its help files, the
# licence as the copyright file, the menu entry, the icons, the AppStream
# file, the man page and the bash completion. setup's own installation is
# untouched by them.
set(dustrel_app_id io.github.dustrel.Dustrel)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

# The program keeps its one file; commands on Linux are lower case.
install(PROGRAMS $<TARGET_FILE:Dustrel> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME dustrel)

# Stripping drops the program file's integrity trailer, so the installed
# copy is stripped here (when asked to) and sealed afresh afterwards: a
# packaged program checks itself as a built one does.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(installed_program "${CMAKE_INSTALL_BINDIR}/dustrel")
else()
  set(installed_program "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/dustrel")
endif()
install(CODE "
  set(program \"\$ENV{DESTDIR}${installed_program}\")
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      --strip-unneeded \"\${program}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Cannot strip \${program}\")
    endif()
  endif()
  execute_process(COMMAND \"$<TARGET_FILE:dustrel-seal>\" \"\${program}\" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"Cannot seal \${program}\")
  endif()
")

install(FILES ${PROJECT_SOURCE_DIR}/resources/help/Dustrel.hlp ${PROJECT_SOURCE_DIR}/resources/help/Dustrel.cnt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/dustrel)
install(FILES ${PROJECT_SOURCE_DIR}/License.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dustrel RENAME copyright)
install(FILES ${packaging_dir}/${dustrel_app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/${dustrel_app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/dustrel.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME dustrel)

# Every size the artwork has, and the scalable picture when there is one.
file(GLOB icon_files ${PROJECT_SOURCE_DIR}/resources/artwork/icons/dustrel-*.png)
foreach(icon IN LISTS icon_files)
  get_filename_component(icon_name ${icon} NAME)
  if(icon_name MATCHES "^dustrel-([0-9]+)\\.png$")
    set(size ${CMAKE_MATCH_1})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${dustrel_app_id}.png)
  endif()
endforeach()
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/artwork/icons/dustrel.svg)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/artwork/icons/dustrel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${dustrel_app_id}.svg)
endif()

# Man pages and changelogs go compressed, reproducibly (no name, no time).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_dir ${PROJECT_BINARY_DIR}/packaging)
set(compressed)
foreach(pair "dustrel.1;dustrel.1.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${compressed_dir}/${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
    COMMAND sh -c "'${GZIP_PROGRAM}' -9nc '${packaging_dir}/${source}' > '${compressed_dir}/${target}'"
    DEPENDS ${packaging_dir}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND compressed ${compressed_dir}/${target})
endforeach()
add_custom_target(dustrel_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${compressed_dir}/dustrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dustrel)

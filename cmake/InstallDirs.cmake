# The folders of an installation by the install rules (and of the Debian
# package). Set before the modules, which need to know where the help files
# go relative to the program.
include(GNUInstallDirs)

# An installed program finds its data folder from its own place, so that any
# prefix, and a DESTDIR staging of it, works without rebuilding.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  file(RELATIVE_PATH DUSTREL_DATA_FROM_BINDIR
    "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/dustrel")
else()
  file(RELATIVE_PATH DUSTREL_DATA_FROM_BINDIR
    "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_DATADIR}/dustrel")
endif()

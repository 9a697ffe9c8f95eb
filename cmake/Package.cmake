# The Debian package, made by CPack from the install rules:
#   cmake --build <build> --target package   (or cpack in the build folder)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dustrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dustrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk sweeper that deletes files by a list of rules")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dustrel developers <dustrel@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary above it as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Dustrel keeps an ordered list of sweep rules, each a folder, one file
pattern, an optional age and size, and whether subfolders count. A sweep
lists every matching file that may be written; the selected files are then
deleted into the desktop's trash, where a file manager can restore them, or
for good. Dustrel can also sweep at every log-in, and list what its rules
find in a terminal (dustrel --list).")
include(CPack)

# The Debian package: `cmake --build build --target package`, or
# `cd build && cpack -G DEB`, makes build/korvane_<version>_<arch>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Korvane Soft")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines as Debian wants them in the control file, under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Korvane Dediri Pro keeps a tennis player's statistics by hand while a match"
  "is played: counters for what happens on the player's serves and how the"
  "other points end, and a summary page with totals and percentages that"
  "prints on the system's default printer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Folders made while installing take the modes Debian wants, not the umask of
# whoever builds: 002 would give group-writable folders and another package.
set(dir_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${dir_mode})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${dir_mode})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvane Soft <dev@korvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvane.example/programs")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Qt and C++ libraries come from what the binary links. Two things it
# needs cannot be seen there: libcups, opened with dlopen on the first Print
# (httpConnect2 is the newest call it makes, from CUPS 1.7), and the faces
# that stand in for the ones the windows were drawn with.
# Qt's X11 platform plugin and its CUPS print plugin, which Qt loads at run
# time, come in libqt6gui6 and libqt6printsupport6 (tests/install/deb.sh
# checks that); qt6-qpa-plugins holds only other platforms' plugins.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2 (>= 1.7.0), fonts-liberation2, fonts-comic-neue, fonts-crosextra-carlito, fonts-roboto-slab")
# Printing goes through the local print service; without it the program
# still counts and shows the summary.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups)

# What a Debian package carries beside the program: the licence in the
# machine-readable format, the changelog of a native package and the manual
# page, dated like the metadata and compressed without a name or a time in
# the gzip header, so that a second build gives the same bytes.
set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${packaging_dir}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/korvane.1 ${packaging_dir}/korvane.1 @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
  OUTPUT ${packaging_dir}/changelog.gz ${packaging_dir}/korvane.1.gz
  COMMAND ${GZIP_EXECUTABLE} -9 -n -f -k changelog korvane.1
  WORKING_DIRECTORY ${packaging_dir}
  DEPENDS ${packaging_dir}/changelog ${packaging_dir}/korvane.1
  COMMENT "Compressing the changelog and the manual page"
  VERBATIM)
add_custom_target(korvane_package_docs ALL DEPENDS ${packaging_dir}/changelog.gz ${packaging_dir}/korvane.1.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${packaging_dir}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${packaging_dir}/korvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A stripped program still names the compiler that built it in its .comment
# section, which is of no use on a user's machine; Debian's tools drop it too.
# This runs after the program is installed (and stripped).
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/korvane\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# dpkg-deb's way to the same bytes: every time in the package is the date
# of the sources, also when cpack runs without SOURCE_DATE_EPOCH set.
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack-options.cmake.in ${packaging_dir}/cpack-options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/cpack-options.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-member-modes.cmake)

# `package_source` must not pack build trees or the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)

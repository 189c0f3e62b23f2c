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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2 (>= 1.7.0), fonts-liberation2, fonts-comic-neue, fonts-crosextra-carlito, fonts-roboto-slab")
# Printing goes through the local print service; without it the program
# still counts and shows the summary.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups)

# `package_source` must not pack build trees or the repository.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)

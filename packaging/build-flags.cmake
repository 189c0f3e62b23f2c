# Two builds of the same commit must give the same package, byte for byte,
# wherever they are built. Two things would differ: the date of the build,
# which reaches the release date in the metadata, the changelog, the manual
# page and every file's time in the package; and the folders of the source
# and the build, which the compiler writes into the debug information, and so
# into the build id that stripping keeps.
#
# The date is the last commit's, unless the packager sets SOURCE_DATE_EPOCH
# (https://reproducible-builds.org/specs/source-date-epoch/). A source tree
# without git history falls back on the time of its top CMakeLists.txt, which
# a tarball keeps.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KORVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  set(KORVANE_SOURCE_DATE_EPOCH "")
  if(GIT_FOUND)
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE KORVANE_SOURCE_DATE_EPOCH
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    # A new commit must reach the dates without anyone reconfiguring by hand.
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" rev-parse --path-format=absolute --git-path logs/HEAD
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE head_log
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
    if(head_log AND EXISTS "${head_log}")
      set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
    endif()
  endif()
  if(NOT KORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP "${PROJECT_SOURCE_DIR}/CMakeLists.txt" KORVANE_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
if(NOT KORVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${KORVANE_SOURCE_DATE_EPOCH}")
endif()

# string(TIMESTAMP) reads the date from SOURCE_DATE_EPOCH; the names of days
# and months are the English ones whatever the locale.
set(epoch_was_set "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${KORVANE_SOURCE_DATE_EPOCH}")
string(TIMESTAMP KORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
# As Debian's changelog wants it (RFC 5322).
string(TIMESTAMP KORVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(NOT epoch_was_set)
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
message(STATUS "Release date from the sources: ${KORVANE_RELEASE_DATE} (SOURCE_DATE_EPOCH=${KORVANE_SOURCE_DATE_EPOCH})")

# The binary folder last: it often lies inside the source folder, and GCC
# uses the last map that matches.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")

# Hardened as Debian's own packages are (dpkg-buildflags): the table of
# addresses the loader fills in is made read-only before the program runs,
# and the C library checks buffer sizes it can see at compile time. The
# checks need the optimiser, so a Debug build goes without them, and the
# sanitizer and fuzzer builds too: the checked copies of the C library's
# functions would slip past AddressSanitizer's own.
if(NOT KORVANE_SANITIZE AND NOT KORVANE_FUZZ)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
endif()
if(WIN32)
  # MinGW's checked copies of the C library's functions live in libssp. On
  # Windows the loader's counterparts of the above are address space layout
  # randomisation, also above 4 GB, and memory that holds data never running
  # as code. The linker leaves out the time of the link, so the same sources
  # give the same exe.
  add_link_options(-static "LINKER:--dynamicbase" "LINKER:--nxcompat" "LINKER:--high-entropy-va"
                   "LINKER:--no-insert-timestamp")
  link_libraries(ssp)
else()
  add_link_options("LINKER:-z,relro" "LINKER:-z,now")
endif()

# moc's files include each header by its path relative to the build folder
# ("../../../src/app/frmsplash.h"), which the debug information keeps and
# which changes when the build folder lies elsewhere; by the include folders
# the path is the same from anywhere ("app/frmsplash.h").
set(CMAKE_AUTOMOC_PATH_PREFIX ON)

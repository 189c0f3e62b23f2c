# The Windows downloads, made by `cmake --build BUILD --target windows_dist`
# (scripts/build-windows.sh does it) into BUILD/dist: the installer, the
# MSI, the portable zip, the relink kit and Qt's source (make-downloads.sh).

# The Qt the program is linked with: its source package lies beside it.
get_filename_component(KORVANE_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(KORVANE_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(KORVANE_MAKE_DOWNLOADS ${CMAKE_CURRENT_LIST_DIR}/make-downloads.sh)
# What every download of this build shares; the tests make more with them.
set(KORVANE_DOWNLOAD_OPTIONS
    --epoch ${KORVANE_SOURCE_DATE_EPOCH} --icon ${PROJECT_BINARY_DIR}/korvane.ico --qt ${KORVANE_QT_PREFIX})
set(KORVANE_DOWNLOAD_PROGRAM
    --version ${PROJECT_VERSION} --exe $<TARGET_FILE:korvane>
    --lib $<TARGET_FILE:korvane_gui> --lib $<TARGET_FILE:summary_core> -- $<TARGET_OBJECTS:korvane>)

# Not part of a plain build: compressing the installer takes a while, and the
# packaging tools are needed only here.
add_custom_target(windows_dist
  COMMAND ${KORVANE_MAKE_DOWNLOADS} --out ${KORVANE_DIST_DIR} ${KORVANE_DOWNLOAD_OPTIONS} ${KORVANE_DOWNLOAD_PROGRAM}
  DEPENDS korvane
  COMMENT "Making the Windows downloads in ${KORVANE_DIST_DIR}"
  COMMAND_EXPAND_LISTS VERBATIM)

# The Windows program as Windows shows one: the program picture as the exe's
# icon in every size Explorer asks for, the names and version its Properties
# show, and a manifest (Windows 10 and 11, sharp on every monitor's DPI,
# run as the user who starts it).

# The icon's sizes are made from ui/korvane.xpm by the program's icon tool.
# A cross build cannot run the tool it compiles, so it is given one built for
# the build machine (scripts/build-windows.sh does that).
if(CMAKE_CROSSCOMPILING)
  set(KORVANE_ICON_TOOL "" CACHE FILEPATH "korvane_icons built for the build machine")
  if(NOT KORVANE_ICON_TOOL)
    message(FATAL_ERROR "A cross build needs KORVANE_ICON_TOOL: korvane_icons built for this machine "
                        "(cmake --build <a Linux build> --target korvane_icons); scripts/build-windows.sh does it")
  endif()
  set(icon_tool ${KORVANE_ICON_TOOL})
else()
  add_executable(korvane_icons ${PROJECT_SOURCE_DIR}/data/korvane_icons.cpp)
  target_include_directories(korvane_icons PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(korvane_icons PRIVATE Qt6::Gui korvane_warnings)
  set(icon_tool korvane_icons)
endif()
find_program(ICOTOOL icotool REQUIRED)

set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(icon_dir ${PROJECT_BINARY_DIR}/windows-icons)
set(ico_sizes 16 24 32 48 64 128 256)
set(ico_pngs)
foreach(size IN LISTS ico_sizes)
  list(APPEND ico_pngs ${icon_dir}/${size}x${size}/apps/korvane.png)
endforeach()
# The 256 px picture goes in as PNG, as Windows stores its large icons;
# the others as bitmaps, which every part of Windows reads.
list(POP_BACK ico_pngs large_png)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/korvane.ico
  COMMAND ${icon_tool} ${icon_dir} korvane ${ico_sizes}
  COMMAND ${ICOTOOL} --create --output=${PROJECT_BINARY_DIR}/korvane.ico ${ico_pngs} --raw=${large_png}
  DEPENDS ${icon_tool} ${PROJECT_SOURCE_DIR}/ui/korvane.xpm
  COMMENT "Making the exe's icon from ui/korvane.xpm"
  VERBATIM)

# The exe's resources for a VERSION (major.minor.patch): the icon, the
# version and names Explorer shows, the manifest. The upgrade test builds
# the program once more as an older version with them.
function(korvane_add_windows_resources target version)
  string(SUBSTRING "${KORVANE_RELEASE_DATE}" 0 4 KORVANE_RELEASE_YEAR)
  set(KORVANE_VERSION ${version})
  string(REPLACE "." "," KORVANE_VERSION_COMMAS "${version}.0")
  set(KORVANE_ICON_FILE ${PROJECT_BINARY_DIR}/korvane.ico)
  set(dir ${PROJECT_BINARY_DIR}/windows-resources/${target})
  set(KORVANE_MANIFEST_FILE ${dir}/korvane.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/korvane.manifest.in ${KORVANE_MANIFEST_FILE} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/korvane.rc.in ${dir}/korvane.rc @ONLY)
  # The exe may be in another folder's scope, which cannot see this
  # folder's custom command; a target carries the dependency across.
  add_dependencies(${target} korvane_exe_icon)
  set_source_files_properties(${dir}/korvane.rc TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${KORVANE_ICON_FILE};${KORVANE_MANIFEST_FILE}")
  target_sources(${target} PRIVATE ${dir}/korvane.rc)
endfunction()
add_custom_target(korvane_exe_icon DEPENDS ${PROJECT_BINARY_DIR}/korvane.ico)
korvane_add_windows_resources(korvane ${PROJECT_VERSION})

# The program draws with Fusion everywhere (ui/programstyle.h); Qt's Windows
# styles are left out of the exe.
qt_import_plugins(korvane EXCLUDE_BY_TYPE styles)

# The downloads: the installer, the portable zip and the relink kit.
include(${windows_dir}/dist.cmake)

# Writes the list of the third-party code inside Qt that the Windows program
# carries, from the qt_attribution.json files of Qt's own source, and copies
# each component's licence text beside it.
#
#   cmake -DQT_SOURCE=DIR -DOUT=FILE -DLICENSES=DIR -DPREFIX=TEXT -P qt-attributions.cmake
#
# QT_SOURCE is an unpacked (part of) qtbase's source; OUT gets the text;
# LICENSES gets one file per component, <Id>.txt, which the text names with
# PREFIX in front (the folder as a Windows user sees it).

# The folders of qtbase whose code is compiled into the static Qt the
# program links (Core, Gui, Widgets, Print Support, the Windows platform
# plugin) with the options of scripts/build-windows-qt.sh. Left out: what
# that Qt does not build (FreeType, libjpeg, md4c, network, D-Bus, OpenGL,
# Vulkan), or builds only for other systems and processors (macOS's event
# dispatcher in corelib/kernel, Pixman for ARM NEON, forkfd for Unix).
set(folders
  src/3rdparty/blake2 src/3rdparty/double-conversion src/3rdparty/easing
  src/3rdparty/harfbuzz-ng src/3rdparty/icc src/3rdparty/libpng src/3rdparty/md4
  src/3rdparty/md5 src/3rdparty/pcre2 src/3rdparty/rfc6234 src/3rdparty/sha1
  src/3rdparty/sha3 src/3rdparty/tinycbor src/3rdparty/zlib
  src/corelib/text src/corelib/tools src/gui/painting src/gui/text)

foreach(variable QT_SOURCE OUT LICENSES PREFIX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "qt-attributions.cmake needs -D${variable}=...")
  endif()
endforeach()

# A member of an entry, or empty when it has none.
function(member out json)
  string(JSON value ERROR_VARIABLE missing GET "${json}" ${ARGN})
  if(missing)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(text "")
file(MAKE_DIRECTORY "${LICENSES}")
foreach(folder IN LISTS folders)
  set(file "${QT_SOURCE}/${folder}/qt_attribution.json")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Qt's source has no ${folder}/qt_attribution.json: another Qt version? "
                        "Check the list of folders in ${CMAKE_CURRENT_LIST_FILE}.")
  endif()
  file(READ "${file}" json)
  # A file holds one entry or a list of them. By index, not as a CMake list:
  # the texts may hold semicolons.
  string(JSON type TYPE "${json}")
  if(type STREQUAL "ARRAY")
    string(JSON count LENGTH "${json}")
  else()
    set(count 1)
  endif()
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    if(type STREQUAL "ARRAY")
      string(JSON entry GET "${json}" ${index})
    else()
      set(entry "${json}")
    endif()
    member(id "${entry}" Id)
    member(name "${entry}" Name)
    member(version "${entry}" Version)
    member(usage "${entry}" QtUsage)
    member(license "${entry}" License)
    member(license_id "${entry}" LicenseId)
    member(copyright "${entry}" Copyright)
    member(license_file "${entry}" LicenseFile)

    string(APPEND text "${name}")
    if(version)
      string(APPEND text ", version ${version}")
    endif()
    string(APPEND text "\n  In Qt: ${usage}\n  Licence: ${license}")
    if(license_id)
      string(APPEND text " (${license_id})")
    endif()
    if(license_file)
      get_filename_component(license_path "${QT_SOURCE}/${folder}/${license_file}" ABSOLUTE)
      if(NOT EXISTS "${license_path}")
        message(FATAL_ERROR "${folder}: the licence file ${license_file} of ${id} is missing")
      endif()
      configure_file("${license_path}" "${LICENSES}/${id}.txt" COPYONLY)
      string(APPEND text ", text in ${PREFIX}${id}.txt")
    endif()
    string(STRIP "${copyright}" copyright)
    string(REPLACE "\n" "\n    " copyright "${copyright}")
    string(APPEND text "\n  ${copyright}\n\n")
  endforeach()
endforeach()
file(WRITE "${OUT}" "${text}")

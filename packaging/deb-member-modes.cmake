# Run by cpack once the package is made. CPack writes each member's mode into
# the package's ar headers as the builder's umask left the file (100664 under
# umask 002), so two builds of the same sources would differ in those bytes.
# Each header gets 100644, the mode dpkg-deb gives them.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" package_size)
  # "!<arch>\n", then per member a 60-byte header (name 16, time 12, owner 6,
  # group 6, mode 8, size 10, "`\n") and the member, padded to an even size.
  set(header 8)
  while(header LESS package_size)
    math(EXPR size_at "${header} + 48")
    file(READ "${package}" member_size OFFSET ${size_at} LIMIT 10)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${header}")
    endif()
    math(EXPR mode_at "${header} + 40")
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none"
              sh "${package}" "${mode_at}"
      COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()

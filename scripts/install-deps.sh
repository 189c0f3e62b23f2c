#!/usr/bin/env bash
# Installs the Debian packages the program needs: `run` for building and
# running it, `test` for that and everything the tests start (an X server, a
# window manager, a private print service with an IPP printer, a German
# locale), `windows` for building the Windows program here (a cross
# compiler, Qt's source package, the icon tools, the packaging tools) and
# `windows-test` for that and running it and its downloads under Wine. Only
# what is missing is installed; as root directly, otherwise through sudo.
#
#   scripts/install-deps.sh run|test|windows|windows-test
set -euo pipefail

what=${1:-run}

run_packages=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The faces that stand in for the ones the windows were drawn with.
  fonts-liberation2 fonts-comic-neue fonts-crosextra-carlito fonts-roboto-slab
  # The system's print service, through which Print reaches the printer.
  libcups2-dev
)
test_packages=(
  xvfb xauth openbox x11-utils xdotool wmctrl
  # The X server's own account of the windows it maps (tests/support/windowlog.py).
  python3-xlib
  cups cups-client cups-bsd cups-ipp-utils dbus poppler-utils
  locales libbenchmark-dev clang libclang-rt-14-dev clang-format clang-tidy
  desktop-file-utils appstream dpkg-dev file
  # Desktop platform themes with fonts of their own, which the layout tests
  # also run under.
  qt6ct qt6-gtk-platformtheme
  # Qt's Wayland platform, so a Wayland session can be tried for real.
  qt6-wayland
  # Reading the printed page back (OCR).
  tesseract-ocr tesseract-ocr-eng
  # The package as Debian reads it, and a clean Debian root to install it in.
  lintian man-db mmdebstrap fontconfig git
)

windows_packages=(
  # MinGW-w64 with the POSIX thread model, which Qt needs.
  g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  # apt-get source unpacks and patches Qt's source with dpkg-source.
  dpkg-dev
  # The exe's icon.
  icoutils
  # The downloads: the installer (NSIS, 64-bit), the zips, Qt's source
  # package opened for its licence texts, Authenticode signing.
  nsis zip xz-utils osslsigncode
  # The MSI for administrators: wixl builds it, msitools' msibuild names
  # the package, faketime gives it the commit's date.
  wixl msitools faketime
)
windows_test_packages=(
  # Wine, 64-bit, on a private X server with a window manager.
  wine wine64 xvfb xauth openbox x11-utils xdotool wmctrl
  # The private print service, and reading screens and paper back.
  cups cups-client cups-bsd cups-ipp-utils dbus poppler-utils tesseract-ocr tesseract-ocr-eng
  imagemagick
  # A print-to-file printer's page, as Wine's printer driver writes it
  # (PostScript), made a picture to read.
  ghostscript
  # The downloads' tests: unpacking the zips and the setup program, a
  # throw-away certificate.
  unzip 7zip openssl
)

packages=("${run_packages[@]}")
case $what in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  windows) packages+=("${windows_packages[@]}") ;;
  windows-test) packages+=("${windows_packages[@]}" "${windows_test_packages[@]}") ;;
  *) echo "usage: $0 run|test|windows|windows-test" >&2; exit 64 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The tests prove that numbers do not follow the user's locale, which needs
# a locale with a decimal comma to be there.
if [ "$what" = test ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

#!/usr/bin/env bash
# Makes the Windows downloads of Korvane Dediri Pro from a Windows build:
#
#   OUT/korvane-VERSION-windows-x64-setup.exe     the installer (NSIS), per user
#   OUT/korvane-VERSION-windows-x64.msi           the MSI, per machine, for administrators
#   OUT/korvane-VERSION-windows-x64-portable.zip  the program to run from any folder
#   OUT/korvane-VERSION-windows-relink.zip        the object code and recipe to
#                                                 relink it with another Qt (LGPL)
#   OUT/qt-source/                                Qt's source, as Debian ships it
#   OUT/SHA256SUMS
#
# The build's `windows_dist` target runs it (packaging/windows/dist.cmake):
#
#   make-downloads.sh --version 1.0.0 --epoch SECONDS --exe korvane.exe --icon korvane.ico
#                     --qt QT_PREFIX --out DIR [--installer-only]
#                     --lib libkorvane_gui.a --lib libsummary_core.a -- OBJECT...
#
# OBJECTs are the exe's own objects (main's, its resources'). --installer-only
# makes the installer and the MSI alone (the upgrade tests' older version).
#
# The same build gives the same bytes: every file is dated at --epoch (the
# commit's time), in a fixed order, with fixed modes, in any time zone,
# language or umask; the exe is stripped with that time as its PE time.
#
# Signing: with KORVANE_SIGN_PKCS12 (a .p12/.pfx file) and its password in
# KORVANE_SIGN_PASSWORD_FILE (a file) or KORVANE_SIGN_PASSWORD, korvane.exe,
# the uninstaller and the installer are signed with Authenticode (see
# sign-authenticode.sh); without them nothing is signed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(cd "$here/../.." && pwd)
me=${0##*/}

usage() {
  echo "usage: $me --version V --epoch S --exe EXE --icon ICO --qt QT --out DIR [--installer-only] [--lib LIB]... -- OBJECT..." >&2
  exit 64
}
fail() {
  echo "$me: $*" >&2
  exit 1
}

version='' epoch='' exe='' icon='' qt='' out='' installer_only=no
libs=()
while (($#)); do
  case $1 in
    --version) version=$2; shift ;;
    --epoch) epoch=$2; shift ;;
    --exe) exe=$2; shift ;;
    --icon) icon=$2; shift ;;
    --qt) qt=$2; shift ;;
    --out) out=$2; shift ;;
    --lib) libs+=("$2"); shift ;;
    --installer-only) installer_only=yes ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
objects=("$@")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || usage
[[ $epoch =~ ^[0-9]+$ ]] || usage
if [ ! -f "$exe" ] || [ ! -f "$icon" ] || [ ! -d "$qt" ] || [ -z "$out" ]; then usage; fi
# makensis reads its files from its own folder.
exe=$(realpath "$exe") icon=$(realpath "$icon") qt=$(realpath "$qt")
[ "$installer_only" = yes ] || { [ ${#libs[@]} -gt 0 ] && [ ${#objects[@]} -gt 0 ]; } || usage

signing=no
if [ -n "${KORVANE_SIGN_PKCS12:-}" ]; then
  [ -f "$KORVANE_SIGN_PKCS12" ] || fail "KORVANE_SIGN_PKCS12: no such file"
  [ -n "${KORVANE_SIGN_PASSWORD_FILE:-}${KORVANE_SIGN_PASSWORD:-}" ] ||
    fail "KORVANE_SIGN_PKCS12 needs KORVANE_SIGN_PASSWORD_FILE or KORVANE_SIGN_PASSWORD"
  signing=yes
fi

# Everything below is the same whoever builds it, wherever, whenever.
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=$epoch
umask 022

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "$out/.work.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The program's terms, publisher and site are those of the Debian package.
copyright=$top/packaging/copyright
publisher=$(sed -n 's/^Upstream-Contact: *\(.*\) <.*/\1/p' "$copyright")
year=$(sed -n 's/^Copyright: *\([0-9]*\) .*/\1/p' "$copyright" | head -n1)
url=$(sed -n 's/^Source: *//p' "$copyright")
# The licence's text: the indented lines under its stand-alone paragraph.
terms=$(awk '/^License: LicenseRef-freeware$/ { on = 1; next }
             on && /^ / { sub(/^ /, ""); print ($0 == "." ? "" : $0); next }
             { on = 0 }' "$copyright")
if [ -z "$publisher" ] || [ -z "$year" ] || [ -z "$terms" ]; then fail "cannot read the terms from $copyright"; fi

# Qt's source package: the three files, and the licences inside them.
qt_source=$qt/source
dsc=$(find "$qt_source" -maxdepth 1 -name 'qt6-base_*.dsc' -printf '%f\n' | head -n1)
[ -n "$dsc" ] || fail "no qt6-base .dsc in $qt_source"
qt_package_version=${dsc#qt6-base_}
qt_package_version=${qt_package_version%.dsc}
qt_version=${qt_package_version%%+*}
mapfile -t source_files < <(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3 { print $3 }' "$qt_source/$dsc" | sort)
[ ${#source_files[@]} -eq 2 ] || fail "$dsc does not name two files"
for file in "${source_files[@]}"; do
  [ -f "$qt_source/$file" ] || fail "$qt_source/$file is missing"
done
orig=$(printf '%s\n' "${source_files[@]}" | grep '\.orig\.tar\.')
debian=$(printf '%s\n' "${source_files[@]}" | grep '\.debian\.tar\.')

# Windows text: CRLF line ends, and a byte order mark where there is more
# than ASCII, so that every editor reads the letters right.
windows_text() {
  local from=$1 to=$2
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$from"; then
    printf '\xef\xbb\xbf' >"$to"
  else
    : >"$to"
  fi
  sed 's/\r$//; s/$/\r/' "$from" >>"$to"
}
fill() {
  sed -e "s|@VERSION@|$version|g" -e "s|@YEAR@|$year|g" -e "s|@PUBLISHER@|$publisher|g" \
      -e "s|@QT_VERSION@|$qt_version|g" -e "s|@QT_PACKAGE_VERSION@|$qt_package_version|g" \
      -e "s|@QT_DSC@|$dsc|g" "$1"
}

# --- The notices, the same in the installer, the zip and the installed folder.
app=$work/app
mkdir -p "$app/licenses/qt" "$work/qt"
tar -xJf "$qt_source/$orig" -C "$work/qt" --strip-components=1 --wildcards \
  '*/qt_attribution.json' '*LICEN[CS]E*' '*COPYING*'
cmake -DQT_SOURCE="$work/qt" -DOUT="$work/attributions.txt" -DLICENSES="$work/qt-licenses" \
  -DPREFIX="licenses\\qt\\" -P "$here/qt-attributions.cmake"
for file in "$work"/qt-licenses/*.txt; do
  windows_text "$file" "$app/licenses/qt/${file##*/}"
done
windows_text "$work/qt/LICENSES/LGPL-3.0-only.txt" "$app/licenses/LGPL-3.0-only.txt"
windows_text "$work/qt/LICENSES/GPL-3.0-only.txt" "$app/licenses/GPL-3.0-only.txt"
tar -xJOf "$qt_source/$debian" debian/copyright >"$work/qt6-base-copyright"
windows_text "$work/qt6-base-copyright" "$app/licenses/qt6-base-copyright.txt"
windows_text /usr/share/doc/mingw-w64-x86-64-dev/copyright "$app/licenses/mingw-w64-runtime-copyright.txt"

{
  fill "$here/notices/LICENSE.txt.in" | while IFS= read -r line; do
    [ "$line" = "@TERMS@" ] && printf '%s\n' "$terms" || printf '%s\n' "$line"
  done
} >"$work/LICENSE.txt"
windows_text "$work/LICENSE.txt" "$app/LICENSE.txt"
{
  fill "$here/notices/THIRD-PARTY-NOTICES.txt.in" | while IFS= read -r line; do
    if [ "$line" = "@QT_SOURCE_FILES@" ]; then
      printf '    %s\n' "$dsc" "${source_files[@]}"
    else
      printf '%s\n' "$line"
    fi
  done
  cat "$work/attributions.txt"
} >"$work/THIRD-PARTY-NOTICES.txt"
windows_text "$work/THIRD-PARTY-NOTICES.txt" "$app/THIRD-PARTY-NOTICES.txt"

# --- The program: stripped of its symbols (a third of the size); strip puts
# SOURCE_DATE_EPOCH in the PE header as the time of the link.
x86_64-w64-mingw32-strip --strip-all -o "$app/korvane.exe" "$exe"
sign() { "$here/sign-authenticode.sh" "$1"; }
[ "$signing" = no ] || sign "$app/korvane.exe"

# Fixed modes and dates, whatever the umask and clock of the build.
normalise() {
  find "$1" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  find "$1" -exec touch -h -d "@$epoch" {} +
}
normalise "$app"
chmod 755 "$app/korvane.exe"

# A zip of FOLDER (its contents under the name TOP) in the order of the
# names, without extra fields (owners, Unix times): the same bytes each time.
zip_folder() {
  local folder=$1 top=$2 zip=$3 stage
  stage=$work/zip-$RANDOM
  mkdir -p "$stage"
  cp -a "$folder" "$stage/$top"
  rm -f "$zip"
  (cd "$stage" && find "$top" -type f | sort | zip -q -X -9 -@ "$zip")
}

mkdir -p "$out"
base=korvane-$version-windows

# --- The installer.
installer=$out/$base-x64-setup.exe
{
  echo "; Made by make-downloads.sh: the files of the stage, in order."
  (cd "$app" && find . -type d | sort) | while read -r dir; do
    dir=${dir#.}
    echo "SetOutPath \"\$INSTDIR${dir//\//\\}\""
    (cd "$app/.$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
      echo "File \"$app$dir/${file#./}\""
    done
  done
  echo "SetOutPath \"\$INSTDIR\""
} >"$work/files-in.nsh"
{
  echo "; Made by make-downloads.sh: the installed files, deepest first."
  (cd "$app" && find . -type f | sort -r) | while read -r file; do
    file=${file#./}
    echo "Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  (cd "$app" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    dir=${dir#./}
    echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
  done
} >"$work/files-out.nsh"
nsis_defines=(
  "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DYEAR=$year" "-DURL=$url"
  "-DSTAGE=$app" "-DICON=$icon" "-DFILES_IN=$work/files-in.nsh" "-DFILES_OUT=$work/files-out.nsh"
  "-DOUTFILE=$installer"
)
[ "$signing" = no ] || nsis_defines+=("-DSIGN=\"$here/sign-authenticode.sh\"")
makensis -V2 -INPUTCHARSET UTF8 "${nsis_defines[@]}" "$here/installer.nsi" >"$work/makensis.log" 2>&1 ||
  { cat "$work/makensis.log" >&2; fail "makensis failed"; }
grep -i -A3 '^[0-9]* warnings*:' "$work/makensis.log" >&2 || true
touch -d "@$epoch" "$installer"

# --- The MSI (wixl). Windows Installer knows a product by its codes: the
# product code is made from the version, so that each version has its own
# and a rebuild the same; the package code, which names these very bytes,
# from everything that goes into them.
msi=$out/$base-x64.msi
uuid_of() {
  local hash
  hash=$(printf '%s' "$1" | sha1sum | cut -c1-32)
  # A name-based UUID (version 5, RFC 4122 variant), in Windows' capitals.
  hash=${hash:0:12}5${hash:13:3}$(printf '%x' $(((0x${hash:16:1} & 3) | 8)))${hash:17:15}
  printf '%s-%s-%s-%s-%s\n' "${hash:0:8}" "${hash:8:4}" "${hash:12:4}" "${hash:16:4}" "${hash:20:12}" | tr a-f A-F
}
# wixl finds the files by paths relative to where it runs.
mkdir -p "$work/msi"
cp -a "$app" "$work/msi/stage"
cp "$icon" "$work/msi/korvane.ico"
cp "$here/korvane.wxs" "$work/msi/"
# The program's other files, one component each, in folders as in the stage.
msi_id() { printf '%s_%s' "$1" "$(printf '%s' "$2" | sha1sum | cut -c1-24)"; }
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<!-- Made by make-downloads.sh: the files of the stage beside korvane.exe. -->'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  echo '<DirectoryRef Id="INSTALLDIR">'
  components=()
  msi_folder() {
    local dir=$1 file sub id
    while read -r file; do
      file=${dir:+$dir/}${file#./}
      [ "$file" != korvane.exe ] || continue
      id=$(msi_id c "$file")
      components+=("$id")
      echo "<Component Id=\"$id\" Guid=\"*\" Win64=\"yes\"><File Id=\"$(msi_id f "$file")\" Source=\"stage/$file\" KeyPath=\"yes\"/></Component>"
    done < <(cd "$app/$dir" && find . -maxdepth 1 -type f | LC_ALL=C sort)
    while read -r sub; do
      sub=${sub#./}
      echo "<Directory Id=\"$(msi_id d "${dir:+$dir/}$sub")\" Name=\"$sub\">"
      msi_folder "${dir:+$dir/}$sub"
      echo '</Directory>'
    done < <(cd "$app/$dir" && find . -mindepth 1 -maxdepth 1 -type d | LC_ALL=C sort)
  }
  msi_folder ""
  echo '</DirectoryRef>'
  echo '<ComponentGroup Id="ProgramFiles">'
  printf '<ComponentRef Id="%s"/>\n' "${components[@]}"
  echo '</ComponentGroup>'
  echo '</Fragment></Wix>'
} >"$work/msi/files.wxs"
product_code=$(uuid_of "Korvane Dediri Pro MSI $version")
package_code=$(uuid_of "$( (cd "$work/msi" && find . -type f | LC_ALL=C sort | xargs -d '\n' sha256sum) | sha256sum)")
# wixl stamps the package with the time it runs: here the commit's.
frozen=(faketime -f "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')")
(
  cd "$work/msi"
  "${frozen[@]}" wixl -a x64 -o korvane.msi -D "Version=$version" -D "Publisher=$publisher" -D "Url=$url" \
    -D "ProductCode=$product_code" -D Stage=stage -D Icon=korvane.ico korvane.wxs files.wxs
  "${frozen[@]}" msibuild korvane.msi -s "Korvane Dediri Pro $version" "$publisher" "x64;1033" "{$package_code}"
) >"$work/wixl.log" 2>&1 || { cat "$work/wixl.log" >&2; fail "wixl failed"; }
[ "$signing" = no ] || sign "$work/msi/korvane.msi"
mv "$work/msi/korvane.msi" "$msi"
touch -d "@$epoch" "$msi"
[ "$installer_only" = no ] || exit 0

# --- The portable zip: one folder that runs from wherever it is unpacked.
zip_folder "$app" "Korvane Dediri Pro $version" "$out/$base-x64-portable.zip"

# --- The relink kit: the program's object code and the recipe.
kit=$work/kit
mkdir -p "$kit/lib" "$kit/obj" "$kit/scripts" "$kit/packaging/windows" "$kit/packaging/qt/patches"
for lib in "${libs[@]}"; do cp "$lib" "$kit/lib/"; done
for object in "${objects[@]}"; do cp "$object" "$kit/obj/"; done
cp "$here/relink/CMakeLists.txt" "$kit/"
# Qt's build as it was made: the script, its options and toolchain, the
# pinned source and the program's patches to it. Byte for byte the build's,
# so that the kit's script knows the same Qt (its cache key is the same).
cp "$top/scripts/build-windows-qt.sh" "$top/scripts/qt-source.sh" "$kit/scripts/"
cp "$here/mingw-w64-x86_64.cmake" "$kit/packaging/windows/"
cp "$top/packaging/qt/qt6-base.sha256" "$kit/packaging/qt/"
find "$top/packaging/qt/patches" -name '*.patch' -type f -exec cp -t "$kit/packaging/qt/patches" {} +
cp "$qt_source/$dsc" "$kit/"
fill "$here/relink/README.txt.in" >"$work/README.txt"
windows_text "$work/README.txt" "$kit/README.txt"
windows_text "$work/LICENSE.txt" "$kit/LICENSE.txt"
windows_text "$work/THIRD-PARTY-NOTICES.txt" "$kit/THIRD-PARTY-NOTICES.txt"
normalise "$kit"
chmod 755 "$kit/scripts/build-windows-qt.sh"
zip_folder "$kit" "$base-relink" "$out/$base-relink.zip"

# --- Qt's source, beside the downloads that carry its object code.
mkdir -p "$out/qt-source"
for file in "$dsc" "${source_files[@]}"; do
  cmp -s "$qt_source/$file" "$out/qt-source/$file" || cp "$qt_source/$file" "$out/qt-source/$file"
done
# With the program's own changes to it, applied after Debian's.
for patch in "$qt_source"/patches/*.patch; do
  [ -e "$patch" ] || continue
  cmp -s "$patch" "$out/qt-source/${patch##*/}" || cp "$patch" "$out/qt-source/${patch##*/}"
done

(cd "$out" && find . -maxdepth 2 -type f ! -name SHA256SUMS ! -path './.work*' | sed 's|^\./||' | sort |
  xargs -d '\n' sha256sum >"$work/SHA256SUMS")
mv "$work/SHA256SUMS" "$out/SHA256SUMS"
echo "$me: made in $out:"
for file in "$base-x64-setup.exe" "$base-x64.msi" "$base-x64-portable.zip" "$base-relink.zip"; do
  printf '  %10d  %s\n' "$(stat -c %s "$out/$file")" "$file"
done

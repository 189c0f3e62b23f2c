#!/usr/bin/env bash
# The downloads name nothing of the machine that built them: neither the
# builder's home, nor the clone's or the build's folder, nor the Qt cache's
# (the Qt linked into the program), as ASCII or as UTF-16 text, in any file
# a user gets: korvane.exe as the build links it, the downloads themselves,
# and every file inside the zips, the MSI (its cabinet unpacked) and the
# setup program (unpacked by 7-Zip, the uninstaller included). Another
# builder, with another home and other folders, then gets the same bytes.
#
# usage: builder-paths.sh DIST_DIR korvane.exe QT_PREFIX SOURCE_DIR BUILD_DIR
set -euo pipefail
dist=$1 exe=$2 qt=$3 source=$4 build=$5
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -d "$dist" ] || fail "no downloads in $dist: build them with scripts/build-windows.sh (target windows_dist)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The folders, as the build saw them and with links resolved.
paths=()
for path in "$HOME" "$source" "$build" "$qt" "$(dirname "$qt")"; do
  paths+=("$path" "$(realpath -m "$path")")
done
mapfile -t paths < <(printf '%s\n' "${paths[@]}" | sed 's|/*$||' | awk 'length($0) > 1' | sort -u)
echo "looking for: ${paths[*]}"

files=$work/files
mkdir -p "$files"
cp "$exe" "$files/korvane.exe (as linked)"
find "$dist" -maxdepth 1 -type f -exec cp -t "$files" {} +
for download in "$dist"/*; do
  name=${download##*/}
  case $name in
    *.zip) unzip -q "$download" -d "$files/$name.unpacked" ;;
    *.msi) msiextract -C "$files/$name.unpacked" "$download" >/dev/null ;;
    *-setup.exe) 7zz x -bd -y -o"$files/$name.unpacked" "$download" >/dev/null ;;
    *) continue ;;
  esac || fail "$name could not be unpacked"
  find "$files/$name.unpacked" -type f | grep -q . || fail "$name unpacked to nothing"
done
# The installed uninstaller is in the setup too: make sure 7-Zip found it.
find "$files" -path '*-setup.exe.unpacked/*' -name uninstall.exe | grep -q . ||
  fail "7-Zip found no uninstaller inside the setup"

# Each path, as ASCII and as UTF-16 text, in every file.
export KORVANE_PATHS KORVANE_FILES=$files
KORVANE_PATHS=$(printf '%s\n' "${paths[@]}")
found=$(find "$files" -type f -print0 | perl -0 -ne '
  BEGIN { @paths = split(/\n/, $ENV{KORVANE_PATHS}); }
  chomp(my $file = $_);
  open(my $in, "<:raw", $file) or die "$file: $!";
  my $bytes = do { local $/; <$in> };
  close($in);
  for my $path (@paths) {
    my $wide = join("", map { $_ . "\0" } split(//, $path));
    for my $form ([$path, ""], [$wide, " (UTF-16)"]) {
      next if index($bytes, $form->[0]) < 0;
      print substr($file, length($ENV{KORVANE_FILES}) + 1), ": $path$form->[1]\n";
    }
  }')
[ -z "$found" ] || { echo "$found" >&2; fail "the downloads name the build machine's folders"; }
echo "$(find "$files" -type f | wc -l) files, none naming ${#paths[@]} folders of the build machine"
echo "PASS"

# Qt's source, for every Qt this program is built against that Debian does
# not ship ready-made (Windows, WebAssembly): Debian's own source package
# qt6-base, pinned by version and checksum in packaging/qt/qt6-base.sha256,
# unpacked with Debian's patches and then the program's own from
# packaging/qt/patches/. Sourced by the scripts that build Qt; needs `top`
# (the checkout) and `say` (a function that reports on standard error).
#
# The three source files are fetched once with `apt-get source`, through a
# deb-src list made from the machine's own apt sources in a private folder,
# and kept under the cache, so that a machine that has them builds without a
# network. KORVANE_QT_SOURCE names a folder that already holds them (the
# qt-source/ folder published beside the Windows downloads, say); they are
# checked against the pinned sums either way.

qt_source_pins=$top/packaging/qt/qt6-base.sha256
qt_source_patches=$top/packaging/qt/patches

# The pinned files, one name a line.
qt_source_names() {
  grep -v '^#' "$qt_source_pins" | awk 'NF == 2 { print $2 }'
}

# The pinned Debian version, e.g. 6.4.2+dfsg-10.
qt_source_version() {
  local dsc
  dsc=$(qt_source_names | grep '\.dsc$')
  dsc=${dsc#qt6-base_}
  echo "${dsc%.dsc}"
}

# Everything about the source that goes into a build's cache key.
qt_source_key_material() {
  cat "$qt_source_pins" "${BASH_SOURCE[0]}"
  find "$qt_source_patches" -name '*.patch' -type f | LC_ALL=C sort | xargs -r -d '\n' cat
}

# Whether FOLDER holds the pinned files with the pinned sums.
qt_source_verified() {
  (cd "$1" 2>/dev/null && grep -v '^#' "$qt_source_pins" | sha256sum --check --status --strict -)
}

# Makes sure the pinned files are in CACHE/source/qt6-base_VERSION and
# prints that folder. Only the first run on a machine needs the network.
qt_source_fetch() {
  local cache=$1 version folder apt_dir src_list lock_fd
  version=$(qt_source_version)
  folder=$cache/source/qt6-base_$version
  mkdir -p "$cache/source"
  exec {lock_fd}>"$cache/source.lock"
  flock "$lock_fd"
  if ! qt_source_verified "$folder"; then
    rm -rf "$folder" "$folder.new"
    mkdir -p "$folder.new"
    if [ -n "${KORVANE_QT_SOURCE:-}" ]; then
      say "taking Qt's source from $KORVANE_QT_SOURCE"
      local name
      while read -r name; do
        cp "$KORVANE_QT_SOURCE/$name" "$folder.new/" || {
          say "$KORVANE_QT_SOURCE has no $name"
          exec {lock_fd}>&-
          return 1
        }
      done < <(qt_source_names)
    else
      apt_dir=$cache/apt
      mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
      # deb-src entries for the suites and mirrors the machine already uses.
      src_list=$apt_dir/deb-src.sources
      {
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
          sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
        fi
        if [ -f /etc/apt/sources.list ]; then
          echo
          sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
        fi
      } >"$src_list"
      local apt_opts=(-o "Dir::Etc::SourceList=$src_list" -o Dir::Etc::SourceParts=/dev/null
                      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                      -o Debug::NoLocking=1 -q)
      say "fetching qt6-base $version with apt-get source"
      if ! apt-get "${apt_opts[@]}" update >&2 ||
         ! (cd "$folder.new" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$version" >&2); then
        say "apt-get source cannot fetch qt6-base $version; if Debian no longer offers it, put its three" \
            "files ($(qt_source_names | tr '\n' ' ')) in a folder and name it in KORVANE_QT_SOURCE"
        exec {lock_fd}>&-
        return 1
      fi
    fi
    if ! qt_source_verified "$folder.new"; then
      say "qt6-base $version does not match the sums in packaging/qt/qt6-base.sha256"
      exec {lock_fd}>&-
      return 1
    fi
    find "$folder.new" -mindepth 1 -maxdepth 1 ! -name 'qt6-base_*' -exec rm -rf {} +
    mv "$folder.new" "$folder"
  fi
  exec {lock_fd}>&-
  echo "$folder"
}

# Unpacks the source in FOLDER into DEST (which must not exist), with
# Debian's patches and then the program's.
qt_source_unpack() {
  local folder=$1 dest=$2 version patch
  version=$(qt_source_version)
  dpkg-source --no-check -x "$folder/qt6-base_$version.dsc" "$dest" >&2
  while read -r patch; do
    say "applying ${patch#"$top"/}"
    patch --quiet --directory="$dest" -p1 --forward --input="$patch" >&2
  done < <(find "$qt_source_patches" -name '*.patch' -type f | LC_ALL=C sort)
}

# Copies the source as built (the pinned files and the program's patches)
# into DEST, which the Windows downloads publish beside Qt's object code.
qt_source_keep() {
  local folder=$1 dest=$2
  mkdir -p "$dest/patches"
  cp "$folder"/qt6-base_* "$dest/"
  find "$qt_source_patches" -name '*.patch' -type f -exec cp -t "$dest/patches" {} +
}

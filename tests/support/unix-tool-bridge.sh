#!/bin/bash
# Runs Linux programs (pdftoppm, tesseract, lpadmin ...) for Windows test
# programs under Wine, which cannot start them themselves: Wine starts a
# Linux program but gives no way to wait for it or read its output. Started
# by tests/support/with-wine.sh beside its Wine desktop.
#
#   unix-tool-bridge.sh DIR WINEPREFIX
#
# A request is DIR/ID.args, the program and its arguments separated by NUL
# bytes, written whole (renamed into place). The answer is DIR/ID.out and
# DIR/ID.err, then DIR/ID.code with the exit status, written last.
# Arguments that are Windows paths (C:\... or Z:/...) are turned into the
# Linux paths behind them. tests/support/unixtools.cpp is the other side.
set -uo pipefail

dir=$1
prefix=$2

unix_path() {
  local arg=$1 drive rest target
  if [[ $arg =~ ^([A-Za-z]):[\\/](.*)$ ]]; then
    drive=${BASH_REMATCH[1],,}
    rest=${BASH_REMATCH[2]//\\//}
    target=$(readlink -f "$prefix/dosdevices/$drive:") || target=
    if [ -n "$target" ]; then
      printf '%s/%s' "${target%/}" "$rest"
      return
    fi
  fi
  printf '%s' "$arg"
}

serve() {
  local request=$1 id argv=() converted=() arg status
  id=${request%.taken}
  mapfile -d '' argv <"$request"
  rm -f "$request"
  for arg in "${argv[@]}"; do
    converted+=("$(unix_path "$arg")")
  done
  timeout 120 "${converted[@]}" >"$id.out" 2>"$id.err" </dev/null
  status=$?
  echo "$status" >"$id.code.tmp"
  mv "$id.code.tmp" "$id.code"
}

while :; do
  shopt -s nullglob
  for request in "$dir"/*.args; do
    # Taken here, before the next look: a busy machine can start the
    # serving process only after this loop has come round again, which
    # would then serve the same request twice.
    mv "$request" "${request%.args}.taken" 2>/dev/null || continue
    serve "${request%.args}.taken" &
  done
  sleep 0.02
done

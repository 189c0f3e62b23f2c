#!/usr/bin/env bash
# Signs a Windows program in place with Authenticode (osslsigncode), with the
# certificate and key of a PKCS#12 file. make-downloads.sh runs it for
# korvane.exe, and makensis for the uninstaller and the installer.
#
#   KORVANE_SIGN_PKCS12=FILE.p12 KORVANE_SIGN_PASSWORD_FILE=FILE sign-authenticode.sh PROGRAM.exe
#
# The password comes from KORVANE_SIGN_PASSWORD_FILE, or else from
# KORVANE_SIGN_PASSWORD, which is written to a private file for
# osslsigncode's -readpass: it never appears on a command line, where ps and
# build logs would show it.
#
# KORVANE_SIGN_TIMESTAMP_URL, when set, has a time-stamping service
# countersign, so the signature outlives the certificate. Without it the
# signing time is SOURCE_DATE_EPOCH's, so the same key gives the same bytes.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
me=${0##*/}
program=${1:?usage: $me PROGRAM.exe}
pkcs12=${KORVANE_SIGN_PKCS12:?$me: KORVANE_SIGN_PKCS12 is not set}

umask 077
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
password_file=${KORVANE_SIGN_PASSWORD_FILE:-}
if [ -z "$password_file" ]; then
  password_file=$scratch/password
  printf '%s' "${KORVANE_SIGN_PASSWORD:?$me: KORVANE_SIGN_PASSWORD or KORVANE_SIGN_PASSWORD_FILE is needed}" >"$password_file"
fi

# The program's site, as the Debian package names it.
site=$(sed -n 's/^Source: *//p' "$top/packaging/copyright")
options=(-pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 -n "Korvane Dediri Pro" -i "$site")
if [ -n "${KORVANE_SIGN_TIMESTAMP_URL:-}" ]; then
  options+=(-ts "$KORVANE_SIGN_TIMESTAMP_URL")
elif [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  options+=(-time "$SOURCE_DATE_EPOCH")
fi
osslsigncode sign "${options[@]}" -in "$program" -out "$scratch/signed" >"$scratch/log" 2>&1 ||
  { cat "$scratch/log" >&2; echo "$me: signing $program failed" >&2; exit 1; }
# In place, keeping the file's mode.
cat "$scratch/signed" >"$program"

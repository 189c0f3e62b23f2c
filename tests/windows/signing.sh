#!/usr/bin/env bash
# Signing the downloads, with a throw-away certificate made here: with
# KORVANE_SIGN_PKCS12 and KORVANE_SIGN_PASSWORD the installer and the
# program in the zip carry Authenticode signatures that osslsigncode
# verifies against that certificate; the signed installer still passes its
# own integrity check and installs, under Wine, a signed program and a
# signed uninstaller; the MSI is signed too and still installs. The password shows up nowhere: not in the build's
# output, not in any process's command line while it runs, not in the
# downloads. Signing the same file twice with the same key gives the same
# bytes. The build's own downloads, made without a certificate, carry no
# signature.
#
# usage: signing.sh UNSIGNED_SETUP.exe -- MAKE_DOWNLOADS [OPTION...]
#   (make-downloads.sh and its options for this build, without --out)
set -euo pipefail
# shellcheck source=tests/windows/downloads-support.sh
source "$(dirname "$0")/downloads-support.sh"
downloads_session "$@"
unsigned_setup=$1
[ "${2:-}" = -- ] || { echo "usage: $0 UNSIGNED_SETUP.exe -- MAKE_DOWNLOADS [OPTION...]" >&2; exit 64; }
shift 2
work=$(mktemp -d)
watcher=
trap '[ -z "$watcher" ] || kill "$watcher" 2>/dev/null; rm -rf "$work"' EXIT
umask 077

echo "== a throw-away code signing certificate"
KORVANE_TEST_PASSWORD=$(openssl rand -hex 24)
export KORVANE_TEST_PASSWORD
openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=Korvane Dediri Pro test signing" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/certificate.pem" \
  -passout env:KORVANE_TEST_PASSWORD 2>"$work/openssl.log" || { cat "$work/openssl.log" >&2; fail "openssl req"; }
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" -out "$work/signing.p12" \
  -passin env:KORVANE_TEST_PASSWORD -passout env:KORVANE_TEST_PASSWORD || fail "openssl pkcs12"

verify() {
  osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log" >&2; fail "$2 has no valid signature"; }
}
osslsigncode verify -CAfile "$work/certificate.pem" -in "$unsigned_setup" >/dev/null 2>&1 &&
  fail "the build's own installer, made without a certificate, is signed"

echo "== the downloads, signed"
# Every command line on the machine, as ps shows it, while the build signs.
while :; do ps -ww -eo args; sleep 0.05; done >"$work/ps.log" 2>/dev/null &
watcher=$!
make_downloads=$1
shift
KORVANE_SIGN_PKCS12=$work/signing.p12 KORVANE_SIGN_PASSWORD=$KORVANE_TEST_PASSWORD \
  "$make_downloads" --out "$work/dist" "$@" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the signed build failed"; }
kill "$watcher"
wait "$watcher" 2>/dev/null || true
watcher=
grep -qF "$KORVANE_TEST_PASSWORD" "$work/build.log" && fail "the password is in the build's output"
grep -qF "$KORVANE_TEST_PASSWORD" "$work/ps.log" && fail "the password was on a command line"
grep -rqaF "$KORVANE_TEST_PASSWORD" "$work/dist" && fail "the password is in the downloads"

setup=$(find "$work/dist" -maxdepth 1 -name '*-setup.exe')
zip=$(find "$work/dist" -maxdepth 1 -name '*-portable.zip')
verify "$setup" "the installer"
msi=$(find "$work/dist" -maxdepth 1 -name '*.msi')
verify "$msi" "the MSI"
unzip -p "$zip" '*/korvane.exe' >"$work/korvane.exe"
verify "$work/korvane.exe" "korvane.exe in the zip"

# Reproducible: the signing time is SOURCE_DATE_EPOCH's, and the signature
# of the same bytes with the same key is the same.
osslsigncode remove-signature -in "$work/korvane.exe" -out "$work/first.exe" >/dev/null
cp "$work/first.exe" "$work/second.exe"
for copy in first second; do
  SOURCE_DATE_EPOCH=1700000000 KORVANE_SIGN_PKCS12=$work/signing.p12 KORVANE_SIGN_PASSWORD=$KORVANE_TEST_PASSWORD \
    "$(dirname "$0")/../../packaging/windows/sign-authenticode.sh" "$work/$copy.exe"
  sleep 1
done
cmp -s "$work/first.exe" "$work/second.exe" || fail "the same file signed twice with the same key differs"

echo "== the signed installer installs signed files"
set_windows_version win10
wine "$setup" /S || fail "the signed installer ended with status $?"
wineserver -w
folder="$(user_folder LOCALAPPDATA)/Programs/Korvane Dediri Pro"
verify "$folder/korvane.exe" "the installed korvane.exe"
verify "$folder/uninstall.exe" "the installed uninstall.exe"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "the signed MSI ended with status $?"
wineserver -w
verify "$(winepath -u 'C:\Program Files')/Korvane Dediri Pro/korvane.exe" "korvane.exe installed by the MSI"
echo "PASS"

#!/bin/bash
# Checks with-printer.sh itself: that a job really travels through the private
# cupsd to the IPP printer and lands as a readable PDF, that the machine's or
# the user's CUPS settings cannot steer it elsewhere, that the failure modes
# it offers look like what they claim, and that it leaves no process or
# folder behind whatever way the command ends.

set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
wrapper=$here/with-printer.sh
PATH=$PATH:/usr/sbin:/sbin

for tool in pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (Debian package poppler-utils)"; exit 1; }
done

# A scratch folder of our own; the wrapper puts its folders in it too (via
# TMPDIR), so "nothing left behind" can be checked by looking inside.
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-print-selftest.XXXXXXXX") || exit 1
# Filters run as lp when the service runs as root; they need to get through.
chmod 0711 "$work"
# If the wrapper under test fails to stop its daemons, that is reported as a
# failure below; they still must not outlive us on a shared CI machine. Only
# processes whose command line names our own scratch folder are ours.
reap_leftovers() {
  local p
  for p in $(processes_in_work | cut -d: -f1); do
    kill -KILL "$p" 2>/dev/null
  done
}
trap 'reap_leftovers; rm -rf -- "$work"' EXIT
export TMPDIR=$work

passed=0
failed=0
ok() { passed=$((passed + 1)); echo "ok: $*"; }
not_ok() { failed=$((failed + 1)); echo "FAILED: $*"; }
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then ok "$what"; else not_ok "$what"; fi
}

# A one-page PDF with real text in a standard font, so pdftotext can read it
# back after the job went through the filters. Offsets in the xref table are
# byte counts, hence LC_ALL=C.
make_pdf() { # make_pdf TEXT FILE
  local LC_ALL=C text=$1 out=$2 body="" offsets=() obj stream i
  stream="BT /F1 24 Tf 72 720 Td ($text) Tj ET"
  local objs=(
    "<< /Type /Catalog /Pages 2 0 R >>"
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"
    "<< /Length ${#stream} >>
stream
$stream
endstream"
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
  )
  body=$'%PDF-1.4\n'
  for i in "${!objs[@]}"; do
    offsets+=("${#body}")
    body+="$((i + 1)) 0 obj
${objs[i]}
endobj
"
  done
  local xref=${#body}
  body+="xref
0 $((${#objs[@]} + 1))
0000000000 65535 f 
"
  for obj in "${offsets[@]}"; do
    body+=$(printf '%010d 00000 n ' "$obj")$'\n'
  done
  body+="trailer
<< /Size $((${#objs[@]} + 1)) /Root 1 0 R >>
startxref
$xref
%%EOF
"
  printf '%s' "$body" >"$out"
}

# Processes whose command line mentions our scratch folder: every daemon the
# wrapper starts has its folder on the command line.
processes_in_work() {
  local p
  for p in /proc/[0-9]*; do
    if tr '\0' ' ' 2>/dev/null <"$p/cmdline" | grep -qF "$work/korvane-print."; then
      echo "${p#/proc/}: $(tr '\0' ' ' 2>/dev/null <"$p/cmdline")"
    fi
  done
}

none_alive() { # none_alive PID...
  local pid
  for pid; do
    if [[ -e /proc/$pid ]]; then
      echo "  pid $pid still exists: $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")"
      return 1
    fi
  done
}

left_behind() {
  local leftovers
  leftovers=$(find "$work" -mindepth 1 -maxdepth 1 -name 'korvane-print.*')
  [[ -z $leftovers ]] || { echo "  left behind: $leftovers"; return 1; }
  leftovers=$(processes_in_work)
  [[ -z $leftovers ]] || { echo "  still running: $leftovers"; return 1; }
}

token="KorvaneFixture$$x$RANDOM"
make_pdf "$token" "$work/page.pdf"
check "the generated PDF is readable" bash -c "pdftotext '$work/page.pdf' - | grep -qx '$token'"

# What the command inside the wrapper writes about its surroundings.
state=$work/state
inside() { # inside NAME: remember the wrapper's folder and daemons
  printf 'dir=%q\npids=(%s)\n' "$KORVANE_TEST_PRINT_DIR" "$KORVANE_TEST_PRINT_PIDS" >"$state/$1"
}
export -f inside
export state
mkdir "$state"

# --- a job reaches the printer and comes out as the PDF we sent ------------
cat >"$work/print-one.sh" <<'EOF'
#!/bin/bash
set -uo pipefail
inside print
pdf=$1 token=$2
default=$(LC_ALL=C lpstat -d)
[[ $default == "system default destination: $KORVANE_TEST_PRINTER" ]] ||
  { echo "  default is not the test queue: $default"; exit 10; }
[[ -d $KORVANE_TEST_PRINT_OUT && -z $(ls -A "$KORVANE_TEST_PRINT_OUT") ]] ||
  { echo "  output folder missing or not empty"; exit 11; }
# No -d: the job must go to the default destination.
request=$(LC_ALL=C lp -t korvane-selftest "$pdf") || { echo "  lp failed"; exit 12; }
job=$(sed -nE 's/^request id is ([^ ]+) .*/\1/p' <<<"$request")
[[ $job == "$KORVANE_TEST_PRINTER"-* ]] || { echo "  unexpected lp output: $request"; exit 13; }
# cupsd calls the job completed only after the printer has the whole
# document, so the file is complete once the job is listed as completed.
for ((i = 0; i < 1000; i++)); do
  LC_ALL=C lpstat -W completed -o "$KORVANE_TEST_PRINTER" | grep -q "^$job " && break
  sleep 0.01
done
((i < 1000)) || { echo "  $job not completed after 10s"; lpstat -l -o; exit 14; }
shopt -s nullglob
files=("$KORVANE_TEST_PRINT_OUT"/*.pdf)
((${#files[@]} == 1)) || { echo "  expected one PDF, found: ${files[*]-none}"; exit 15; }
[[ ${files[0]##*/} == *korvane-selftest* ]] || { echo "  PDF not named after the job: ${files[0]}"; exit 16; }
text=$(pdftotext "${files[0]}" -) || { echo "  pdftotext failed on ${files[0]}"; exit 17; }
grep -qx "$token" <<<"$text" || { echo "  printed text differs: $text"; exit 18; }
# Plain text goes through more filters, which need cupsd's temporary folder.
# (texttopdf embeds its font so that pdftotext cannot read it back, so only
# the page count is checked.)
request=$(printf 'a line of text\n' | LC_ALL=C lp -t korvane-text) || { echo "  lp of text failed"; exit 20; }
job=$(sed -nE 's/^request id is ([^ ]+) .*/\1/p' <<<"$request")
for ((i = 0; i < 1000; i++)); do
  LC_ALL=C lpstat -W completed -o "$KORVANE_TEST_PRINTER" | grep -q "^$job " && break
  sleep 0.01
done
((i < 1000)) || { echo "  $job (text) not completed after 10s"; lpstat -l -o; exit 21; }
files=("$KORVANE_TEST_PRINT_OUT"/*korvane-text*.pdf)
((${#files[@]} == 1)) || { echo "  text job: expected one PDF, found: ${files[*]-none}"; exit 22; }
pages=$(pdfinfo "${files[0]}" | sed -nE 's/^Pages: +//p')
[[ $pages == 1 ]] || { echo "  text job printed $pages pages"; exit 23; }
# The URI handed to tests reaches the printer itself, past cupsd.
[[ $(ipptool -T 5 "$KORVANE_TEST_PRINTER_URI" get-printer-attributes.test >/dev/null 2>&1; echo $?) == 0 ]] ||
  { echo "  printer URI does not answer"; exit 19; }
EOF
chmod +x "$work/print-one.sh"

start=$(date +%s%N)
"$wrapper" -- "$work/print-one.sh" "$work/page.pdf" "$token"
rc=$?
ms=$((($(date +%s%N) - start) / 1000000))
check "a PDF printed with lp arrives and reads back (took ${ms} ms in all)" test "$rc" = 0
dir=/nonexistent pids=()
source "$state/print"
check "the printing run told its three daemons (${pids[*]})" test "${#pids[@]}" = 3
check "the printing run stopped all its daemons" none_alive "${pids[@]}"
check "the printing run removed its folder" test ! -e "$dir"
check "nothing of the printing run is left" left_behind

# --- the user's and the machine's settings cannot pick another printer -----
fake=$work/fake-settings
mkdir -p "$fake/home/.cups" "$fake/etc"
echo "Default Elsewhere" >"$fake/home/.cups/lpoptions"
echo "Default ElsewhereToo" >"$fake/etc/lpoptions"
echo "ServerName $fake/nobody-listens.sock" >"$fake/etc/client.conf"
HOME=$fake/home CUPS_SERVERROOT=$fake/etc PRINTER=Elsewhere3 LPDEST=Elsewhere4 \
  "$wrapper" -- "$work/print-one.sh" "$work/page.pdf" "$token"
check "lpoptions, client.conf, PRINTER and LPDEST do not leak into the run" test $? = 0
check "nothing of that run is left" left_behind

# --- exit status is the command's, and failures clean up too ---------------
"$wrapper" -- bash -c 'inside status; exit 7'
check "a failing command's status comes back (7)" test $? = 7
(
  source "$state/status" 2>/dev/null || exit 1
  none_alive "${pids[@]}" && test ! -e "$dir" && ((${#pids[@]} == 3))
)
check "a failing command's run stops its daemons and removes its folder" test $? = 0

"$wrapper" --keep -- bash -c 'inside keep; test -S "$CUPS_SERVER"'
rc=$?
(
  source "$state/keep" 2>/dev/null || exit 1
  none_alive "${pids[@]}" && test -d "$dir" && test -s "$dir/log/error_log" && rm -rf -- "$dir"
)
check "--keep keeps the folder with cupsd's log, but stops the daemons" test "$rc$?" = 00

"$wrapper" >/dev/null 2>&1
check "a missing command is a usage error (64)" test $? = 64

# --- no print service --------------------------------------------------------
cat >"$work/no-service.sh" <<'EOF'
#!/bin/bash
set -uo pipefail
inside none
[[ -n ${CUPS_SERVER:-} && ! -e $CUPS_SERVER && -d ${CUPS_SERVER%/*} ]] ||
  { echo "  CUPS_SERVER should name a socket path in an existing folder: ${CUPS_SERVER:-unset}"; exit 10; }
[[ -z $KORVANE_TEST_PRINT_PIDS ]] || { echo "  started something: $KORVANE_TEST_PRINT_PIDS"; exit 11; }
default=$(LC_ALL=C lpstat -d 2>&1)
[[ $default != *"destination: "* ]] || { echo "  found a default: $default"; exit 12; }
if LC_ALL=C lpstat -p >/dev/null 2>&1; then echo "  lpstat -p found a scheduler"; exit 13; fi
if LC_ALL=C lp "$1" >/dev/null 2>&1; then echo "  lp succeeded"; exit 14; fi
exit 0
EOF
chmod +x "$work/no-service.sh"
HOME=$fake/home CUPS_SERVERROOT=$fake/etc PRINTER=Elsewhere3 \
  "$wrapper" --no-service -- "$work/no-service.sh" "$work/page.pdf"
check "--no-service: no default, no scheduler, lp fails" test $? = 0
(source "$state/none" 2>/dev/null && test ! -e "$dir")
check "--no-service removes its folder" test $? = 0

# --- a queue that refuses jobs ---------------------------------------------
cat >"$work/reject.sh" <<'EOF'
#!/bin/bash
set -uo pipefail
default=$(LC_ALL=C lpstat -d)
[[ $default == "system default destination: $KORVANE_TEST_PRINTER" ]] || { echo "  default: $default"; exit 10; }
LC_ALL=C lpstat -a "$KORVANE_TEST_PRINTER" | grep -q 'not accepting' || { echo "  queue accepts"; exit 11; }
if out=$(LC_ALL=C lp "$1" 2>&1); then echo "  lp succeeded: $out"; exit 12; fi
[[ $out == *"not accepting jobs"* ]] || { echo "  unexpected refusal: $out"; exit 13; }
sleep 0.3
[[ -z $(ls -A "$KORVANE_TEST_PRINT_OUT") ]] || { echo "  something was printed"; exit 14; }
EOF
chmod +x "$work/reject.sh"
"$wrapper" --reject -- "$work/reject.sh" "$work/page.pdf"
check "--reject: the default queue refuses jobs and nothing is printed" test $? = 0

# --- a queue that takes jobs, but not from this user ------------------------
cat >"$work/deny.sh" <<'EOF'
#!/bin/bash
set -uo pipefail
default=$(LC_ALL=C lpstat -d)
[[ $default == "system default destination: $KORVANE_TEST_PRINTER" ]] || { echo "  default: $default"; exit 10; }
# To anyone asking before printing, the queue looks ready.
LC_ALL=C lpstat -a "$KORVANE_TEST_PRINTER" | grep -q "^$KORVANE_TEST_PRINTER accepting requests" ||
  { echo "  queue does not accept: $(LC_ALL=C lpstat -a "$KORVANE_TEST_PRINTER")"; exit 11; }
LC_ALL=C lpstat -p "$KORVANE_TEST_PRINTER" | grep -q "^printer $KORVANE_TEST_PRINTER is idle\.  enabled" ||
  { echo "  queue not idle and enabled"; exit 12; }
if out=$(LC_ALL=C lp "$1" 2>&1); then echo "  lp succeeded: $out"; exit 13; fi
[[ $out == *"Not allowed to print"* ]] || { echo "  unexpected refusal: $out"; exit 14; }
sleep 0.3
[[ -z $(ls -A "$KORVANE_TEST_PRINT_OUT") ]] || { echo "  something was printed"; exit 15; }
EOF
chmod +x "$work/deny.sh"
"$wrapper" --deny -- "$work/deny.sh" "$work/page.pdf"
check "--deny: the default queue looks ready but refuses this user's job, and nothing is printed" test $? = 0

# --- a stopped queue ----------------------------------------------------------
cat >"$work/disable.sh" <<'EOF'
#!/bin/bash
set -uo pipefail
LC_ALL=C lpstat -p "$KORVANE_TEST_PRINTER" | grep -q '^printer .* disabled' || { echo "  queue not stopped"; exit 10; }
request=$(LC_ALL=C lp "$1") || { echo "  lp failed"; exit 11; }
job=$(sed -nE 's/^request id is ([^ ]+) .*/\1/p' <<<"$request")
sleep 0.5
LC_ALL=C lpstat -o "$KORVANE_TEST_PRINTER" | grep -q "^$job " || { echo "  $job is not pending"; exit 12; }
[[ -z $(ls -A "$KORVANE_TEST_PRINT_OUT") ]] || { echo "  something was printed"; exit 13; }
EOF
chmod +x "$work/disable.sh"
"$wrapper" --disable -- "$work/disable.sh" "$work/page.pdf"
check "--disable: a job is taken but stays pending" test $? = 0
check "nothing of the failure-mode runs is left" left_behind

# --- set-up failure ------------------------------------------------------------
# A cupsd that accepts the configuration and then dies at once.
mkdir "$work/broken"
cat >"$work/broken/cupsd" <<'EOF'
#!/bin/sh
[ "$1" = -t ] && exit 0
echo "pretending to fail" >&2
exit 1
EOF
chmod +x "$work/broken/cupsd"
out=$(PATH=$work/broken:$PATH "$wrapper" -- true 2>&1)
rc=$?
check "a set-up failure exits 69" test "$rc" = 69
check "a set-up failure says why" grep -q "print service set-up failed: .*cupsd" <<<"$out"
check "a set-up failure leaves nothing behind" left_behind
rm -rf "$work/broken"

# --- interrupted while the command runs -------------------------------------
interrupt() { # interrupt SIGNAL EXPECTED-STATUS
  local sig=$1 want=$2 pid i rc
  rm -f "$state/interrupt"
  # Started like from a terminal: a plain background job would ignore INT.
  (
    trap - INT
    exec "$wrapper" -- bash -c 'inside interrupt; echo $$ >"$state/interrupt.cmd"; exec sleep 60'
  ) &
  pid=$!
  for ((i = 0; i < 1000; i++)); do
    [[ -s $state/interrupt.cmd ]] && break
    sleep 0.01
  done
  kill "-$sig" "$pid"
  for ((i = 0; i < 1000; i++)); do
    [[ -e /proc/$pid && $(sed -E 's/^.*\) (.).*$/\1/' "/proc/$pid/stat") != Z ]] || break
    sleep 0.01
  done
  ((i < 1000)) || { echo "  wrapper still running 10s after SIG$sig"; kill -KILL "$pid"; }
  wait "$pid"
  rc=$?
  [[ $rc == "$want" ]] || { echo "  exit status $rc, expected $want"; return 1; }
  (
    source "$state/interrupt" || exit 1
    none_alive "${pids[@]}" "$(cat "$state/interrupt.cmd")" && test ! -e "$dir"
  ) && rm -f "$state/interrupt.cmd"
}
check "TERM while the command runs: exits 143, stops everything" interrupt TERM 143
check "INT while the command runs: exits 130, stops everything" interrupt INT 130
check "nothing of the interrupted runs is left" left_behind

echo "$passed passed, $failed failed"
((failed == 0))

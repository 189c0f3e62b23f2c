#!/bin/bash
# Runs a command against a private, throw-away print service: our own cupsd
# with one IPP Everywhere printer (ippeveprinter) that keeps every job it gets
# as a PDF. Nothing of the machine's own printing set-up is used or touched,
# so a test sees the same thing on a developer's desk and in CI.
#
#   with-printer.sh [--no-service | --silent | --reject | --deny | --disable] [--keep] [--paper-sizes] -- COMMAND [ARG...]
#
#   --no-service  start nothing; CUPS_SERVER names a socket nobody listens on
#   --silent      CUPS_SERVER names a socket that takes every connection and
#                 never answers a request: a print server that has hung
#   --reject      the queue exists and is the default but refuses new jobs
#   --deny        the queue accepts jobs, but not from the user running COMMAND
#   --disable     the queue accepts jobs but is stopped, so they stay pending
#   --keep        leave the temporary folder (logs, spool, output) behind
#   --paper-sizes the printer offers A5 besides Letter, Legal and A4, from a
#                 list of its own (ippeveprinter's built-in one has no A5);
#                 change the queue's default paper and orientation with
#                 lpadmin -p "$KORVANE_TEST_PRINTER" -o media-default=iso_a5_148x210mm
#                 -o orientation-requested-default=4 (landscape; 3 portrait)
#
# COMMAND gets:
#   CUPS_SERVER              the private scheduler's socket
#   KORVANE_TEST_PRINTER     the queue name (the default destination)
#   KORVANE_TEST_PRINT_OUT   folder where the printer drops <job>-<name>.pdf
#   KORVANE_TEST_PRINTER_URI the printer's own ipp:// URI (to ask it directly)
#   KORVANE_TEST_PRINT_DIR   the temporary folder itself (cupsd logs in log/)
#   KORVANE_TEST_PRINT_PIDS  the processes started here, for leak checks
#   HOME, CUPS_SERVERROOT    private, so no lpoptions or client.conf of the
#                            user or of /etc/cups can pick another printer
#
# Exit status: COMMAND's; 69 when the service could not be set up (not 2,
# which a QtTest binary returns when two test functions fail); 64 on bad
# usage; 128+signal when interrupted.

set -euo pipefail

readonly SETUP_FAILED=69
readonly QUEUE=IPPTEST
# Each step normally takes a few hundredths of a second; the margin is for
# loaded CI machines, not for anything we expect to wait on.
readonly STEP_TIMEOUT=${KORVANE_TEST_PRINT_SETUP_TIMEOUT:-15}

me=${0##*/}
mode=printer
keep=no
paper_sizes=no

usage() {
  echo "usage: $me [--no-service | --silent | --reject | --deny | --disable] [--keep] [--paper-sizes] -- COMMAND [ARG...]" >&2
  exit 64
}

while (($#)); do
  case $1 in
    --no-service) mode=none ;;
    --silent) mode=silent ;;
    --reject) mode=reject ;;
    --deny) mode=deny ;;
    --disable) mode=disable ;;
    --keep) keep=yes ;;
    --paper-sizes) paper_sizes=yes ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
(($#)) || usage

# The tools live in sbin, which an ordinary user's PATH often lacks.
PATH=$PATH:/usr/sbin:/sbin
export PATH

dir=
pids=()        # daemons, in start order
cmd_pid=

alive() {
  # A child that exited but was not reaped yet still answers kill -0, so
  # look at its state instead (the field after the parenthesised name).
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ -n $stat && ${stat:0:1} != Z ]]
}

# stop_pid PID [group]: "group" also ends what is left of its process group.
stop_pid() {
  local pid=$1 group=${2:-} i
  [[ -n $pid ]] || return 0
  if alive "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for ((i = 0; i < 300; i++)); do
      alive "$pid" || break
      sleep 0.01
    done
    if alive "$pid"; then
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  wait "$pid" 2>/dev/null || true
  # Each daemon was started as the leader of its own process group, so this
  # reaches a filter or backend cupsd left behind without touching anything
  # that is not ours.
  if [[ $group == group ]] && kill -0 -- "-$pid" 2>/dev/null; then
    kill -KILL -- "-$pid" 2>/dev/null || true
  fi
}

cleanup() {
  local rc=$1 i
  trap '' INT TERM
  trap - EXIT
  if [[ -n $cmd_pid ]]; then
    stop_pid "$cmd_pid"
  fi
  # Scheduler first, so no backend is still talking to the printer.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    stop_pid "${pids[i]}" group
  done
  if [[ -n $dir && -d $dir ]]; then
    if [[ $keep == yes ]]; then
      echo "$me: kept $dir" >&2
    else
      rm -rf -- "$dir"
    fi
  fi
  exit "$rc"
}

trap 'cleanup $?' EXIT
trap 'cleanup 130' INT
trap 'cleanup 143' TERM

fail() {
  echo "$me: print service set-up failed: $*" >&2
  local log
  for log in "$dir/log/error_log" "$dir/log/ippeveprinter.log" "$dir/log/dbus.log"; do
    if [[ -s $log ]]; then
      echo "--- last lines of ${log##*/}:" >&2
      tail -n 25 "$log" >&2
    fi
  done
  cleanup "$SETUP_FAILED"
}

# Runs a daemon in its own process group (setsid does not fork when the
# caller is not a group leader, which a script's background job never is),
# so $! is the daemon itself.
start() {
  local log=$1
  shift
  setsid "$@" >"$log" 2>&1 </dev/null &
  pids+=("$!")
}

# wait_for DESCRIPTION PID-THAT-MUST-STAY-UP CHECK...
wait_for() {
  local what=$1 pid=$2 deadline
  shift 2
  deadline=$((SECONDS + STEP_TIMEOUT))
  until "$@" >/dev/null 2>&1; do
    if [[ -n $pid ]] && ! alive "$pid"; then
      return 2
    fi
    if ((SECONDS >= deadline)); then
      fail "$what did not happen within ${STEP_TIMEOUT}s"
    fi
    sleep 0.02
  done
}

others_can_enter() {
  local p=$1 mode
  while [[ -n $p && $p != / ]]; do
    mode=$(stat -L -c %A "$p") || return 1
    [[ ${mode:9:1} == [xt] ]] || return 1
    p=${p%/*}
  done
}

make_dir() {
  mktemp -d "$1/korvane-print.XXXXXXXX" ||
    { echo "$me: print service set-up failed: cannot create a temporary folder in $1" >&2; exit "$SETUP_FAILED"; }
}

dir=$(make_dir "${TMPDIR:-/tmp}")
# cupsd running as root hands jobs to filters running as lp, which must be
# able to walk down to the spool; a private TMPDIR (0700) would stop them.
if [[ $mode != none ]] && ((EUID == 0)) && ! others_can_enter "${dir%/*}"; then
  rmdir -- "$dir"
  dir=$(make_dir /tmp)
fi

# Keep libcups of every client started from here (lpadmin as well as
# COMMAND) away from the user's and the machine's configuration: lpoptions in
# either place, or PRINTER/LPDEST, can name a default other than the server's,
# and client.conf can name another server or demand encryption.
mkdir -m 0700 "$dir/home" "$dir/client"
: >"$dir/client/client.conf"
export HOME=$dir/home
export CUPS_SERVERROOT=$dir/client
unset KORVANE_TEST_PRINTER_URI PRINTER LPDEST CUPS_USER CUPS_ENCRYPTION CUPS_EXPIREDCERTS CUPS_VALIDATECERTS \
  CUPS_ANYROOT CUPS_GSSSERVICENAME IPP_PORT
export CUPS_SERVER=$dir/cups.sock
export KORVANE_TEST_PRINTER=$QUEUE
export KORVANE_TEST_PRINT_DIR=$dir
export KORVANE_TEST_PRINT_OUT=$dir/out
mkdir "$dir/out" "$dir/log"

if [[ $mode == silent ]]; then
  # Takes each connection, reads what is asked and says nothing, for as long
  # as it runs.
  start "$dir/log/silent.log" /usr/bin/python3 -c '
import socket, sys, threading
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(64)
def swallow(connection):
    while connection.recv(65536):
        pass
while True:
    connection, _ = server.accept()
    threading.Thread(target=swallow, args=(connection,), daemon=True).start()
' "$dir/cups.sock"
  wait_for "the silent server listening" "${pids[-1]}" test -S "$dir/cups.sock" || fail "the silent server died"
elif [[ $mode != none ]]; then
  for tool in cupsd:cups-daemon lpadmin:cups-client lpstat:cups-client \
    cupsreject:cups-client cupsdisable:cups-client ippeveprinter:cups-ipp-utils \
    ipptool:cups-ipp-utils dbus-daemon:dbus-daemon setsid:util-linux; do
    command -v "${tool%%:*}" >/dev/null ||
      fail "${tool%%:*} is missing (Debian package ${tool#*:})"
  done
  [[ -r /usr/share/dbus-1/session.conf ]] ||
    fail "/usr/share/dbus-1/session.conf is missing (Debian package dbus-session-bus-common)"

  # Filters run as user lp when cupsd runs as root; they must get through to
  # the spool and temporary folders.
  chmod 0711 "$dir"
  mkdir "$dir/etc" "$dir/spool" "$dir/cache" "$dir/state" "$dir/ssl"
  mkdir -m 1777 "$dir/tmp"

  cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel debug
MaxLogSize 0
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  {
    echo "ServerRoot $dir/etc"
    echo "RequestRoot $dir/spool"
    echo "TempDir $dir/tmp"
    echo "CacheDir $dir/cache"
    echo "StateDir $dir/state"
    echo "ServerKeychain $dir/ssl"
    echo "CreateSelfSignedCerts no"
    echo "AccessLog $dir/log/access_log"
    echo "ErrorLog $dir/log/error_log"
    echo "PageLog $dir/log/page_log"
    echo "Printcap $dir/etc/printcap"
  } >"$dir/etc/cups-files.conf"

  cupsd -t -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >"$dir/log/cupsd-t.log" 2>&1 ||
    fail "cupsd rejects the generated configuration: $(tr '\n' ' ' <"$dir/log/cupsd-t.log")"

  # ippeveprinter will not run without a D-Bus to find Avahi on, even with
  # DNS-SD off; cupsd would otherwise register colour profiles on the
  # machine's system bus.
  bus="unix:path=$dir/bus.sock"
  start "$dir/log/dbus.log" dbus-daemon --config-file=/usr/share/dbus-1/session.conf \
    --address="$bus" --nofork --nopidfile
  dbus_pid=$!
  DBUS_SYSTEM_BUS_ADDRESS=$bus start "$dir/log/cupsd.log" \
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf"
  cupsd_pid=$!

  wait_for "the private D-Bus socket appearing" "$dbus_pid" test -S "$dir/bus.sock" ||
    fail "dbus-daemon exited at once"

  # A name only this run uses, to be sure the server answering on the port is
  # our printer and not someone else's that got there first.
  ipp_name="Korvane test printer $$-$RANDOM"
  cat >"$dir/printer-is-ours.test" <<EOF
{
  NAME "printer is ours"
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri \$uri
  ATTR keyword requested-attributes printer-name,printer-state
  STATUS successful-ok
  EXPECT printer-name OF-TYPE name WITH-VALUE "$ipp_name"
}
EOF
  # The printer's own description: ippeveprinter's built-in one, or a list
  # of papers with their margins (in hundredths of a millimetre) that it
  # takes in place of everything else it would describe, formats included.
  printer_description=(-f application/pdf)
  if [[ $paper_sizes == yes ]]; then
    media=(na_letter_8.5x11in:21590:27940:635 na_legal_8.5x14in:21590:35560:635
      iso_a4_210x297mm:21000:29700:340 iso_a5_148x210mm:14800:21000:340)
    names=() sizes=() database=()
    for m in "${media[@]}"; do
      IFS=: read -r name width height side <<<"$m"
      names+=("$name")
      size="MEMBER integer x-dimension $width MEMBER integer y-dimension $height"
      sizes+=("{ $size }")
      database+=("{ MEMBER collection media-size { $size } MEMBER keyword media-size-name $name
        MEMBER integer media-left-margin $side MEMBER integer media-right-margin $side
        MEMBER integer media-top-margin 635 MEMBER integer media-bottom-margin 635 }")
    done
    join() { local IFS=,; echo "$*"; }
    cat >"$dir/printer.conf" <<EOF
ATTR mimeMediaType document-format-supported application/pdf
ATTR mimeMediaType document-format-default application/pdf
ATTR keyword media-supported $(join "${names[@]}")
ATTR keyword media-default na_letter_8.5x11in
ATTR keyword media-ready na_letter_8.5x11in,iso_a4_210x297mm
ATTR keyword media-col-supported media-bottom-margin,media-left-margin,media-right-margin,media-size,media-size-name,media-source,media-top-margin,media-type
ATTR integer media-bottom-margin-supported 635
ATTR integer media-top-margin-supported 635
ATTR integer media-left-margin-supported 340,635
ATTR integer media-right-margin-supported 340,635
ATTR keyword media-source-supported auto,main
ATTR keyword media-type-supported auto,stationery
ATTR collection media-size-supported $(join "${sizes[@]}")
ATTR collection media-col-database $(join "${database[@]}")
EOF
    printer_description=(-a "$dir/printer.conf")
  fi

  read -r port_low port_high </proc/sys/net/ipv4/ip_local_port_range || { port_low=32768; port_high=60999; }
  listening_ports() {
    # Local ports in LISTEN state (0A), hex, from both address families.
    awk 'NR > 1 && $4 == "0A" { split($2, a, ":"); print a[2] }' /proc/net/tcp /proc/net/tcp6 2>/dev/null
  }
  ipp_pid=
  for ((try = 0; try < 20; try++)); do
    # Stay below the kernel's range for outgoing connections so a client
    # socket elsewhere cannot hold the port; a clash with another listener
    # shows up as ippeveprinter exiting and we take the next port.
    if ((port_low > 11024)); then
      port=$((10000 + (RANDOM * 32768 + RANDOM) % (port_low - 10000)))
    else
      port=$((1024 + (RANDOM * 32768 + RANDOM) % (65536 - 1024)))
    fi
    if listening_ports | grep -qix "$(printf '%04X' "$port")"; then
      continue
    fi
    rm -rf "$dir/out" && mkdir "$dir/out"
    DBUS_SYSTEM_BUS_ADDRESS=$bus start "$dir/log/ippeveprinter.log" \
      ippeveprinter -r off -n localhost -p "$port" "${printer_description[@]}" -k \
      -d "$dir/out" -c /bin/true "$ipp_name"
    ipp_pid=$!
    uri="ipp://localhost:$port/ipp/print"
    if wait_for "the printer answering on port $port" "$ipp_pid" \
      ipptool -T 2 "$uri" "$dir/printer-is-ours.test"; then
      break
    fi
    # It died: most likely the port was taken. Forget it and try another.
    wait "$ipp_pid" 2>/dev/null || true
    unset 'pids[${#pids[@]}-1]'
    ipp_pid=
  done
  [[ -n $ipp_pid ]] || fail "ippeveprinter did not come up on any of 20 ports"
  export KORVANE_TEST_PRINTER_URI=$uri

  is_running() { [[ $(LC_ALL=C lpstat -r) == "scheduler is running" ]]; }
  wait_for "cupsd listening on $CUPS_SERVER" "$cupsd_pid" is_running ||
    fail "cupsd exited at once"

  lpadmin -p "$QUEUE" -E -v "$uri" -m everywhere >"$dir/log/lpadmin.log" 2>&1 ||
    fail "lpadmin could not add the printer: $(tr '\n' ' ' <"$dir/log/lpadmin.log")"
  lpadmin -d "$QUEUE" >>"$dir/log/lpadmin.log" 2>&1 ||
    fail "lpadmin could not make $QUEUE the default: $(tr '\n' ' ' <"$dir/log/lpadmin.log")"

  is_default() { [[ $(LC_ALL=C lpstat -d) == "system default destination: $QUEUE" ]]; }
  is_idle() { LC_ALL=C lpstat -p "$QUEUE" | grep -q "^printer $QUEUE is idle\.  enabled"; }
  is_accepting() { LC_ALL=C lpstat -a "$QUEUE" | grep -q "^$QUEUE accepting requests"; }
  wait_for "$QUEUE becoming the default destination" "$cupsd_pid" is_default || fail "cupsd died"
  wait_for "$QUEUE becoming idle" "$cupsd_pid" is_idle || fail "cupsd died"
  wait_for "$QUEUE accepting jobs" "$cupsd_pid" is_accepting || fail "cupsd died"

  case $mode in
    reject)
      cupsreject -r "refusing jobs for a test" "$QUEUE" >>"$dir/log/lpadmin.log" 2>&1 ||
        fail "cupsreject failed: $(tr '\n' ' ' <"$dir/log/lpadmin.log")"
      is_rejecting() { LC_ALL=C lpstat -a "$QUEUE" | grep -q "^$QUEUE not accepting requests"; }
      wait_for "$QUEUE refusing jobs" "$cupsd_pid" is_rejecting || fail "cupsd died"
      ;;
    deny)
      # The scheduler checks the user as each job arrives, so the queue still
      # looks ready to anyone asking before printing.
      user=$(id -un)
      lpadmin -p "$QUEUE" -u "deny:$user" >>"$dir/log/lpadmin.log" 2>&1 ||
        fail "lpadmin could not deny $user: $(tr '\n' ' ' <"$dir/log/lpadmin.log")"
      is_denying() {
        LC_ALL=C lpstat -l -p "$QUEUE" |
          awk -v user="$user" '/Users denied:/ { getline; if ($1 == user) found = 1 } END { exit !found }'
      }
      wait_for "$QUEUE denying $user" "$cupsd_pid" is_denying || fail "cupsd died"
      ;;
    disable)
      cupsdisable -r "stopped for a test" "$QUEUE" >>"$dir/log/lpadmin.log" 2>&1 ||
        fail "cupsdisable failed: $(tr '\n' ' ' <"$dir/log/lpadmin.log")"
      is_stopped() { LC_ALL=C lpstat -p "$QUEUE" | grep -q "^printer $QUEUE disabled"; }
      wait_for "$QUEUE being stopped" "$cupsd_pid" is_stopped || fail "cupsd died"
      ;;
  esac
fi

export KORVANE_TEST_PRINT_PIDS="${pids[*]}"

# In the background so a TERM sent to us is acted on at once instead of after
# COMMAND ends; the subshell gives back the stdin and the INT/QUIT handling
# that bash takes away from background jobs.
(
  trap - INT QUIT TERM
  exec "$@"
) <&0 &
cmd_pid=$!
set +e
wait "$cmd_pid"
rc=$?
set -e
cmd_pid=
cleanup "$rc"

#!/usr/bin/env bash
# ctest-xvfb-each.sh JOBS CTEST-SELECTION...
# Runs the tests of the CTest build in the current folder that CTEST-SELECTION
# picks (e.g. -L gui -LE death), JOBS at a time, each under an X server of its
# own: GUI tests may not share a display, they would take the focus from each
# other. Every Xvfb picks a free display itself (-displayfd), so servers
# started at the same moment never race for one. Prints a line per test as it
# ends, the output of every failed test at the end, and exits 1 if any failed.
set -euo pipefail
if [ $# -lt 1 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 JOBS [ctest selection options...]" >&2
  exit 2
fi
jobs=$1
shift

logs=$(mktemp -d "${TMPDIR:-/tmp}/zq-xvfb-each.XXXXXX")
trap 'rm -rf "$logs"' EXIT

# "  Test  #12: Suite.Name" -> "12 Suite.Name". The number only names the
# log: a test is run by its name, since the numbers move when a test binary
# is built again and finds other tests.
ctest -N "$@" | sed -n 's/^ *Test *#\([0-9]*\): \(.*\)$/\1 \2/p' >"$logs/list"
total=$(wc -l <"$logs/list")
if [ "$total" -eq 0 ]; then
  echo "ctest-xvfb-each: no test selected by: $*"
  exit 0
fi

# run_one NUMBER NAME: one test under a fresh Xvfb; leaves NUMBER.log and
# NUMBER.rc in the log folder.
run_one() {
  local n=$1 name=$2 log=$logs/$1.log fifo=$logs/$1.fifo display rc xpid start exact
  exact="^$(printf '%s' "$name" | sed 's/[][\\.*^$+?(){}|]/\\&/g')\$"
  mapfile -t selection <"$logs/selection"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1100x24 -nolisten tcp 3>"$fifo" >"$logs/$n.xvfb" 2>&1 &
  xpid=$!
  display=
  read -r display <"$fifo" || true
  rm -f "$fifo"
  start=$SECONDS
  if [ -z "$display" ]; then
    { echo "Xvfb did not start:"; cat "$logs/$n.xvfb"; } >"$log"
    rc=1
  else
    rc=0
    DISPLAY=:$display ctest --output-on-failure "${selection[@]}" -R "$exact" >"$log" 2>&1 || rc=$?
    # A test that CTest did not run at all has not passed.
    if [ "$rc" -eq 0 ] && ! grep -q '100% tests passed, 0 tests failed out of 1$' "$log"; then
      rc=1
    fi
  fi
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  echo "$rc" >"$logs/$n.rc"
  if [ "$rc" -eq 0 ]; then
    printf '%-8s %4ds  %s\n' passed $((SECONDS - start)) "$name"
  else
    printf '%-8s %4ds  %s\n' FAILED $((SECONDS - start)) "$name"
  fi
}
export -f run_one
export logs
# Bash cannot export an array: run_one reads the selection back from a file.
: >"$logs/selection"
[ $# -eq 0 ] || printf '%s\n' "$@" >"$logs/selection"

start=$SECONDS
xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' <"$logs/list"

failed=0
while read -r n name; do
  if [ "$(cat "$logs/$n.rc" 2>/dev/null || echo 1)" != 0 ]; then
    failed=$((failed + 1))
    echo
    echo "==== $name (test #$n) ===="
    cat "$logs/$n.log" 2>/dev/null || echo "(no output)"
  fi
done <"$logs/list"
echo
echo "ctest-xvfb-each: $((total - failed)) of $total passed in $((SECONDS - start)) s"
[ "$failed" -eq 0 ]

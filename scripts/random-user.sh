#!/usr/bin/env bash
# Runs the random user (tests/random) for a given time with random seeds, in
# several processes side by side, and writes a summary: sequences, steps,
# steps per second, the faults found by oracle and by site, and a reproducer
# (a step list) for each fault.
#
#   scripts/random-user.sh [SECONDS [PROCESSES [FOLDER]]]
#
# SECONDS defaults to 600, PROCESSES to 2, FOLDER to
# build/random-user/<date-time>. A reproducer replays with
#   ZQ_RANDOM_REPLAY=FOLDER/<name>.steps build/tests/random/test_random --gtest_filter=RandomTool.Replay
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_BUILD_DIR:-$top/build}
seconds=${1:-600}
processes=${2:-2}
out=${3:-$build/random-user/$(date +%Y%m%d-%H%M%S)}
tool="$build/tests/random/test_random"
[ -x "$tool" ] || { echo "random-user: $tool is not built (scripts/build.sh)" >&2; exit 2; }
mkdir -p "$out"
# The sessions' job databases and files go to a memory file system where the
# machine has one (ZQ_RANDOM_TMPDIR chooses another folder): they are copies
# made for a sequence and dropped after it, and the sync of every commit to a
# disk was most of a step's time.
tmp=${ZQ_RANDOM_TMPDIR:-}
if [ -z "$tmp" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then tmp=/dev/shm; fi
tmp=${tmp:-${TMPDIR:-/tmp}}

start=$(date +%s)
pids=()
for i in $(seq 1 "$processes"); do
  seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  TMPDIR="$tmp" ZQ_RANDOM_SECONDS=$seconds ZQ_RANDOM_OUT="$out" ZQ_RANDOM_SEED=$seed \
    "$tool" --gtest_filter=RandomTool.Run >"$out/process-$i.log" 2>&1 &
  pids+=($!)
  echo "random-user: process $i (seed $seed) writes $out/process-$i.log"
done
# Beside them, the keys of the dialogs in the real windows under an X
# server of their own, with a seed of their own.
keys="$build/tests/random/test_random_keys"
if [ -x "$keys" ] && command -v xvfb-run >/dev/null; then
  keyseed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
  ZQ_RANDOM_SEED=$keyseed ZQ_RANDOM_DRAWS=$(( seconds / 2 )) \
    xvfb-run -a "$keys" >"$out/keys.log" 2>&1 &
  pids+=($!)
  echo "random-user: keys (seed $keyseed) write $out/keys.log"
fi
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
wall=$(( $(date +%s) - start ))

summary="$out/summary.txt"
cat "$out"/summary-*.txt 2>/dev/null | awk -v wall="$wall" -v processes="$processes" '
  $1 == "runs" { runs += $2 }
  $1 == "sequences" { sequences += $2 }
  $1 == "steps" { steps += $2 }
  $1 == "oracle" { oracle[$2] += $3 }
  $1 == "site" { line = $0; sub(/^site /, "", line); n = line; sub(/.*\t/, "", n); sub(/\t[^\t]*$/, "", line); site[line] += n }
  $1 == "verb" { drawn[$2] += $3; ran[$2] += $4 }
  $1 == "tally" { line = $0; sub(/^tally /, "", line); n = line; sub(/.*\t/, "", n); sub(/\t[^\t]*$/, "", line); tally[line] += n }
  $1 == "known" { n = $NF; line = $0; sub(/^known /, "", line); sub(/ [0-9]+$/, "", line); known[line] += n }
  END {
    printf "wall time: %d s, %d processes\n", wall, processes
    printf "runs (seeds): %d\nsequences: %d\nsteps: %d\n", runs, sequences, steps
    printf "steps per second: %.1f (all processes), %.1f per process\n", wall ? steps / wall : 0, wall ? steps / wall / processes : 0
    printf "failures by oracle:\n"; for (k in oracle) printf "  %s: %d\n", k, oracle[k]
    printf "failures by site:\n"; for (k in site) printf "  %s: %d\n", k, site[k]
    printf "known faults met (not counted as failures):\n"; for (k in known) printf "  %s: %d\n", k, known[k]
    printf "steps by verb (drawn, ran):\n"; for (k in drawn) printf "  %s: %d, %d\n", k, drawn[k], ran[k]
    for (k in drawn) if (k ~ /paste|drop/) { pd += drawn[k]; pr += ran[k] }
    printf "pastes and drops: %d drawn, %d ran (%.0f%%)\n", pd, pr, pd ? 100 * pr / pd : 0
    printf "steps in the gap by view, change and moment (steps that filled a view):\n"; for (k in tally) printf "  %s: %d\n", k, tally[k]
  }' >"$summary"
if [ -f "$out/keys.log" ]; then
  { echo "keys in the dialogs: $(grep -o '^seed [0-9]* draw [0-9]*' "$out/keys.log" | sort -u | wc -l) draws, $(grep -c 'Failure' "$out/keys.log" || true) failures ($out/keys.log)"; } >>"$summary"
fi
ls "$out"/*.steps >/dev/null 2>&1 && { echo "reproducers:"; ls "$out"/*.steps; } >>"$summary"
cat "$summary"
exit $status

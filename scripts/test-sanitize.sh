#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UBSan (ZQ_SANITIZE) into
# build-asan/ (or $ZQ_ASAN_BUILD_DIR) and runs every test there with leak
# checking. Any sanitizer report fails its test. The suppressions in
# scripts/sanitize/ name third-party functions only. The tests labelled
# "death", whose program ends on purpose in the middle of its work (the fatal
# path, the switches that end the program), run without leak checking: what
# is still allocated when they exit is no leak.
# The GUI tests run ZQ_JOBS at a time, each under an X server of its own.
# Every part runs even when one before it failed; the exit status is 1 if
# any test failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_ASAN_BUILD_DIR:-$top/build-asan}
jobs=${ZQ_JOBS:-$(nproc)}
"$top/scripts/setup.sh"
ZQ_BUILD_DIR=$build "$top/scripts/build.sh" -DZQ_SANITIZE=ON "$@"

supp=$top/scripts/sanitize
each=$top/scripts/ctest-xvfb-each.sh
# The leak suppressions name functions of system libraries built without frame
# pointers (text layout, fonts, accessibility): only the slow unwinder records
# the whole stack of such an allocation. The GUI tests lay out text and use
# it; a GUI test then takes about three times the processor time it takes
# without leak checking (the depth of the stack kept makes no measurable
# difference); they spend most of their time waiting for the X server and
# their timers, so several run at once. The other tests show no window and
# leave nothing in those libraries: they keep the fast unwinder, which walks
# our own frames whole (the build keeps frame pointers) in a tenth of the
# time; a leak of those libraries there would be reported, not hidden.
fast=fast_unwind_on_malloc=1
slow=fast_unwind_on_malloc=0:malloc_context_size=100
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cd "$build"
failed=()
ASAN_OPTIONS=detect_leaks=1:print_summary=1:$fast ctest --output-on-failure -j "$jobs" -LE gui || failed+=("non-GUI")
ASAN_OPTIONS=detect_leaks=1:print_summary=1:$slow "$each" "$jobs" -L gui -LE death || failed+=("GUI")
ASAN_OPTIONS=detect_leaks=0:print_summary=1 "$each" "$jobs" -L gui -L death || failed+=("death")

if [ ${#failed[@]} -gt 0 ]; then
  echo "test-sanitize: failed parts: ${failed[*]}"
  exit 1
fi
echo "test-sanitize: every part passed"

#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UBSan (ZQ_SANITIZE) into
# build-asan/ (or $ZQ_ASAN_BUILD_DIR) and runs every test there with leak
# checking. Any sanitizer report fails its test. The suppressions in
# scripts/sanitize/ name third-party functions only. The tests labelled
# "death", whose program ends on purpose in the middle of its work (the fatal
# path, the switches that end the program), run without leak checking: what
# is still allocated when they exit is no leak.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_ASAN_BUILD_DIR:-$top/build-asan}
jobs=${ZQ_JOBS:-$(nproc)}
"$top/scripts/setup.sh"
ZQ_BUILD_DIR=$build "$top/scripts/build.sh" -DZQ_SANITIZE=ON "$@"

supp=$top/scripts/sanitize
# The leak suppressions name functions of system libraries built without frame
# pointers: only the slow unwinder records the whole stack of an allocation.
unwind=fast_unwind_on_malloc=0:malloc_context_size=100
export ASAN_OPTIONS=detect_leaks=1:print_summary=1:$unwind
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

cd "$build"
ctest --output-on-failure -j "$jobs" -LE gui
if [ -n "$(ctest -N -L gui | grep -E '^ +Test +#')" ]; then
  xvfb-run -a -s "-screen 0 1280x1100x24" ctest --output-on-failure -j 1 -L gui -LE death
  ASAN_OPTIONS=detect_leaks=0:print_summary=1 \
    xvfb-run -a -s "-screen 0 1280x1100x24" ctest --output-on-failure -j 1 -L gui -L death
fi

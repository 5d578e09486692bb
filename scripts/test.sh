#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests labelled "gui" run under xvfb-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
cd "$build"
jobs=${ZQ_JOBS:-$(nproc)}
ctest --output-on-failure -j "$jobs" -LE gui
if [ -n "$(ctest -N -L gui | grep -E '^ +Test +#')" ]; then
  # The screen is taller than the main window of a first start (1030 rows).
  xvfb-run -a -s "-screen 0 1280x1100x24" ctest --output-on-failure -j 1 -L gui
fi

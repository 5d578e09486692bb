#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests labelled "gui" run each under an
# X server of its own (Xvfb), several at a time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
cd "$build"
jobs=${ZQ_JOBS:-$(nproc)}
failed=()
ctest --output-on-failure -j "$jobs" -LE gui || failed+=("non-GUI")
# The GUI tests run side by side, each under an X server of its own (a window
# of one would take the focus from another's); its screen is taller than the
# main window of a first start (1030 rows).
"$top/scripts/ctest-xvfb-each.sh" "$jobs" -L gui || failed+=("GUI")
if [ ${#failed[@]} -gt 0 ]; then
  echo "test: failed parts: ${failed[*]}"
  exit 1
fi

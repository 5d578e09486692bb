#!/usr/bin/env bash
# Configures and builds ZQConfig into build/ (or $ZQ_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_BUILD_DIR:-$top/build}
jobs=${ZQ_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$top/.ccache}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"

#!/usr/bin/env bash
# Configures and builds ZQConfig into build/ (or $ZQ_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_BUILD_DIR:-$top/build}
jobs=${ZQ_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-$top/.ccache}
# Paths relative to the checkout, so that another checkout of the tree (a
# worktree) finds the same cache entries.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$top} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$jobs"

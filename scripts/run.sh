#!/usr/bin/env bash
# Sets up, builds and starts ZQConfig on its default job database.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
exec "${ZQ_BUILD_DIR:-$top/build}/app/ZQConfig" "$@"

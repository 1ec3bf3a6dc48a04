#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavimor from its program folder.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${TAVIMOR_BUILD_DIR:-build}
exec "$build_dir/Tavimor/tavimor" "$@"

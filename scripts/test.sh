#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests (offscreen) and the desktop
# checks of the real program under Xvfb. Screenshots of the desktop checks go to <build>/artefacts/.
# Exits non-zero when a test fails or when no test was found.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${TAVIMOR_BUILD_DIR:-build}
export TAVIMOR_ARTEFACTS
TAVIMOR_ARTEFACTS=$(realpath -m "$build_dir/artefacts")
mkdir -p "$TAVIMOR_ARTEFACTS"
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j"$(nproc)"

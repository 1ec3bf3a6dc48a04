#!/usr/bin/env bash
# Configures and builds Tavimor with all cores. The build lays out the program folder <build>/Tavimor/.
# The build folder is ./build unless TAVIMOR_BUILD_DIR names another one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=${TAVIMOR_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)"

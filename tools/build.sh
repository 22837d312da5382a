#!/usr/bin/env bash
# Configures and builds everything into build/ (binaries in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
# CI also builds the fuzz targets with clang and runs each briefly (tests/fuzz).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CI:+-DPELLOR_FUZZ=ON} >/dev/null
cmake --build build --parallel "$(nproc)"

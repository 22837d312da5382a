#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: most headless, the
# ones that need real input, stacking or window hints on a private X server
# with a window manager that the RealX fixture starts (tools/xserver.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
if [ -n "${CI:-}" ]; then
  # Every program also builds with clang: without optimisation or debug
  # information and without the tests, so the second build stays cheap
  # (ccache, when present, keeps it so from one run to the next).
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build/clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None \
        -DPELLOR_TESTS=OFF -DPELLOR_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build build/clang --parallel "$(nproc)"
fi
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QT_LOGGING_RULES="qt.webenginecontext.info=false"
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

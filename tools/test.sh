#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: most headless, the
# ones that need real input, stacking or window hints on a private X server
# with a window manager that the RealX fixture starts (tools/xserver.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QT_LOGGING_RULES="qt.webenginecontext.info=false"
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

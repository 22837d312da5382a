#!/usr/bin/env bash
# Installs what is needed, builds, and starts Pellor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
exec build/bin/pellor "$@"

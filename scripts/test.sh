#!/usr/bin/env bash
# Builds Nodrel and runs every test; each test program starts its own private MariaDB server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

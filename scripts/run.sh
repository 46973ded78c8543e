#!/usr/bin/env bash
# Builds Nodrel and starts it on its private database server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/nodrel "$@"

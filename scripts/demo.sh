#!/usr/bin/env bash
# Fills Nodrel's private database with a demonstration shop, to try every screen at once: two
# years of work orders in every state with their repairs, a catalogue of a few hundred parts
# (some below their minimum), counter sales, and four users, Ana (Admin), Bruno and Diego
# (Venta) and Carla (Repar), all with the password "demo".
#
#   scripts/demo.sh [--reemplazar]
#
# Nodrel must be closed. A database that already holds data is left alone unless --reemplazar
# is given: then everything in it is deleted first. To try the demonstration without touching
# the account's own data, give it a data folder of its own, and start Nodrel with the same:
#
#   XDG_DATA_HOME=/tmp/nodrel-demo scripts/demo.sh
#   XDG_DATA_HOME=/tmp/nodrel-demo build/nodrel
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target nodrel nodrel-demo >/dev/null
exec ./build/tools/nodrel-demo "$@"

#!/usr/bin/env bash
# Builds everything and runs every test (the widget test runs on Qt's offscreen platform).
set -euo pipefail
cd "$(dirname "$0")/.."
# The view files against their format and the schema, before anything is built on them.
./scripts/check-views.sh >/dev/null || { ./scripts/check-views.sh; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
# The speed program once at a small size, so it keeps building and running; its data check
# fails the run, its times never do.
./build/bench/outbound-bench --bills 300 --lines 20 --runs 1 --db both --check >/dev/null
# The load of several programs at once, small: its lock ledger check fails the run.
./build/bench/outbound-bench --only load --programs 2 --road-bills 5 >/dev/null

#!/usr/bin/env bash
# scripts/create-database.sh <database> [--demo]: creates the program's tables in an empty database,
# and with --demo the demo data. <database> is a server's postgresql:// URI or connection string
# (the password, when the server asks for one, comes from ~/.pgpass, PGPASSFILE or a service
# file, never from the command line), or a file path. Run it as the role that is to own the
# tables; then give the clerks their rights with scripts/create-roles.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${WMS_BUILD_DIR:-build}"
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target outbound-create-database >/dev/null
exec "$BUILD/host/outbound-create-database" "$@"

#!/usr/bin/env bash
# scripts/create-roles.sh <database>: gives the role wms_clerk its rights on the program's tables
# (host/db/server_roles.sql); run it as the tables' owner, after scripts/create-database.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
exec psql "${1:?usage: scripts/create-roles.sh <postgresql://... | connection string>}" -q -v ON_ERROR_STOP=1 \
  -f host/db/server_roles.sql

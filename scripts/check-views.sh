#!/usr/bin/env bash
# scripts/check-views.sh [--server CONNINFO] [FILE...]: checks every data-view definition file
# against its format and the schema, on the file and, given --server, on a database server too.
#
# For each outbound/views/*.toml and host/views/*.toml (or the files named on the command line): the
# TOML parses; a view that extends another is checked as resolved (its base merged in, as the
# program's loader does, platform/dataview/FORMAT.md); the select prepares on an in-memory database built from host/db/schema.sql, with every
# argument bound as NULL; the select yields exactly the declared columns, by name and in order; the
# update settings, drop-downs, edit styles and bands name things that exist. scripts/test.sh runs it,
# so CI does. Prints one line per fault and exits 1 when there was any.
#
# With --server (a postgresql:// URI or a connection string; CI's server pass gives its throwaway
# server): the program's own tables are made in a schema of the check's own there (by
# outbound-create-database, as a warehouse makes them), and every resolved select is prepared and
# run on them through the program's own driver (outbound-prepare-check), so each is checked in the
# text the program sends, the driver's dialect rewrites applied; the schema is dropped after. The
# two programs are built first when missing (in WMS_BUILD_DIR, default build).
set -euo pipefail
files=()
server=""
while [ $# -gt 0 ]; do
  case "$1" in
    --server) server=${2:?--server needs a connection string}; shift 2 ;;
    *) files+=("$(realpath "$1")"); shift ;;   # named files stay valid after the cd below
  esac
done
cd "$(dirname "$0")/.."
if [ -n "$server" ]; then
  BUILD="${WMS_BUILD_DIR:-build}"
  [ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target outbound-create-database outbound-prepare-check >/dev/null
  export CHECK_VIEWS_SERVER="$server" CHECK_VIEWS_BUILD="$BUILD"
fi

exec python3 - "${files[@]}" <<'PY'
import glob, os, re, sqlite3, subprocess, sys, tomllib

SCHEMA = "host/db/schema.sql"
DIRS = ["outbound/views", "host/views"]
STYLES = {"grid", "freeform", "print"}
EDITS = {"edit", "ddlb", "dddw", "checkbox", "mask", "none"}
WHERES = {"key", "key_and_updatable"}
BANDS = {"header", "detail", "summary", "footer"}
ALIGNS = {"left", "center", "right"}
BORDERS = {"none", "box", "underline"}
ARG_TYPES = {"string", "number", "decimal", "datetime", "date"}
TYPE_RE = re.compile(r"^(char\(\d+\)|decimal\(\d+\)|long|datetime|date|number|boolean)$")
PARAM_RE = re.compile(r"(?<![:\w]):([A-Za-z_]\w*)")

files = sys.argv[1:] or sorted(f for d in DIRS for f in glob.glob(os.path.join(d, "*.toml")))
if not files:
    print("no view files found"); sys.exit(1)

db = sqlite3.connect(":memory:")
with open(SCHEMA, encoding="utf-8") as f:
    db.executescript(f.read())

faults = []
loaded = {}
server_checks = []  # (file, declared column count, select) for the server


def fault(path, msg):
    faults.append(f"{path}: {msg}")


NAMED = ("columns", "computes", "texts")
MERGED = ("update", "print", "bands")


def view_file(name):
    for d in DIRS:
        p = os.path.join(d, name + ".toml")
        if os.path.exists(p):
            return p
    return None


def resolve(v, path, chain=()):
    """The view with its base chain merged in, as the program's loader does; ValueError on a base
    that is missing or circular, or an `order` that does not list the columns."""
    base_name = v.get("extends")
    if base_name is None:
        return v
    base_path = view_file(base_name) if base_name != v.get("name") else None
    if base_path is None:
        raise ValueError(f"extends {base_name!r}, which is no view here")
    if base_path in chain + (path,):
        raise ValueError(f"extends {base_name!r} in a circle")
    with open(base_path, "rb") as f:
        base = resolve(tomllib.load(f), base_path, chain + (path,))
    out = {k: x for k, x in base.items() if k != "extends"}
    removed = v.get("remove", {})
    for lst in NAMED:
        own = list(v.get(lst, []))
        used, merged = set(), []
        for e in base.get(lst, []):
            n = e.get("name")
            if n is not None and n in removed.get(lst, []):
                continue
            mine = next((i for i, o in enumerate(own)
                         if i not in used and n is not None and o.get("name") == n), None)
            if mine is None:
                merged.append(e)
                continue
            used.add(mine)
            changed = {k: x for k, x in e.items() if k not in own[mine].get("remove", [])}
            changed.update({k: x for k, x in own[mine].items() if k != "remove"})
            merged.append(changed)
        out[lst] = merged + [o for i, o in enumerate(own) if i not in used]
    for k, x in v.items():
        if k in MERGED:
            out[k] = {**base.get(k, {}), **x}
        elif k not in NAMED and k not in ("extends", "remove", "order"):
            out[k] = x
    if "order" in v:
        by_name = {c.get("name"): c for c in out["columns"]}
        if sorted(v["order"]) != sorted(by_name):
            raise ValueError("'order' does not list every column once")
        out["columns"] = [by_name[n] for n in v["order"]]
    return out


def find_view(name):
    if name in loaded:
        return loaded[name]
    p = view_file(name)
    if p is None:
        return None
    try:
        with open(p, "rb") as f:
            loaded[name] = resolve(tomllib.load(f), p)
    except (tomllib.TOMLDecodeError, ValueError):
        loaded[name] = None
    return loaded[name]


def table_columns(table):
    return {r[1] for r in db.execute(f"PRAGMA table_info({table})")}


def strip_comments(sql):
    sql = re.sub(r"--[^\n]*", "", sql)
    return re.sub(r"'(?:[^']|'')*'", "''", sql)  # a ':' inside a literal is no parameter


for path in files:
    try:
        with open(path, "rb") as f:
            v = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as e:
        fault(path, f"does not parse: {e}"); continue
    try:
        v = resolve(v, path)
    except (OSError, tomllib.TOMLDecodeError, ValueError) as e:
        fault(path, str(e)); continue
    stem = os.path.splitext(os.path.basename(path))[0]
    loaded[stem] = v
    if v.get("name") != stem:
        fault(path, f"name {v.get('name')!r} differs from the file name")
    if v.get("style") not in STYLES:
        fault(path, f"style {v.get('style')!r} is not one of {sorted(STYLES)}")
    cols = v.get("columns", [])
    names = [c.get("name") for c in cols]
    if len(set(names)) != len(names):
        fault(path, "column names repeat")

    # Arguments: declared once each, every one used, nothing used that is not declared.
    args = [a.get("name") for a in v.get("arguments", [])]
    for a in v.get("arguments", []):
        if a.get("type", "string") not in ARG_TYPES:
            fault(path, f"argument {a.get('name')}: type {a.get('type')!r}")
    sql = v.get("select", "")
    used = set(PARAM_RE.findall(strip_comments(sql)))
    for u in sorted(used - set(args)):
        fault(path, f"select uses :{u}, which is no argument")
    for a in args:
        if a not in used:
            fault(path, f"argument {a} is not used by the select")

    # The select prepares and yields the declared columns in order.
    try:
        cur = db.execute(sql, {a: None for a in used})
        got = [d[0] for d in cur.description]
        cur.fetchall()
        if got != names:
            fault(path, f"select yields {len(got)} columns {got}, the view declares {len(names)} {names}")
    except sqlite3.Error as e:
        fault(path, f"select does not run: {e}")
    server_checks.append((path, len(names), sql))

    for c in cols:
        n = c.get("name")
        if not TYPE_RE.match(str(c.get("type", ""))):
            fault(path, f"column {n}: type {c.get('type')!r}")
        edit = c.get("edit", "edit")
        if edit not in EDITS:
            fault(path, f"column {n}: edit {edit!r}")
        if edit == "ddlb" and not c.get("codes"):
            fault(path, f"column {n}: a drop-down list without codes")
        for pair in c.get("codes", []):
            if not (isinstance(pair, list) and len(pair) == 2 and all(isinstance(x, str) for x in pair)):
                fault(path, f"column {n}: code {pair!r} is not [display, code]")
        if edit == "checkbox" and "checkbox" not in c:
            fault(path, f"column {n}: a checkbox without on/off values")
        if edit == "mask" and not c.get("mask"):
            fault(path, f"column {n}: a mask edit without a mask")
        if edit == "dddw":
            dd = c.get("dddw") or {}
            child = find_view(dd.get("view", ""))
            if child is None:
                fault(path, f"column {n}: drop-down view {dd.get('view')!r} is missing or does not parse")
            else:
                child_cols = {x.get("name") for x in child.get("columns", [])}
                for k in ("display", "data"):
                    if dd.get(k) not in child_cols:
                        fault(path, f"column {n}: {dd.get('view')} has no {k} column {dd.get(k)!r}")
        if c.get("band", "detail") not in BANDS:
            fault(path, f"column {n}: band {c.get('band')!r}")
        if c.get("alignment", "left") not in ALIGNS:
            fault(path, f"column {n}: alignment {c.get('alignment')!r}")
        if c.get("border", "none") not in BORDERS:
            fault(path, f"column {n}: border {c.get('border')!r}")
        if not isinstance(c.get("tab", 0), int) or c.get("tab", 0) < 0:
            fault(path, f"column {n}: tab {c.get('tab')!r}")

    for kind in ("computes", "texts"):
        for o in v.get(kind, []):
            if o.get("band", "summary" if kind == "computes" else "header") not in BANDS:
                fault(path, f"{kind} {o.get('name')}: band {o.get('band')!r}")
    for o in v.get("computes", []):
        for ref in re.findall(r"sum\((\w+) for all\)", o.get("expression", "")):
            if ref not in names:
                fault(path, f"compute {o.get('name')} sums {ref}, which is no column")

    # Update settings name view columns whose dbnames are columns of the update table.
    up = v.get("update")
    if up:
        tcols = table_columns(up.get("table", ""))
        if not tcols:
            fault(path, f"update table {up.get('table')!r} is not in the schema")
        if up.get("where", "key") not in WHERES:
            fault(path, f"update where {up.get('where')!r}")
        if not up.get("keys"):
            fault(path, "update without key columns")
        by_name = {c.get("name"): c for c in cols}
        refs = list(up.get("keys", [])) + list(up.get("updatable", []))
        if up.get("identity"):
            refs.append(up["identity"])
        for r in refs:
            c = by_name.get(r)
            if c is None:
                fault(path, f"update names {r!r}, which is no column"); continue
            dbname = c.get("dbname", r)
            table, _, col = dbname.rpartition(".")
            if table and table != up.get("table"):
                fault(path, f"update column {r} comes from {table}, not {up.get('table')}")
            elif tcols and col not in tcols:
                fault(path, f"update column {r}: {up.get('table')} has no column {col}")

def check_on_server(server, build):
    """Each select of server_checks prepared and run on the program's tables in a schema of the
    check's own on `server`, through the program's driver; a fault per select that fails."""
    schema = f"outbound_check_views_{os.getpid()}"
    if "://" in server:
        in_schema = server + ("&" if "?" in server else "?") + "options=-csearch_path%3D" + schema
    else:
        in_schema = server + f" options='-csearch_path={schema}'"

    def run(args, data=None):
        r = subprocess.run(args, input=data, capture_output=True)
        if r.returncode != 0:
            raise RuntimeError(f"{os.path.basename(args[0])}: {r.stderr.decode(errors='replace').strip()}")
        return r.stdout.decode(errors="replace")

    psql = ["psql", "-qX", "-v", "ON_ERROR_STOP=1", server, "-c"]
    try:
        run(psql + [f"DROP SCHEMA IF EXISTS {schema} CASCADE; CREATE SCHEMA {schema}"])
        run([os.path.join(build, "host", "outbound-create-database"), in_schema])
        records = b"".join(f"{n}\t{sql}".encode() + b"\0" for _, n, sql in server_checks)
        answers = run([os.path.join(build, "platform", "db", "outbound-prepare-check"), in_schema], records).splitlines()
        if len(answers) != len(server_checks):
            faults.append(f"server: {len(answers)} answers for {len(server_checks)} selects")
        for (path, _, _), answer in zip(server_checks, answers):
            if answer != "ok":
                fault(path, "on the server: select " + answer.removeprefix("fault: "))
    except (OSError, RuntimeError) as e:
        faults.append(f"server: {e}")
    finally:
        subprocess.run(psql + [f"DROP SCHEMA IF EXISTS {schema} CASCADE"], capture_output=True)


if os.environ.get("CHECK_VIEWS_SERVER"):
    check_on_server(os.environ["CHECK_VIEWS_SERVER"], os.environ["CHECK_VIEWS_BUILD"])

for line in faults:
    print(line)
where = " on the file and the server" if os.environ.get("CHECK_VIEWS_SERVER") else ""
print(f"{len(files)} view files checked{where}, {len(faults)} faults")
sys.exit(1 if faults else 0)
PY

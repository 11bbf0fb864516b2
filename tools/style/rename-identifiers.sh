#!/bin/sh
# Renames every identifier of the tree that breaks .clang-tidy's naming rule
# to the style the rule asks for, declarations and uses together, headers
# and tests included. Re-run it after merging a branch that brings new names.
#
#   tools/style/rename-identifiers.sh [BUILD_DIR...]   (default: build build-fuzz)
#
# Each build directory needs its compile_commands.json (configure it first);
# their translation units are taken together, so that a header's names are
# renamed once for all of their users. A name made inside a macro is only
# reported; the compiler then names what is left to mend by hand.
#
# Where the rule's spelling would be the name of a type in scope (a method
# form() of a control becomes Form(), which hides the class forms::Form), the
# name is given below instead: the declaration's file, the name, the new name.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
[ $# -gt 0 ] || set -- build build-fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$root" "$work" "$@" <<'PY'
import json, pathlib, sys
root, work, builds = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3:]
entries = {}
for build in builds:
    db = root / build / "compile_commands.json"
    if not db.exists():
        print(f"rename-identifiers: {db} missing, skipped", file=sys.stderr)
        continue
    for entry in json.loads(db.read_text()):
        entries.setdefault(str(pathlib.Path(entry["directory"], entry["file"]).resolve()), entry)
if not entries:
    sys.exit("rename-identifiers: no compile_commands.json")
(work / "compile_commands.json").write_text(json.dumps(list(entries.values()), indent=1))
PY

trees="$root/(monitor|platform|serial|tools|tests|bench|fuzz)/"
run-clang-tidy -quiet -p "$work" -j "$(nproc)" -checks='-*,readability-identifier-naming' \
  -header-filter="$trees[^ ]*\\.h\$" -export-fixes "$work/fixes.yaml" "$trees" >"$work/log" 2>&1 || true
if [ -s "$work/fixes.yaml" ]; then
  mkdir "$work/fixes"
  python3 - "$root" "$work/fixes.yaml" "$work/fixes/fixes.yaml" <<'PY'
import pathlib, re, sys, yaml
root, found, fixed = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
given = {}
for line in (root / "tools/style/renamed-by-hand.txt").read_text().splitlines():
    if line.strip() and not line.startswith("#"):
        file, old, new = line.split()
        given[(str(root / file), old)] = new
fixes = yaml.safe_load(open(found))
for diagnostic in fixes.get("Diagnostics") or []:
    message = diagnostic["DiagnosticMessage"]
    name = re.search(r"'(\w+)'$", message["Message"])
    new = name and given.get((message["FilePath"], name.group(1)))
    if new:
        for replacement in message["Replacements"]:
            replacement["ReplacementText"] = new
yaml.safe_dump(fixes, open(fixed, "w"))
PY
  clang-apply-replacements "$work/fixes"
fi
# clang-tidy 14 writes a renamed variable into a lambda's default capture
# ([&] becomes [name]); put the capture back.
python3 -c '
import re, subprocess, sys
for file in sorted(set(subprocess.run(["git", "diff", "--name-only"], capture_output=True, text=True).stdout.split())):
    old = subprocess.run(["git", "show", "HEAD:" + file], capture_output=True, text=True).stdout
    new = open(file).read()
    if len(re.findall(r"\[[&=][],]", new)) < len(re.findall(r"\[[&=][],]", old)):
        print(f"rename-identifiers: {file} lost a default lambda capture ([&] or [=]): mend it", file=sys.stderr)
'
left=$(grep -c 'warning: invalid case style' "$work/log" || true)
echo "rename-identifiers: $(grep -o "invalid case style for [a-z ]* '[A-Za-z0-9_]*'" "$work/log" | sort -u | wc -l) name(s) renamed or reported"
[ "$left" = 0 ] || grep 'warning: invalid case style' "$work/log" | sort -u | grep -v "^$root/build" | head -50 >&2 || true

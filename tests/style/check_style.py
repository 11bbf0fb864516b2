#!/usr/bin/env python3
"""The house style, as `clang-format` and `clang-tidy` see it.

  check_style.py format SOURCE          every C++ file of the tree
  check_style.py tidy SOURCE BUILD      the .cpp files this branch changes
                                        against main (the whole tree without
                                        git or a main branch)
  check_style.py tidy SOURCE BUILD --all  every .cpp file of the tree
  check_style.py tidy-rules SOURCE      the naming rule finds the fixture's names

Prints each breach as `file: what`; exit status 1 when there is one.
"""
import concurrent.futures
import json
import pathlib
import re
import subprocess
import sys

TREES = ("monitor/", "platform/", "serial/", "tools/", "tests/", "bench/", "fuzz/")


def run(args, cwd):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True)


def cpp_files(source):
    """Every C++ source and header of the tree: git's list, else a walk of the trees."""
    listed = run(["git", "ls-files", "--", "*.cpp", "*.h"], source)
    if listed.returncode == 0 and listed.stdout.strip():
        names = listed.stdout.split()
    else:
        names = [p.relative_to(source).as_posix() for tree in TREES for p in (source / tree).rglob("*")
                 if p.suffix in (".cpp", ".h")]
    # The naming fixture is written to break rules, not to be pretty.
    return sorted(n for n in names if not n.startswith("tests/style/fixtures/"))


def check_format(source):
    files = cpp_files(source)

    def one(name):
        result = run(["clang-format", "--dry-run", "-Werror", name], source)
        return None if result.returncode == 0 else f"{name}: not formatted (clang-format -i {name})"

    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        return [breach for breach in pool.map(one, files) if breach]


def changed_files(source):
    """The .cpp files changed against main, or None to check every file."""
    base = run(["git", "merge-base", "HEAD", "main"], source)
    if base.returncode != 0:
        return None
    diff = run(["git", "diff", "--name-only", "--diff-filter=AMR", base.stdout.strip(), "--", "*.cpp"], source)
    untracked = run(["git", "ls-files", "--others", "--exclude-standard", "--", "*.cpp"], source)
    return set(diff.stdout.split()) | set(untracked.stdout.split())


def tidy_findings(source, build, files):
    def one(name):
        result = run(["clang-tidy", "-p", str(build), "--quiet", name], source)
        return [line.replace(str(source) + "/", "") for line in (result.stdout + result.stderr).splitlines()
                if re.search(r"(warning|error): ", line) and "[" in line]

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return [line for lines in pool.map(one, sorted(files)) for line in lines]


def check_tidy(source, build, every_file):
    compiled = {pathlib.Path(entry["file"]).resolve().relative_to(source).as_posix()
                for entry in json.loads((build / "compile_commands.json").read_text())
                if pathlib.Path(entry["file"]).resolve().is_relative_to(source)}
    ours = {name for name in compiled if name.startswith(TREES)}
    changed = None if every_file else changed_files(source)
    files = ours if changed is None else ours & changed
    print(f"clang-tidy on {len(files)} file(s)" + ("" if changed is None else " changed against main"))
    return tidy_findings(source, build, files)


def check_tidy_rules(source):
    fixture = "tests/style/fixtures/badly_named.cpp"
    result = run(["clang-tidy", "--quiet", f"--config-file={source / '.clang-tidy'}", fixture, "--", "-std=c++20",
                  "-isystem", "tests/style/fixtures/toolkit"],
                 source)
    found = set(re.findall(r"invalid case style for ([a-z ]+) '(\w+)'", result.stdout + result.stderr))
    want = {("namespace", "BadSpace"), ("class", "lower_case_class"), ("member", "snake_member"),
            ("method", "camelMethod"), ("protected member", "protectedNoSuffix"), ("private member", "noSuffix"),
            ("constexpr variable", "globalWithoutPrefix"), ("function", "camelFunction"),
            ("parameter", "PascalParameter"), ("variable", "PascalVariable"), ("static constant", "staticWithoutPrefix"),
            ("enum constant", "BadFlag"), ("scoped enum constant", "kBad"),
            ("method", "setCaption")}
    kept = {name for _, name in found} & {"LineCounters", "Label3", "Command1_Click", "Rs232c1_Receive", "RxString",
                                          "REQ_OPEN", "kGlobal", "kGoodFlag", "Good", "publicIsFree",
                                          "SetCaption", "setVisible", "paintEvent"}
    return ([f"{fixture}: the naming rule does not report {kind} '{name}'" for kind, name in sorted(want - found)] +
            [f"{fixture}: the naming rule reports '{name}', which it is to let pass" for name in sorted(kept)])


def main():
    mode, source = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
    if mode == "format":
        breaches = check_format(source)
    elif mode == "tidy":
        breaches = check_tidy(source, pathlib.Path(sys.argv[3]).resolve(), "--all" in sys.argv[4:])
    else:
        breaches = check_tidy_rules(source)
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())

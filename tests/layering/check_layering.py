#!/usr/bin/env python3
"""Checks the tree's layering and prints each breach as `place: rule`.

Rules:
  - no library cycle in the link graph (build/link_graph.tsv);
  - serial/ links nothing of ours but the comm driver (and the ABI it shares);
  - no Qt header under monitor/;
  - every CMakeLists.txt is added by its parent (build/cmake_folders.txt).
Exit status 1 when any rule is broken.
"""
import argparse
import pathlib
import re
import sys

# What the serial control library may link among our own targets.
SERIAL_MAY_LINK = {"rovantis_comm", "rovantis_abi", "rs232c_control"}

QT_INCLUDE = re.compile(r'^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>"]*)[>"]', re.M)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def read_graph(text):
    """name -> (type, folder, [linked names]) from the link graph file."""
    graph = {}
    for line in text.splitlines():
        if not line.strip():
            continue
        name, kind, folder, linked = (line.split("\t") + ["", "", ""])[:4]
        graph[name] = (kind, folder, [n for n in linked.split(";") if n])
    return graph


def find_cycles(graph):
    """Each cycle among the graph's own targets, as a list of names."""
    ours = {name for name in graph}
    edges = {name: [n for n in graph[name][2] if n in ours and n != name] for name in graph}
    cycles, state, path = [], {}, []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in edges[node]:
            if state.get(nxt) == "open":
                cycles.append(path[path.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        path.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return cycles


def link_breaches(graph):
    breaches = []
    for cycle in find_cycles(graph):
        breaches.append(f"{graph[cycle[0]][1]}/CMakeLists.txt: library cycle {' -> '.join(cycle)}")
    for name, (kind, folder, linked) in sorted(graph.items()):
        if folder != "serial" and not folder.startswith("serial/"):
            continue
        for other in linked:
            if other in graph and other not in SERIAL_MAY_LINK:
                breaches.append(f"{folder}/CMakeLists.txt: serial/ target {name} links {other}, "
                                "not the comm driver")
    return breaches


def unread_folders(cmake_lists, read, skipped):
    """A breach for each CMakeLists.txt (relative paths) that CMake did not read."""
    read = {pathlib.PurePosixPath(f) if f else pathlib.PurePosixPath(".") for f in read}
    breaches = []
    for path in sorted(cmake_lists):
        folder = path.parent
        if folder in read or any(folder == s or s in folder.parents for s in skipped):
            continue
        breaches.append(f"{path}: not added by the add_subdirectory list of {folder.parent}/CMakeLists.txt")
    return breaches


def include_breaches(path, text):
    """Rule breaches of one source file; `path` relative to the tree."""
    breaches = []
    if path.parts[0] == "monitor":
        for match in QT_INCLUDE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            breaches.append(f"{path}:{line}: Qt header {match.group(1)} under monitor/")
    return breaches


def source_files(root):
    for top in ("monitor", "serial", "platform", "tools"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path.relative_to(root)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--graph", required=True, type=pathlib.Path)
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--folders", required=True, type=pathlib.Path)
    parser.add_argument("--skipped", nargs="*", default=[], help="folders left out by a build option")
    args = parser.parse_args()
    breaches = link_breaches(read_graph(args.graph.read_text()))
    cmake_lists = [p.relative_to(args.source) for p in args.source.rglob("CMakeLists.txt")]
    cmake_lists = [pathlib.PurePosixPath(p) for p in cmake_lists if not p.parts[0].startswith(("build", "."))]
    breaches += unread_folders(cmake_lists, args.folders.read_text().splitlines(),
                               [pathlib.PurePosixPath(s) for s in args.skipped])
    for path in source_files(args.source):
        breaches += include_breaches(path, (args.source / path).read_text(errors="replace"))
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())

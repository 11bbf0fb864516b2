#!/usr/bin/env python3
"""Checks the tree's layering and prints each breach as `place: rule`.

Rules:
  - no library cycle in the link graph (build/link_graph.tsv);
  - serial/ links nothing of ours but the comm driver (and the ABI it shares);
  - no program links test support (tests/, the test services);
  - the pure rules and the service interfaces reach no Qt library;
  - a library under monitor/ is named monitor_ exactly when it links the
    windows (monitor_windows), and rovantis_ otherwise;
  - no Qt header under monitor/;
  - no layer includes a header of a layer above it, nor of a peer beside it
    (LAYERS below), and no code outside tests/ includes from tests/;
  - every CMakeLists.txt is added by its parent (build/cmake_folders.txt);
  - no two headers of one name anywhere in the tree.
Exit status 1 when any rule is broken.
"""
import argparse
import pathlib
import re
import sys

# What the serial control library may link among our own targets.
SERIAL_MAY_LINK = {"rovantis_comm", "rovantis_abi", "rs232c_control"}

# Test support, by name; besides these, every library defined under tests/.
TEST_SUPPORT = {"rovantis_test_services"}
# The decisions without windows and the services' interfaces: a test of them
# needs no Qt.
QT_FREE = {"rovantis_services", "rovantis_date_time", "rovantis_state", "rovantis_run_state", "rovantis_tables",
           "rovantis_display", "rovantis_maplink", "rovantis_receiver_rules", "rovantis_recording_rules",
           "rovantis_settings_rules", "rovantis_pictures_rules", "rovantis_file_table"}

# Each folder's layer: a file may include headers of its own folder and of
# lower layers. A folder not named here takes the layer of its nearest named
# parent; tools/<name> are peers above everything they use.
LAYERS = {
    "platform/abi": 0, "platform/base": 0,
    "platform/comm": 1, "platform/forms/host": 1, "platform/forms/services": 1,
    "serial": 2, "platform/forms": 2,
    "monitor/state": 3,
    "monitor/tables": 4,
    "monitor/maplink": 5,
    "monitor/display": 6,
    "monitor/windows": 7,
    "monitor/run_state": 8,
    "monitor/line_handlers": 9, "monitor/reception_gate": 9, "monitor/map": 9,
    "monitor/receiver": 10, "monitor/recording": 10, "monitor/settings": 10, "monitor/pictures": 10,
    "monitor/app": 11,
    "monitor/program": 12,
    "tools": 13,
}
# Peers that may use each other's header, with the reason.
PEER_INCLUDES = {
    # The settings apply the playback speed to Timer1 as playback does.
    ("monitor/settings", "monitor/recording/playback_decisions.h"),
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
QT_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/[^>"]*)[>"]', re.M)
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


def reached(graph, name):
    """Every name that `name` links, directly or through our own targets."""
    seen, todo = set(), list(graph[name][2])
    while todo:
        other = todo.pop()
        if other in seen:
            continue
        seen.add(other)
        if other in graph:
            todo.extend(graph[other][2])
    return seen


def is_test_folder(folder):
    return folder.split("/")[0] in ("tests", "bench", "fuzz")


def link_breaches(graph):
    breaches = []
    for name, (kind, folder, linked) in sorted(graph.items()):
        if kind == "EXECUTABLE" and not is_test_folder(folder):
            for other in sorted(reached(graph, name)):
                if other in TEST_SUPPORT or (other in graph and graph[other][1].startswith("tests/")):
                    breaches.append(f"{folder}/CMakeLists.txt: program {name} links test support {other}")
        if name in QT_FREE:
            for other in sorted(reached(graph, name)):
                if other.startswith("Qt6::") or other.startswith("Qt::"):
                    breaches.append(f"{folder}/CMakeLists.txt: {name} reaches {other}; it is to stay free of Qt")
        if folder.startswith("monitor/") and kind != "EXECUTABLE":
            windows = name == "monitor_windows" or "monitor_windows" in reached(graph, name)
            if windows and not name.startswith("monitor_"):
                breaches.append(f"{folder}/CMakeLists.txt: {name} links the windows; its name is to start monitor_")
            elif not windows and not name.startswith("rovantis_"):
                breaches.append(f"{folder}/CMakeLists.txt: {name} links no windows; its name is to start rovantis_")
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


def layer_of(folder):
    """(named folder, layer) for a folder of the tree, or None outside the map."""
    parts = folder.parts
    if parts and parts[0] == "tools":
        return "/".join(parts[:2]), LAYERS["tools"]
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in LAYERS:
            return name, LAYERS[name]
    return None


def include_breaches(path, text):
    """Rule breaches of one source file; `path` relative to the tree."""
    breaches = []
    own = layer_of(path.parent)
    if own is None:
        return [f"{path.parent}: folder not in the layer map (LAYERS in tests/layering/check_layering.py)"]
    for match in INCLUDE.finditer(text):
        header = pathlib.PurePosixPath(match.group(1))
        line = text.count("\n", 0, match.start()) + 1
        if header.parts[0] == "tests":
            breaches.append(f"{path}:{line}: includes test code {header}")
            continue
        other = layer_of(header.parent) if header.parts[0] in ("monitor", "platform", "serial", "tools") else None
        if other is None or other[0] == own[0]:
            continue
        if other[1] > own[1]:
            breaches.append(f"{path}:{line}: {own[0]} (layer {own[1]}) includes {header} of {other[0]} above it "
                            f"(layer {other[1]})")
        elif other[1] == own[1] and (own[0], str(header)) not in PEER_INCLUDES:
            breaches.append(f"{path}:{line}: {own[0]} includes {header} of its peer {other[0]}")
    if path.parts[0] == "monitor":
        for match in QT_INCLUDE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            breaches.append(f"{path}:{line}: Qt header {match.group(1)} under monitor/")
    return breaches


def same_named_headers(headers):
    """A breach for each header name that more than one folder holds."""
    by_name = {}
    for path in headers:
        by_name.setdefault(path.name, []).append(path)
    return [f"{' and '.join(str(p) for p in sorted(paths))}: two headers named {name}"
            for name, paths in sorted(by_name.items()) if len(paths) > 1]


def header_files(root):
    for top in ("monitor", "serial", "platform", "tools", "tests", "bench", "fuzz"):
        for path in sorted((root / top).rglob("*.h")):
            if path.is_file():
                yield pathlib.PurePosixPath(path.relative_to(root))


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
    breaches += same_named_headers(header_files(args.source))
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())

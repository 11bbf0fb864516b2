#!/usr/bin/env python3
"""The library diagram of docs/ARCHITECTURE.md, made from the build's own
link graph (build/link_graph.tsv: name, type, folder, what it links).

  library_diagram.py --graph build/link_graph.tsv --doc docs/ARCHITECTURE.md --write
  library_diagram.py --graph build/link_graph.tsv --doc docs/ARCHITECTURE.md --check

The diagram stands between the two marker lines below in the doc. --check
fails (exit 1) when it differs from what the graph gives; --write puts the
graph's diagram in its place. Programs and libraries of the product are
drawn, not those under tests/ or bench/; each line is one target, its
folder, and what it links, our own targets first and then the outside ones.
A target comes before every target it links, so the diagram reads top down.
"""
import argparse
import sys

BEGIN = "<!-- library diagram: made by tools/docs/library_diagram.py from build/link_graph.tsv -->"
END = "<!-- end of library diagram -->"
SKIPPED_FOLDERS = ("tests", "bench", "fuzz")


def read_graph(path):
    targets = {}
    with open(path, encoding="utf-8") as graph:
        for line in graph:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3:
                continue
            name, kind, folder = fields[0], fields[1], fields[2]
            links = [link for link in (fields[3].split(";") if len(fields) > 3 else []) if link]
            if folder.split("/")[0] in SKIPPED_FOLDERS:
                continue
            targets[name] = (kind, folder, links)
    return targets


def top_down(targets):
    """Each target before everything it links; among equals, by folder and name."""
    users = {name: 0 for name in targets}
    for _, _, links in targets.values():
        for link in links:
            if link in users:
                users[link] += 1
    ready = sorted((name for name, count in users.items() if count == 0), key=lambda n: (targets[n][1], n))
    order = []
    while ready:
        name = ready.pop(0)
        order.append(name)
        for link in targets[name][2]:
            if link in users:
                users[link] -= 1
                if users[link] == 0:
                    ready.append(link)
                    ready.sort(key=lambda n: (targets[n][1], n))
    if len(order) != len(targets):
        raise SystemExit("library_diagram: the link graph has a cycle")
    return order


def diagram(targets):
    order = top_down(targets)
    width = max(len(name) for name in order)
    folder_width = max(len(targets[name][1]) for name in order)
    lines = ["```"]
    for name in order:
        kind, folder, links = targets[name]
        ours = [link for link in links if link in targets]
        outside = [link for link in links if link not in targets]
        label = name + (" (program)" if kind == "EXECUTABLE" else " (shared)" if kind == "SHARED_LIBRARY" else "")
        arrow = " ─► " + ", ".join(ours + outside) if links else ""
        lines.append(f"{label:<{width + 10}} {folder:<{folder_width}}{arrow}".rstrip())
    lines.append("```")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--graph", required=True)
    parser.add_argument("--doc", required=True)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--write", action="store_true")
    args = parser.parse_args()

    with open(args.doc, encoding="utf-8") as doc:
        text = doc.read()
    if text.count(BEGIN) != 1 or text.count(END) != 1 or text.index(BEGIN) > text.index(END):
        print(f"{args.doc}: needs one pair of marker lines:\n  {BEGIN}\n  {END}", file=sys.stderr)
        return 1
    head, rest = text.split(BEGIN, 1)
    old, tail = rest.split(END, 1)
    new = "\n" + diagram(read_graph(args.graph)) + "\n"
    if old == new:
        return 0
    if args.write:
        with open(args.doc, "w", encoding="utf-8") as doc:
            doc.write(head + BEGIN + new + END + tail)
        return 0
    print(f"{args.doc}: the library diagram is not the build's link graph; run\n"
          f"  {sys.argv[0]} --graph {args.graph} --doc {args.doc} --write", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())

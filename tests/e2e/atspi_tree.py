#!/usr/bin/python3
"""Prints, as JSON, what a screen reader finds of the application whose name
starts with argv[1]: every node with its role, name, text, relations and
read-only state. Run by the system's Python, which has pyatspi."""

import json
import sys

import pyatspi

RELATIONS = {pyatspi.RELATION_LABEL_FOR: "label-for", pyatspi.RELATION_LABELLED_BY: "labelled-by"}


def node(acc):
    relations = []
    for relation in acc.getRelationSet():
        kind = RELATIONS.get(relation.getRelationType())
        if kind:
            relations += [[kind, relation.getTarget(i).name] for i in range(relation.getNTargets())]
    try:
        text = acc.queryText().getText(0, -1)
    except NotImplementedError:
        text = None
    state = acc.getState()
    return {"role": acc.getRoleName(), "name": acc.name, "text": text, "relations": relations,
            "read_only": state.contains(pyatspi.STATE_READ_ONLY), "editable": state.contains(pyatspi.STATE_EDITABLE)}


def walk(acc, out, depth=0):
    if acc is None or depth > 16:
        return
    out.append(node(acc))
    for i in range(acc.childCount):
        walk(acc.getChildAtIndex(i), out, depth + 1)


desktop = pyatspi.Registry.getDesktop(0)
found = []
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.name.lower().startswith(sys.argv[1].lower()):
        walk(app, found)
print(json.dumps(found, ensure_ascii=False))

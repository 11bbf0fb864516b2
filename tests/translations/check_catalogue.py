#!/usr/bin/env python3
"""The catalogues are complete: every text the sources mark for translation
(lupdate's view of them, with the tree's marker spellings) has a finished
translation in each translations/rovantis_<lang>.ts, with the same %N
places and an access key where the source has one; and no Japanese text
is left in the interface's sources outside a marker.

  check_catalogue.py SOURCE_DIR LUPDATE ALIASES LANG..."""

import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

JAPANESE = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
# Where a Japanese literal stands and is no text shown to the user.
NOT_SHOWN = {
    ("monitor/windows/design_style.h", "ＭＳ ゴシック"),  # the design's font name
    ("platform/forms/form.cpp", "ＭＳ ゴシック"),
    ("tools/help/help_book.cpp", "[,、]"),  # keyword separators of a help file
    ("monitor/tables/lookup_tables.cpp", "ﾟ"),  # the marks ShownMarks looks for
    ("monitor/tables/lookup_tables.cpp", "～"),
    ("monitor/display/display_items.cpp", "ﾟ"),
}
# Sources whose Japanese literals are measured or matched, never shown: the
# font choice's sample texts and family names.
NOT_SHOWN_FILES = {"platform/forms/face_choice.cpp"}
# The interface's sources: what the windows, message boxes and help viewer show.
SOURCE_FOLDERS = ["monitor", "platform", "tools/help"]


def messages(ts):
    """(context, source) -> (translation, finished) of one catalogue."""
    out = {}
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            text = "".join(translation.itertext()) if translation is not None else ""
            finished = translation is not None and translation.get("type") not in ("unfinished", "obsolete", "vanished")
            out[(name, "".join(message.find("source").itertext()))] = (text, finished)
    return out


def extracted(source_dir, lupdate, aliases):
    with tempfile.TemporaryDirectory() as tmp:
        ts = Path(tmp) / "all.ts"
        subprocess.run([lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h", "-source-language", "ja",
                        "-tr-function-alias", aliases, *[str(Path(source_dir) / f) for f in SOURCE_FOLDERS],
                        "-ts", str(ts)], check=True, capture_output=True, timeout=120)
        return messages(ts)


def unmarked(source_dir):
    """Japanese literals outside the arguments of a marker's call."""
    found = []
    root = Path(source_dir)
    marker = re.compile(r"\b(?:Tr|TrNoop|translate)\(")
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            rel = path.relative_to(root).as_posix()
            if rel in NOT_SHOWN_FILES:
                continue
            depth = 0  # open parentheses of a marker's call carried from the lines above
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                code = "" if line.lstrip().startswith("//") else line
                # Positions inside a marker's parentheses on this line.
                inside = [depth > 0] * len(code)
                i = 0
                while i < len(code):
                    literal = LITERAL.match(code, i)
                    if literal:
                        for k in range(literal.start(), literal.end()):
                            inside[k] = depth > 0
                        i = literal.end()
                        continue
                    if code.startswith("//", i):
                        code = code[:i]
                        break
                    opened = marker.match(code, i)
                    if opened and depth == 0:
                        depth = 1
                        i = opened.end()
                        continue
                    if depth > 0 and code[i] == "(":
                        depth += 1
                    elif depth > 0 and code[i] == ")":
                        depth -= 1
                    i += 1
                # lupdate passes over a call whose context is not a literal.
                for call in re.finditer(r"\b(?:Tr|TrNoop)\(\s*[A-Za-z_][\w:]*\s*,\s*\"", code):
                    found.append(f"{rel}:{number}: the context of {call.group(0)}...) must be a literal")
                for match in LITERAL.finditer(code):
                    text = match.group(0)[1:-1]
                    if not JAPANESE.search(text) or inside[match.start()] or (rel, text) in NOT_SHOWN:
                        continue
                    if rel == "monitor/tables/lookup_tables.h" and set(JAPANESE.findall(text)) <= {"ﾟ", "～"}:
                        continue  # a range: shown with its marks translated (ShownMarks)
                    found.append(f"{rel}:{number}: \"{text}\"")
    return found


def access_key(text):
    return re.search(r"&[^&\s]", text) is not None


def main():
    source_dir, lupdate, aliases, *languages = sys.argv[1:]
    wanted = extracted(source_dir, lupdate, aliases)
    problems = [f"not marked for translation: {place}" for place in unmarked(source_dir)]
    if len(wanted) < 100:
        problems.append(f"lupdate found only {len(wanted)} texts in the sources")
    for language in languages:
        catalogue = messages(Path(source_dir) / "translations" / f"rovantis_{language}.ts")
        for (context, source) in sorted(wanted):
            where = f"{language}: [{context}] {source!r}"
            if (context, source) not in catalogue:
                problems.append(f"{where} is not in the catalogue (run the update_translations target)")
                continue
            text, finished = catalogue[(context, source)]
            if not finished or not text:
                problems.append(f"{where} has no finished translation")
            elif JAPANESE.search(text) and language != "ja":
                problems.append(f"{where} is translated with Japanese: {text!r}")
            elif sorted(re.findall(r"%\d", text)) != sorted(set(re.findall(r"%\d", source))) and \
                    set(re.findall(r"%\d", text)) != set(re.findall(r"%\d", source)):
                problems.append(f"{where}: the values %N differ in {text!r}")
            elif access_key(source) and not access_key(text):
                problems.append(f"{where}: {text!r} has no access key")
    for problem in problems:
        print(problem)
    print(f"{len(wanted)} texts, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

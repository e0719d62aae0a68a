#!/usr/bin/env python3
"""The texts to translate, as lupdate gathers them: every QML file that calls
qsTr() and every C++ view class that calls tr() gives its texts without a
complaint from lupdate, and translations/hueloom.ts, the translators' file,
holds every one of them (rebuild it with the hueloom_lupdate target).

usage: translations_test.py LUPDATE APP_SOURCE_DIR TS_FILE SCRATCH_DIR"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def sources_by_context(ts_path):
    root = ElementTree.parse(ts_path).getroot()
    texts = {}
    for context in root.iter("context"):
        name = context.findtext("name")
        texts.setdefault(name, set()).update(message.findtext("source") for message in context.iter("message"))
    return texts


def main():
    lupdate, app, committed, scratch = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), Path(sys.argv[4])
    scratch.mkdir(parents=True, exist_ok=True)
    gathered = scratch / "gathered.ts"
    gathered.unlink(missing_ok=True)
    answer = subprocess.run([lupdate, "-no-obsolete", "-source-language", "en_US", "-extensions", "qml,cpp,h",
                             str(app), "-ts", str(gathered)], capture_output=True, text=True)
    problems = []
    if answer.returncode != 0:
        problems.append(f"lupdate failed: {answer.stderr.strip()}")
    # lupdate warns, and drops the text, when it cannot tell a call's context or text.
    for line in (answer.stdout + answer.stderr).splitlines():
        if re.search(r"warning|error|cannot|Cannot", line):
            problems.append(f"lupdate: {line.strip()}")
    if problems:
        print("\n".join(problems))
        return 1

    now = sources_by_context(gathered)
    for qml in sorted(app.rglob("*.qml")):
        if "qsTr(" in qml.read_text(encoding="utf-8") and not now.get(qml.stem):
            problems.append(f"{qml.name} calls qsTr() but lupdate found no text in it")
    for source in sorted(app.rglob("*.cpp")):
        code = source.read_text(encoding="utf-8")
        if re.search(r"\btr\(\"", code) and not any(path_mentions(gathered, source.name)):
            problems.append(f"{source.name} calls tr() but lupdate found no text in it")

    if not committed.is_file():
        problems.append(f"no {committed}: build the hueloom_lupdate target")
    else:
        kept = sources_by_context(committed)
        for context, texts in sorted(now.items()):
            missing = texts - kept.get(context, set())
            for text in sorted(missing):
                problems.append(f"{committed.name} lacks {context}: {text!r} (build the hueloom_lupdate target)")

    for problem in problems:
        print(f"translations: {problem}")
    if problems:
        return 1
    count = sum(len(texts) for texts in now.values())
    print(f"translations: {count} texts in {len(now)} contexts, all in {committed.name}")
    return 0


def path_mentions(ts_path, file_name):
    for location in ElementTree.parse(ts_path).getroot().iter("location"):
        yield (location.get("filename") or "").endswith("/" + file_name)


if __name__ == "__main__":
    sys.exit(main())

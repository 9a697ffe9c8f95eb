#!/usr/bin/env python3
"""The translations are in step with the code: lupdate, run over a copy of
the .ts files, finds no text without a translation and no entry whose text
has gone from the code. Each translation keeps its source's placeholders,
mnemonic, line breaks and closing newline. The files of the tree are never
rewritten."""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def text_of(element):
    """The text of a <source> or <translation>, with <byte value="xd"/> as CR."""
    if element is None:
        return ""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def mnemonics(text):
    return len(re.findall(r"&(?!&)[^&\s]", text.replace("&&", "")))


def placeholders(text):
    return sorted(re.findall(r"%\d", text))


def problems_of(path, language):
    found = []
    root = ET.parse(path).getroot()
    if not (root.get("language") or "").startswith(language):
        found.append(f"{path}: the file's language is {root.get('language')!r}, not {language!r}")
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = text_of(message.find("source"))
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            where = f"{os.path.basename(path)} [{name}] {source!r}"
            if kind in ("vanished", "obsolete"):
                found.append(f"{where}: no longer in the code")
                continue
            shown = text_of(translation)
            if kind == "unfinished" or not shown:
                found.append(f"{where}: no translation")
                continue
            for what, measure in (("placeholders", placeholders), ("mnemonics", mnemonics),
                                  ("line breaks", lambda t: t.count("\r") + t.count("\n"))):
                if measure(source) != measure(shown):
                    found.append(f"{where}: the translation {shown!r} differs in its {what}")
            if source.endswith("\n") != shown.endswith("\n"):
                found.append(f"{where}: the translation {shown!r} differs in its closing newline")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--folders", nargs="+", required=True)
    parser.add_argument("--options", default="", help="lupdate's options, in one argument")
    parser.add_argument("--ts", nargs="+", required=True)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    copies = []
    for ts in args.ts:
        copy = os.path.join(args.work, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        copies.append(copy)
    run = subprocess.run([args.lupdate, *shlex.split(args.options), *args.folders, "-ts", *copies],
                         capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr, sep="\n")
        print(f"lupdate failed with exit code {run.returncode}")
        return 1

    found = []
    for copy in copies:
        language = re.sub(r"^.*_([a-z]+)\.ts$", r"\1", copy)
        found += problems_of(copy, language)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} problem(s); bring the files in step with the dustrel_lupdate target "
              "and translate what it marks unfinished")
        return 1
    print(f"{len(copies)} translation files in step with the code")
    return 0


if __name__ == "__main__":
    sys.exit(main())

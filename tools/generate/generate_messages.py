#!/usr/bin/env python3
"""Checks the catalogue of messages and makes the core's table of it.

    generate_messages.py core/messages/catalogue.json [--cpp OUT.cpp] [--json OUT.json]

--cpp writes the meanings of the calculator's messages for normcalc::messages
(normcalc-cli writes the English one after each message); --json writes every
entry by language, {"en": {key: text}, "ja": {...}}, for the web page's build.
Every entry must have a text in every language of the catalogue, with the
same {placeholders} in each, so that no language lacks a text or a figure.
"""
import argparse
import json
import re
import sys


def fail(message):
    sys.exit(f"generate_messages: {message}")


def placeholders(text):
    return sorted(re.findall(r"\{([a-z]+)\}", text))


def checked(catalogue):
    languages = catalogue["languages"]
    entries = {f"meaning.{kind}": row for kind, row in catalogue["meanings"].items()}
    entries.update(catalogue["texts"])
    for key, row in entries.items():
        missing = [language for language in languages if not row.get(language)]
        if missing:
            fail(f"{key} has no text in {', '.join(missing)}")
        if len({tuple(placeholders(row[language])) for language in languages}) != 1:
            fail(f"{key} does not name the same placeholders in every language")
    return languages, entries


def cpp_string(text):
    # UTF-8 bytes as escapes, so that the generated file is ASCII whatever the
    # compiler takes its source character set to be.
    return '"' + "".join(
        chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\?' else f"\\{b:03o}"
        for b in text.encode("utf-8")
    ) + '"'


def write_cpp(catalogue, languages, path):
    if languages[:2] != ["en", "ja"]:
        fail("the table's columns are English and Japanese, in that order")
    rows = []
    for kind, row in catalogue["meanings"].items():
        texts = ", ".join(cpp_string(row[language]) for language in languages)
        rows.append(f"    {{{row['message']}, {{{texts}}}}},  // {kind}")
    source = "\n".join([
        "// Made by tools/generate/generate_messages.py from core/messages/catalogue.json;",
        "// edit the catalogue, not this file.",
        '#include "normcalc/messages.h"',
        "",
        "namespace normcalc {",
        "",
        "namespace {",
        "",
        "constexpr TMessageMeaning kRows[] = {",
        *rows,
        "};",
        "",
        "}  // namespace",
        "",
        "// Constant-initialized, so that it is whole before any code runs.",
        "constinit const std::span<const TMessageMeaning> kMessageMeanings{kRows};",
        "",
        "}  // namespace normcalc",
        "",
    ])
    with open(path, "w", encoding="utf-8") as out:
        out.write(source)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("catalogue")
    parser.add_argument("--cpp")
    parser.add_argument("--json")
    args = parser.parse_args()
    with open(args.catalogue, encoding="utf-8") as source:
        catalogue = json.load(source)
    languages, entries = checked(catalogue)
    if args.cpp:
        write_cpp(catalogue, languages, args.cpp)
    if args.json:
        by_language = {language: {key: row[language] for key, row in entries.items()}
                       for language in languages}
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(by_language, out, ensure_ascii=False, sort_keys=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""normcalc-cli's messages against the Unicode database of the Python that runs this
test: every invisible format character (general category Cf, and the line and paragraph
separators Zl and Zp) in a text that fails is shown as \\u{XXXX}, and every other
character next to one (a neighbour of each run, of another category) is shown as it is.

    format_characters_test.py path/to/normcalc-cli

All the texts go to one run of `write`, one argument each, which fails each with a
message naming the argument.
"""
import re
import subprocess
import sys
import unicodedata

CATEGORIES = ("Cf", "Zl", "Zp")
# Shown as escapes for reasons of their own: controls, surrogates (no UTF-8 form).
OTHER_ESCAPED = ("Cc", "Cs")


def main():
    cli = sys.argv[1]
    format_characters = [c for c in range(0x110000) if unicodedata.category(chr(c)) in CATEGORIES]
    neighbours = sorted(
        {n for c in format_characters for n in (c - 1, c + 1)}
        - set(format_characters)
    )
    neighbours = [n for n in neighbours if unicodedata.category(chr(n)) not in OTHER_ESCAPED]
    points = format_characters + neighbours
    # "x" before and after keeps the text from being a number, and shows that
    # the escape covers the character alone.
    texts = ["x" + chr(c) + "x" for c in points]
    run = subprocess.run([cli, "write", *texts], capture_output=True, env={"LC_ALL": "C"})
    messages = run.stderr.decode("utf-8").splitlines()
    if run.returncode != 1 or len(messages) != len(texts):
        sys.exit(f"expected {len(texts)} failures and status 1, got {len(messages)} lines and "
                 f"status {run.returncode}")
    shown = re.compile(r'normcalc-cli: argument (\d+): "x(.*)x": ')
    failures = []
    for message, point in zip(messages, points):
        match = shown.match(message)
        expected = f"\\u{{{point:04X}}}" if point in format_characters else chr(point)
        if match is None or match.group(2) != expected:
            failures.append(f"U+{point:04X} ({unicodedata.category(chr(point))}): {message!r}")
    if failures:
        sys.exit("shown wrongly (Unicode %s; if this Python's database is newer, run "
                 "tools/generate/generate_format_characters.py):\n%s"
                 % (unicodedata.unidata_version, "\n".join(failures[:40])))
    print(f"{len(format_characters)} format characters escaped, {len(neighbours)} neighbours "
          f"shown as they are (Unicode {unicodedata.unidata_version})")


if __name__ == "__main__":
    main()

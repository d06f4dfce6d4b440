"""What the Python tests share: normcalc-cli, whose answers they hold the
package's to. ctest names the tool of the same build in NORMCALC_CLI."""

import functools
import math
import os
import struct
import subprocess

import pytest


def cli_path():
    path = os.environ.get("NORMCALC_CLI")
    if not path:
        pytest.fail("NORMCALC_CLI names no normcalc-cli (ctest sets it)")
    return path


def run_cli(*arguments):
    """Standard output of normcalc-cli with these arguments, as lines; the
    tool must succeed. The C locale keeps its decimal mark a point."""
    done = subprocess.run([cli_path(), *arguments], capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": "C"}, check=False)
    assert done.returncode == 0, f"normcalc-cli {' '.join(arguments)}: {done.stderr}"
    return done.stdout.splitlines()


@functools.cache
def cli_options(command):
    """The options that normcalc-cli's command takes, from its --help."""
    return run_cli(command, "--help")


@functools.cache
def mode_flags():
    """The flags that ask normcalc-cli for the true values and for the
    table's: from version 2 on the true values are the default and --table
    asks for the table; before it, the table was the default and --accurate
    asked for the true values."""
    if any("--table" in line for line in cli_options("sf")):
        return {False: [], True: ["--table"]}
    return {False: ["--accurate"], True: []}


def cli_has(command, option=None):
    try:
        lines = cli_options(command)
    except AssertionError:
        return False
    return option is None or any(option in line for line in lines)


def cli_answers(command, texts, table, loc=None, scale=None, extra=(), answers=None):
    """normcalc-cli's answers to texts (one per text, or as many as answers
    says), each as the double it writes with 17 significant digits, which
    round-trip; NA is NaN."""
    arguments = [command, "--digits", "17", *mode_flags()[table], *extra]
    if loc is not None:
        arguments += [f"--mean={loc!r}", f"--sd={scale!r}"]
    lines = run_cli(*arguments, "--", *texts)
    assert len(lines) == (len(texts) if answers is None else answers), lines
    return [math.nan if line == "NA" else float(line) for line in lines]


def cli_read(texts):
    """The doubles that the calculator's reader (normcalc-cli read) makes of
    texts, from the bit patterns it writes: what the table's answers start
    from."""
    lines = run_cli("read", "--", *texts)
    return [struct.unpack(">d", bytes.fromhex(line.split("\t")[0][2:]))[0] for line in lines]

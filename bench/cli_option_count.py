#!/usr/bin/env python3
"""Time of `normcalc-cli` on a command line of many repeated options, beside peers in the
same run: option checking must take time in proportion to the number of words.

Each program gets --count copies of an option and reads an empty standard input:
  normcalc-cli cdf --na=  ... the empty value that the checker makes a word of its own
                              (once inserted into the middle of the list of words, which
                              made 140,000 of them take 24 s);
  normcalc-cli cdf --na=x ... the same count of options, each with a value that the
                              checker only walks past: the peer that shows what the parser
                              itself costs (with the value as a word of its own, 10^5 of
                              them pass the kernel's limit on a command line's size);
  true --na= ...              the same words given to a program that reads none of them:
                              the floor, starting a process with this many arguments.

Each program runs --runs times, the runs alternating, and its fastest run counts, by
wall-clock time and by CPU time (user + system of the child). Use an optimised build:
    cmake --preset bench && cmake --build --preset bench --target normcalc-cli
    python3 bench/cli_option_count.py [--cli build/bench/cli/normcalc-cli] [--count 100000]
"""

import argparse
import os
import resource
import shutil
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CLI = os.path.join(REPO, "build", "bench", "cli", "normcalc-cli")

# The goal: 10^5 repeated options checked in under a second.
GOAL_SECONDS = 1.0


def cpu_seconds_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def seconds_of_one_run(command):
    """The (wall, cpu) seconds of one run of the program, which must succeed."""
    cpu_before = cpu_seconds_of_children()
    start = time.perf_counter()
    subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start, cpu_seconds_of_children() - cpu_before


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=DEFAULT_CLI, help="the normcalc-cli binary")
    parser.add_argument("--count", type=int, default=100_000, help="copies of the option")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    empty = ["--na="] * args.count
    valued = ["--na=x"] * args.count
    programs = [
        ("normcalc-cli cdf --na= ...", [args.cli, "cdf", *empty]),
        ("normcalc-cli cdf --na=x ...", [args.cli, "cdf", *valued]),
        ("true --na= ...", [shutil.which("true") or "/bin/true", "cdf", *empty]),
    ]
    best = {name: (float("inf"), float("inf")) for name, _ in programs}
    for _ in range(args.runs):
        for name, command in programs:
            wall, cpu = seconds_of_one_run(command)
            best[name] = (min(best[name][0], wall), min(best[name][1], cpu))

    print(f"{args.count} repeated options, best of {args.runs} runs; seconds")
    print(f"  {'':30s} {'wall':>8s} {'CPU':>8s}")
    for name, _ in programs:
        wall, cpu = best[name]
        print(f"  {name:30s} {wall:8.3f} {cpu:8.3f}")
    tool = best["normcalc-cli cdf --na= ..."]
    peer = best["normcalc-cli cdf --na=x ..."]
    floor = best["true --na= ..."]
    for column, label in ((0, "wall"), (1, "CPU")):
        print(f"--na= by {label} time: {tool[column]:.3f} s (goal under {GOAL_SECONDS:g} s), "
              f"{tool[column] / max(peer[column], 1e-9):5.2f}x '--na=x', "
              f"{tool[column] / max(floor[column], 1e-9):5.1f}x true")
    # By CPU time: on a shared machine the wall time also counts the waits for a core.
    print("goal met" if tool[1] < GOAL_SECONDS else "goal missed", "(by CPU time)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Throughput of `normcalc-cli x2p` and `p2x` in lines per second, beside peers in the same run,
and of the statistics commands (true values by default) beside the same commands with --table.

Peers, each reading the same file from standard input and writing one line per
input line:
  awk     prints every line unchanged: the floor, reading and writing alone
          (run on the X file and on the P file);
  python  statistics.NormalDist().cdf(x) - 0.5 for each line of the X file, the
          same quantity P = f(0<x<X) from a library that computes it instead of
          looking it up.
  cdf, sf, ppf and pdf with --table, each the peer of the same command without
          it (the true values) on the same file: the X file for cdf,
          sf, two-sided and pdf, the X file negated for cdf again (there its
          answers are the small lower tails, the costly side), and a file of
          probabilities Q in (0, 1) for ppf.

The runs of the programs alternate, so that a change in the machine's load
meets all of them alike.

Each program runs --runs times and its fastest run counts, by wall-clock time and
by CPU time (user + system, from the kernel's account of the child). On a shared
machine the CPU figures are the steadier ones: wall time there also counts the
time a program waits for a free core. Use an optimised build:
    cmake --preset bench && cmake --build --preset bench --target normcalc-cli
    python3 bench/cli_throughput.py [--cli build/bench/cli/normcalc-cli]
"""

import argparse
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CLI = os.path.join(REPO, "build", "bench", "cli", "normcalc-cli")

PYTHON_PEER = r"""
import sys
from statistics import NormalDist
cdf = NormalDist().cdf
sys.stdout.write("".join(repr(cdf(float(line)) - 0.5) + "\n" for line in sys.stdin))
"""

# The goals: at least this many times Python's throughput, and no more than
# this many times slower than awk's.
GOAL_TIMES_PYTHON = 5.0
GOAL_WITHIN_AWK = 3.0
# And in absolute terms on the development machine, lines per second of CPU time.
GOAL_LINES_PER_SECOND = 9e6
# The true values (the default) stream at no less than this share of --table's lines per
# second.
GOAL_ACCURATE_SHARE = 0.8
# The statistics commands measured both ways: the name printed, the command and the file it reads.
STATISTICS = (("cdf", "cdf", "x"), ("cdf (X < 0)", "cdf", "negx"), ("sf", "sf", "x"),
              ("two-sided", "two-sided", "x"), ("ppf", "ppf", "q"), ("pdf", "pdf", "x"))


def make_input(path, lines, seed, low=-0.5, high=4.5):
    """Values as a user types them: 1 to 15 decimals, mostly inside the table's range."""
    rng = random.Random(seed)
    with open(path, "w") as f:
        for _ in range(lines):
            x = rng.uniform(low, high)
            f.write(f"{x:.{rng.randint(1, 15)}f}\n")


def cpu_seconds_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def seconds_of_one_run(command, input_path):
    """The (wall, cpu) seconds of one run of the program."""
    with open(input_path, "rb") as stdin:
        cpu_before = cpu_seconds_of_children()
        start = time.perf_counter()
        # Standard error too: the table path's closing count of answers from
        # its tails would otherwise reach the terminal on every run.
        subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        return time.perf_counter() - start, cpu_seconds_of_children() - cpu_before


def best_seconds(programs, runs):
    """The fastest (wall, cpu) seconds of each (name, command, input) over runs
    rounds, each round running every program once."""
    best = {name: (float("inf"), float("inf")) for name, _, _ in programs}
    for _ in range(runs):
        for name, command, input_path in programs:
            wall, cpu = seconds_of_one_run(command, input_path)
            best[name] = (min(best[name][0], wall), min(best[name][1], cpu))
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=DEFAULT_CLI, help="the normcalc-cli binary")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seed", type=int, default=20240601)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        input_path = os.path.join(tmp, "x.txt")
        make_input(input_path, args.lines, args.seed)
        p_path = os.path.join(tmp, "p.txt")
        make_input(p_path, args.lines, args.seed + 1, -0.05, 0.55)
        q_path = os.path.join(tmp, "q.txt")
        make_input(q_path, args.lines, args.seed + 2, 0.0, 1.0)
        negx_path = os.path.join(tmp, "negx.txt")
        make_input(negx_path, args.lines, args.seed, -4.5, 0.5)
        paths = {"x": input_path, "negx": negx_path, "q": q_path}

        # One checked run first: one output line per input line, and no failure.
        checked = [(["x2p"], input_path), (["p2x"], p_path)]
        for _, command, file in STATISTICS:
            checked += [([command], paths[file]), ([command, "--table"], paths[file])]
        for command, path in checked:
            with open(path, "rb") as stdin:
                out = subprocess.run([args.cli, *command], stdin=stdin, capture_output=True,
                                     check=True)
            if out.stdout.count(b"\n") != args.lines:
                sys.exit(f"normcalc-cli {' '.join(command)} printed a different number of lines")

        programs = [
            ("normcalc-cli x2p", [args.cli, "x2p"], input_path),
            ("awk '{print}' (X file)", ["awk", "{print}"], input_path),
            ("normcalc-cli p2x", [args.cli, "p2x"], p_path),
            ("awk '{print}' (P file)", ["awk", "{print}"], p_path),
            ("python NormalDist().cdf", [sys.executable, "-c", PYTHON_PEER], input_path),
        ]
        for name, command, file in STATISTICS:
            programs += [(f"normcalc-cli {name}", [args.cli, command], paths[file]),
                         (f"normcalc-cli {name} --table", [args.cli, command, "--table"],
                          paths[file])]
        seconds = best_seconds(programs, args.runs)

    print(f"{args.lines} lines, best of {args.runs} runs; lines per second")
    print(f"  {'':38s} {'by wall time':>14s} {'by CPU time':>14s}")
    for name, _, _ in programs:
        wall, cpu = seconds[name]
        print(f"  {name:38s} {args.lines / wall:14,.0f} {args.lines / max(cpu, 1e-9):14,.0f}")
    python = seconds["python NormalDist().cdf"]
    for command, awk_name in (("x2p", "awk '{print}' (X file)"), ("p2x", "awk '{print}' (P file)")):
        cli = seconds[f"normcalc-cli {command}"]
        awk = seconds[awk_name]
        for column, label in ((0, "wall"), (1, "CPU")):
            line = (f"{command} by {label} time: {cli[column] / max(awk[column], 1e-9):5.2f}x "
                    f"awk's time (goal at most {GOAL_WITHIN_AWK:g}x)")
            if command == "x2p":
                line += (f", {python[column] / cli[column]:5.2f}x python "
                         f"(goal at least {GOAL_TIMES_PYTHON:g}x)")
            if column == 1:
                line += (f", {args.lines / cli[column] / 1e6:5.2f} M lines/s "
                         f"(goal at least {GOAL_LINES_PER_SECOND / 1e6:g} M)")
            print(line)
    for name, _, _ in STATISTICS:
        accurate = seconds[f"normcalc-cli {name}"]
        table = seconds[f"normcalc-cli {name} --table"]
        for column, label in ((0, "wall"), (1, "CPU")):
            print(f"{name} (true values) by {label} time: {table[column] / accurate[column]:5.2f}x "
                  f"--table's lines per second (goal at least {GOAL_ACCURATE_SHARE:g}x)")


if __name__ == "__main__":
    main()

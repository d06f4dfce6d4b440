#!/usr/bin/env python3
"""normcalc's Python functions beside scipy.stats.norm, in the same run, on the
same 10^7 doubles, and the table's answers beside the true values.

Pairs, each timed on the same array:
  normcalc.sf, cdf and ppf (true values)   beside scipy.stats.norm.sf, cdf, ppf
  normcalc.sf, cdf and ppf with table=True beside the same with the true values

The X values are standard normal scores times 2 (both tails, some far out),
the probabilities uniform in (0, 1). The runs alternate, so that a change in
the machine's load meets both alike; each function runs --runs times and its
fastest run counts, by CPU time of this process (the loops are single-threaded)
and by wall-clock time. A ratio above 1 means normcalc takes longer. Use an
optimised build:
    cmake --preset bench && cmake --build --preset bench --target normcalc_python
    /usr/bin/python3 bench/python_bench.py [--package build/bench/python]
"""

import argparse
import os
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The goals: no more time than SciPy for the true values, and no more than
# the true values for the table's.
GOAL_TIMES_SCIPY = 1.0
GOAL_TIMES_TRUE = 1.0


def fastest(function, argument, runs):
    """The least CPU time and the least wall time of runs calls."""
    cpu = wall = float("inf")
    for _ in range(runs):
        started_cpu, started_wall = time.process_time(), time.perf_counter()
        function(argument)
        cpu = min(cpu, time.process_time() - started_cpu)
        wall = min(wall, time.perf_counter() - started_wall)
    return cpu, wall


def compare(name, ours, peer, peer_name, argument, runs, goal):
    """Times ours and peer, alternating, and prints the ratio; True when
    ours meets the goal by CPU time."""
    best = {"ours": [float("inf")] * 2, "peer": [float("inf")] * 2}
    for _ in range(runs):
        for key, function in (("ours", ours), ("peer", peer)):
            cpu, wall = fastest(function, argument, 1)
            best[key] = [min(best[key][0], cpu), min(best[key][1], wall)]
    ratio_cpu = best["ours"][0] / best["peer"][0]
    ratio_wall = best["ours"][1] / best["peer"][1]
    met = ratio_cpu <= goal
    print(f"  {name:<22} {best['ours'][0]:7.3f} s   {peer_name:<24} {best['peer'][0]:7.3f} s"
          f"   ratio {ratio_cpu:5.2f} (wall {ratio_wall:5.2f})"
          f"   goal <= {goal:g}: {'met' if met else 'NOT MET'}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--package", default=os.path.join(REPO, "build", "bench", "python"),
                        help="the folder that holds the built normcalc package")
    parser.add_argument("--count", type=int, default=10**7, help="values per array")
    parser.add_argument("--runs", type=int, default=3, help="runs of each function")
    options = parser.parse_args()
    sys.path.insert(0, options.package)

    import numpy as np
    import scipy
    from scipy.stats import norm

    import normcalc

    generator = np.random.default_rng(37)
    x = generator.standard_normal(options.count) * 2
    q = generator.uniform(size=options.count)
    print(f"{options.count} doubles, fastest of {options.runs} runs by CPU time; normcalc "
          f"{normcalc.__version__} from {os.path.dirname(normcalc.__file__)}, "
          f"SciPy {scipy.__version__}, NumPy {np.__version__}")

    met = True
    print("True values beside SciPy:")
    for name, ours, peer, argument in (("sf", normcalc.sf, norm.sf, x),
                                       ("cdf", normcalc.cdf, norm.cdf, x),
                                       ("ppf", normcalc.ppf, norm.ppf, q)):
        met &= compare(f"normcalc.{name}", ours, peer, f"scipy.stats.norm.{name}", argument,
                       options.runs, GOAL_TIMES_SCIPY)
    print("The table's answers beside the true values:")
    for name, ours, argument in (("sf", normcalc.sf, x), ("cdf", normcalc.cdf, x),
                                 ("ppf", normcalc.ppf, q)):
        met &= compare(f"{name}(table=True)", lambda v, f=ours: f(v, table=True), ours,
                       f"normcalc.{name}", argument, options.runs, GOAL_TIMES_TRUE)
    print("every goal met" if met else "some goals NOT met")


if __name__ == "__main__":
    main()

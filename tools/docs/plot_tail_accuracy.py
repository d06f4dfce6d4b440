#!/usr/bin/python3
"""Draws docs/accuracy-tails.png: the relative error of the statistics commands' table answers.

Runs normcalc-cli (without --accurate, so every answer is the table's) over the
tails and compares each answer with the exact value, as (answer - exact) / exact:
    sf X    the upper tail 1 - Phi(X)     exact: erfc(X / sqrt 2) / 2   (math.erfc)
    isf Q   the X whose upper tail is Q   exact: statistics.NormalDist().inv_cdf(1 - Q),
                                          for small Q -inv_cdf(Q)
    pdf X   the density                   exact: exp(-X^2 / 2) / sqrt(2 pi)
cdf below 0 and two-sided share sf's relative error, ppf isf's. The
references are good to about 1e-15, far below the errors drawn. Prints the
relative errors at the points that docs/accuracy.md lists (which
tests/cli/docs_figures_test.cpp checks against the table and the exact
integral) and the first X where each passes 10^-3 and 10^-2.

Needs Debian's python3-matplotlib.
    /usr/bin/python3 tools/docs/plot_tail_accuracy.py CLI [PNG]
    e.g. /usr/bin/python3 tools/docs/plot_tail_accuracy.py build/default/cli/normcalc-cli docs/accuracy-tails.png
"""

import math
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend must be chosen first)

from plot_accuracy import run_cli as run_cli_on_texts  # noqa: E402  (beside this script)

LAST_X = 3.98466366361372  # the table's last row
THREE_DIGITS = 1e-3
# The limits of three correct digits, as normcalc/readings.h has them.
TAIL_LIMIT_X = 3.2849
QUANTILE_LIMIT_TAIL = 5.18e-5
DENSITY_LIMIT_X = 2.0386

SF_POINTS = [3, 3.2849, 3.5, 3.78788, LAST_X, 4, 5, 6, 8]
ISF_POINTS = [1e-3, 1e-4, 5.18e-5, 1e-5, 1e-6, 1e-9]
PDF_POINTS = [1, 2, 2.0386, 3, 3.9, 4]


def run_cli(cli, command, values):
    """The table's answers of `normcalc-cli command` for values, one per line."""
    return run_cli_on_texts(cli, command, [repr(v) for v in values])


def exact_sf(x):
    return math.erfc(x / math.sqrt(2)) / 2


def exact_isf(q, normal=statistics.NormalDist()):
    return -normal.inv_cdf(q)


def exact_pdf(x):
    return math.exp(-x * x / 2) / math.sqrt(2 * math.pi)


def relative_errors(cli, command, values, exact):
    return [(a - exact(v)) / exact(v) for v, a in zip(values, run_cli(cli, command, values))]


def report(cli):
    for command, points, exact in (("sf", SF_POINTS, exact_sf), ("isf", ISF_POINTS, exact_isf),
                                   ("pdf", PDF_POINTS, exact_pdf)):
        errors = relative_errors(cli, command, points, exact)
        print(f"{command}: " + ", ".join(f"{p:g}: {e:+.1e}" for p, e in zip(points, errors)))


def first_past(xs, errors, size):
    return next((x for x, e in zip(xs, errors) if abs(e) >= size), None)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    cli = sys.argv[1]
    png = sys.argv[2] if len(sys.argv) == 3 else "docs/accuracy-tails.png"
    report(cli)

    xs = [i * 0.0005 for i in range(14001)]  # 0 to 7
    sf_errors = relative_errors(cli, "sf", xs, exact_sf)
    pdf_errors = relative_errors(cli, "pdf", xs, exact_pdf)
    # Tails from 0.5 down to 1e-12, evenly in log; drawn over their exact X.
    tails = [0.5 * 10 ** (-i / 1000) for i in range(1, 11700)]
    isf_errors = relative_errors(cli, "isf", tails, exact_isf)
    tail_xs = [exact_isf(q) for q in tails]
    for name, at, errors in (("sf", xs, sf_errors), ("isf", tail_xs, isf_errors),
                             ("pdf", xs, pdf_errors)):
        print(f"{name}: 1e-3 first at X = {first_past(at, errors, 1e-3):.4f}, "
              f"1e-2 at X = {first_past(at, errors, 1e-2):.4f}")

    figure, axes = plt.subplots(figsize=(8, 5.5))
    # The density first and paler: its teeth between rows would hide the others.
    for at, errors, color, width, alpha, label in (
            (xs, pdf_errors, "#2a8a2a", 0.6, 0.6, "pdf X: the density"),
            (xs, sf_errors, "#1f4e9c", 1.3, 1, "sf X (and cdf −X, two-sided X): the upper tail"),
            (tail_xs, isf_errors, "#b03020", 1.3, 1,
             "isf Q (and ppf): X for the tail Q, drawn over X")):
        axes.semilogy(at, [max(abs(e), 1e-12) for e in errors], linewidth=width, color=color,
                      alpha=alpha, label=label)
    axes.axhline(THREE_DIGITS, color="black", linewidth=0.8, linestyle="--")
    axes.text(0.1, THREE_DIGITS * 1.6, "10⁻³: three correct significant digits", fontsize=8)
    # Each limit's line, labelled where the curves leave room.
    for x, text, y, side in ((DENSITY_LIMIT_X, f"pdf\n{DENSITY_LIMIT_X}", 3e-8, "left"),
                             (TAIL_LIMIT_X, f"sf\n{TAIL_LIMIT_X}", 3e-8, "left"),
                             (exact_isf(QUANTILE_LIMIT_TAIL),
                              f"isf\nQ = {QUANTILE_LIMIT_TAIL:g}", 1e5, "right"),
                             (LAST_X, f"last row\n{LAST_X}", 3e-8, "left")):
        axes.axvline(x, color="grey", linestyle=":", linewidth=1)
        axes.text(x + (0.03 if side == "left" else -0.03), y, text, fontsize=7,
                  color="#444444", ha=side)
    axes.set_xlim(0, 7)
    axes.set_ylim(1e-8, 1e8)
    axes.set_xlabel("X (for isf, the exact X of the tail Q)")
    axes.set_ylabel("|answer − exact| / exact   (log scale)")
    axes.set_title("The table's relative error in the tails (statistics commands "
                   "without --accurate)", fontsize=10)
    axes.grid(alpha=0.3, which="major")
    axes.legend(loc="upper left", fontsize=8)
    figure.tight_layout()
    figure.savefig(png, dpi=100)
    print(f"wrote {png}")


if __name__ == "__main__":
    main()

"""The standard normal distribution, as normcalc computes it.

Two kinds of answer, for a float or any NumPy array (or anything NumPy makes
an array of: a list, a pandas column):

- The true values (the default): the cumulative probability and its upper
  tail, the two-sided p-value, the quantiles, the density, the probability of
  an interval, the log-probabilities and the critical values, each within 2
  units in the last place of the exact value through both tails, with SciPy's
  names and meanings (``loc``, ``scale``, NaN in, NaN out).
- The calculator's table answers, with ``table=True``: bit for bit what the
  normcalc calculator and ``normcalc-cli --table`` answer, read from its
  3989-row table, which holds three correct significant digits only where
  each function's documentation says.

``x2p`` and ``p2x`` are the calculator's own two conversions, and
``read_number`` and ``write_number`` its number text.

Every function is pure: nothing is kept between calls, so the functions may be
called from many threads at once (each loop runs with the interpreter lock
released) and mapped over the blocks of a Dask array or the partitions of a
Dask data frame on any worker that has the package installed.

Examples
--------
>>> import numpy as np, normcalc
>>> normcalc.sf(np.array([1.96, 5.0]))
array([2.49978951e-02, 2.86651572e-07])
"""

import textwrap

import numpy as np

from . import _normcalc
from ._normcalc import __version__

__all__ = ["cdf", "sf", "two_sided", "ppf", "isf", "pdf", "between", "logcdf", "logsf",
           "critical", "x2p", "p2x", "read_number", "write_number", "__version__"]


def _floats(value):
    return np.asarray(value, dtype=np.float64)


def _answers(compute, values, loc, scale):
    """compute(*values, loc, scale) over values broadcast against loc and
    scale; a float64 scalar when every argument is a scalar."""
    values = [_floats(value) for value in values]
    loc = _floats(loc)
    scale = _floats(scale)
    shape = np.broadcast_shapes(*(value.shape for value in values), loc.shape, scale.shape)
    values = [value if value.shape == shape else np.broadcast_to(value, shape)
              for value in values]
    # A single loc or scale is passed as it is, one value for all.
    loc, scale = (parameter if parameter.size == 1 else np.broadcast_to(parameter, shape)
                  for parameter in (loc, scale))
    # The loops read aligned C-ordered float64: an array that is not (a view,
    # a broadcast, or one unpickled from a buffer at an odd address, as Dask
    # sends them) is copied once into one that is.
    answers = compute(*(np.require(array, np.float64, "CA") for array in (*values, loc, scale)))
    return answers[()] if answers.ndim == 0 else answers


def _reading(name, values, loc, scale, table):
    return _answers(lambda x, l, s: _normcalc.answers(name, x, l, s, bool(table)), (values,),
                    loc, scale)


_SHARED_PARAMETERS = """loc : float or array_like, optional
    The mean of the distribution (default 0). It must be finite; a NaN
    answers NaN.
scale : float or array_like, optional
    Its standard deviation (default 1), finite and above 0; a NaN answers
    NaN. X then stands for the standard score (X - loc) / scale, computed in
    80-bit extended arithmetic and rounded to a double once, as
    ``normcalc-cli --mean --sd`` computes it."""

_TABLE_PARAMETER = ("False (the default) for the true value; True for the calculator's table "
                    "answer, bit for bit that of ``normcalc-cli --table``, which holds three "
                    "correct significant digits only {holds}. {limits} A NaN, which the "
                    "calculator's lookup refuses, answers NaN.")

_RETURNS = """Returns
-------
float64 or ndarray of float64
    The answer for each element, in the broadcast shape of the arguments;
    a NumPy float64 when every argument is a scalar."""

_RAISES = """Raises
------
ValueError
    If scale is 0, negative or infinite, or loc is infinite."""


def _document(function, summary, parameters, example, holds=None,
              limits="An infinite x answers its exact limit either way.", notes=""):
    table = ""
    if holds:
        table = "table : bool, optional, keyword only\n" + textwrap.fill(
            _TABLE_PARAMETER.format(holds=holds, limits=limits), 76, initial_indent="    ",
            subsequent_indent="    ") + "\n"
    sections = [summary, "Parameters\n----------\n" + parameters.strip() + "\n"
                + _SHARED_PARAMETERS + "\n" + table, _RETURNS, _RAISES]
    if notes:
        sections.append("Notes\n-----\n" + notes.strip())
    sections.append("Examples\n--------\n" + example.strip())
    function.__doc__ = "\n\n".join(section.rstrip("\n") for section in sections) + "\n"
    return function


_X = """x : float or array_like
    The values; float32 and integers are read as float64."""
_Q = """q : float or array_like
    The probabilities, in [0, 1]; outside it, or NaN, the answer is NaN."""

_PROBABILITY_LIMITS = "A probability of 0 or 1 answers its exact limit either way."
_LIMITS = _normcalc.table_limits()
_TAIL_HOLDS = "for |X| up to {:g} (the tail, 0.5 - P, then within 10^-3 of the exact one)".format(
    _LIMITS["tail_x"])


def _of_values(name):
    """The function of that name, of values X."""
    def reading(x, loc=0.0, scale=1.0, *, table=False):
        return _reading(name, x, loc, scale, table)
    reading.__name__ = reading.__qualname__ = name
    return reading


def _of_probabilities(name):
    """The function of that name, of probabilities q."""
    def reading(q, loc=0.0, scale=1.0, *, table=False):
        return _reading(name, q, loc, scale, table)
    reading.__name__ = reading.__qualname__ = name
    return reading


# Each a module-level name that pickles by reference, as Dask sends them.
cdf = _of_values("cdf")
sf = _of_values("sf")
two_sided = _of_values("two_sided")
pdf = _of_values("pdf")
logcdf = _of_values("logcdf")
logsf = _of_values("logsf")
ppf = _of_probabilities("ppf")
isf = _of_probabilities("isf")


def between(a, b, loc=0.0, scale=1.0, *, table=False):
    return _answers(lambda low, high, l, s: _normcalc.between(low, high, l, s, bool(table)),
                    (a, b), loc, scale)


def critical(level, one_sided=False, loc=0.0, scale=1.0, *, table=False):
    name = "critical_one_sided" if one_sided else "critical"
    return _reading(name, level, loc, scale, table)


def x2p(x):
    """The calculator's X->P: P = f(0<x<X), the area under the standard
    normal density from 0 to X, from its table.

    Parameters
    ----------
    x : float or array_like
        The values X.

    Returns
    -------
    float64 or ndarray of float64
        P for each X: 0 for X <= 0, the table's last row (0.49996719678728)
        from X = 3.98466366361372 on, and NaN for NaN (where the calculator
        reports an invalid operation).

    Examples
    --------
    >>> normcalc.write_number(normcalc.x2p(1.0))
    '0.341344279839592'
    """
    return _answers(lambda values, l, s: _normcalc.x2p(values), (x,), 0.0, 1.0)


def p2x(p):
    """The calculator's P->X: the X with f(0<x<X) = P, from its table.

    Parameters
    ----------
    p : float or array_like
        The areas P.

    Returns
    -------
    float64 or ndarray of float64
        X for each P: 0 for P <= 0, the table's last X (3.98466366361372)
        from its last P (0.49996719678728) on, and NaN for NaN.

    Examples
    --------
    >>> normcalc.write_number(normcalc.p2x(0.475))
    '1.95997183815153'
    """
    return _answers(lambda values, l, s: _normcalc.p2x(values), (p,), 0.0, 1.0)


def read_number(text):
    """The number a text reads as, by the calculator's rules.

    The longest leading number counts and the rest is ignored; a text with no
    number reads as 0. The decimal point is always ".".

    Parameters
    ----------
    text : str
        The text, as typed into the calculator's box.

    Returns
    -------
    float
        The double the calculator computes from it.

    Raises
    ------
    OverflowError
        Where the calculator reports a floating-point overflow: a number past
        the 80-bit extended range (``2e4932``).

    Examples
    --------
    >>> normcalc.read_number("1.96 and more")
    1.96
    """
    return _normcalc.read_number(text)


def write_number(value, decimal_mark="."):
    """The text the calculator shows for a number: 15 significant digits.

    Parameters
    ----------
    value : float
        The number.
    decimal_mark : str, optional
        The one character that separates the fraction (default ".").

    Returns
    -------
    str
        The calculator's text, with an exponent from 1E15 on and below 1E-4.

    Raises
    ------
    ValueError
        If decimal_mark is not one ASCII character.

    Examples
    --------
    >>> normcalc.write_number(0.000000398892280401339, ",")
    '3,98892280401339E-7'
    """
    return _normcalc.write_number(float(value), decimal_mark)


_document(cdf, "The cumulative probability P(X <= x).", _X,
          ">>> normcalc.cdf(1.96)\n0.9750021048517795",
          holds=_TAIL_HOLDS)
_document(sf, "The upper tail P(X > x) = 1 - cdf(x), true far into the tail.", _X,
          ">>> normcalc.sf([1.96, 5.0, 6.0])\narray([2.49978951e-02, 2.86651572e-07, 9.86587645e-10])",
          holds=_TAIL_HOLDS)
_document(two_sided, "The two-sided p-value P(|X - loc| >= |x - loc|).", _X,
          ">>> normcalc.two_sided(1.96)\n0.04999579029644087",
          holds=_TAIL_HOLDS)
_document(ppf, "The quantile: the x with cdf(x) = q (the inverse of cdf).", _Q,
          ">>> normcalc.ppf(0.975)\n1.9599639845400538",
          holds="where the nearer tail probability is at least {:g}".format(
              _LIMITS["quantile_tail"]),
          limits=_PROBABILITY_LIMITS)
_document(isf, "The upper quantile: the x with sf(x) = q.", _Q,
          ">>> normcalc.isf(0.025)\n1.9599639845400543",
          holds="where the nearer tail probability is at least {:g}".format(
              _LIMITS["quantile_tail"]),
          limits=_PROBABILITY_LIMITS)
_document(pdf, "The density at x (divided by scale).", _X,
          ">>> normcalc.pdf(0.0)\n0.3989422804014327",
          holds="for |X| up to {:g} (the rows lie too far apart beyond it for the slope of "
                "one to hold the density)".format(_LIMITS["density_x"]))
_document(logcdf, "The natural log of cdf(x), true far beyond the doubles' range.", _X,
          ">>> normcalc.logcdf(-40.0)\n-804.6084420137538",
          notes="The table gives no logarithms (table=True raises ValueError): past its last "
                "row its tails are one constant, and the far tails are where a "
                "log-probability is wanted.")
_document(logsf, "The natural log of sf(x), true far beyond the doubles' range.", _X,
          ">>> normcalc.logsf(40.0)\n-804.6084420137538",
          notes="The table gives no logarithms (table=True raises ValueError): past its last "
                "row its tails are one constant, and the far tails are where a "
                "log-probability is wanted.")
_document(between, "The probability of an interval, P(a < X < b); 0 when b <= a.",
          """a, b : float or array_like
    The ends of the intervals, broadcast against each other.""",
          ">>> normcalc.between(-1.96, 1.96)\n0.9500042097035591",
          holds="where the answer is at least {:g}".format(_LIMITS["between_floor"]),
          limits="An infinite end makes the interval one tail, which the table answers as "
                 "that tail alone.")
_document(critical, "The critical value for a confidence level.",
          """level : float or array_like
    The confidence level, in [0, 1]; outside it, or NaN, the answer is NaN.
one_sided : bool, optional
    False (the default) for the z with P(-z < Z < z) = level, True for the
    z with P(Z < z) = level. Either is then loc + scale z.""",
          ">>> normcalc.critical(0.95)\n1.9599639845400538",
          holds="where the tail probability left over is at least {:g}".format(
              _LIMITS["quantile_tail"]),
          limits="A level of 0 or 1 answers its exact limit either way.")

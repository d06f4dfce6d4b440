"""NaN, infinities, empty arrays, refused arguments, the calculator's check
values through the conversions and the number text, the accuracy of the
log-probabilities and critical values against 60-digit arithmetic, and the
documentation as help() shows it."""

import doctest
import math
import pydoc

import mpmath
import numpy as np
import pytest

import normcalc

ALL_OF_X = [normcalc.cdf, normcalc.sf, normcalc.two_sided, normcalc.pdf, normcalc.logcdf,
            normcalc.logsf]
ALL_OF_Q = [normcalc.ppf, normcalc.isf, normcalc.critical]
TABLE_OF_X = [normcalc.cdf, normcalc.sf, normcalc.two_sided, normcalc.pdf]

# The calculator's own check values (tests/support/calculator_check_values.h):
# the command, the text typed, the text it writes back.
CHECK_VALUES = [
    ("x2p", "", "0"),
    ("x2p", "1", "0.341344279839592"),
    ("p2x", "0.475", "1.95997183815153"),
    ("p2x", "0.25", "0.674491219192245"),
    ("x2p", "0.000001", "3.98892280401339E-7"),
    ("x2p", "-2", "0"),
    ("p2x", "0.5", "3.98466366361372"),
    ("p2x", "1", "3.98466366361372"),
    ("x2p", "abc", "0"),
    ("x2p", "+INF", "0.49996719678728"),
    ("x2p", "1e400", "0.49996719678728"),
    ("x2p", "-INF", "0"),
    ("x2p", "0.0114", "0.00454737199657526"),
    ("x2p", "0.74", "0.270349535532154"),
    ("p2x", "0.0018", "0.00451249645189664"),
]


@pytest.mark.parametrize("command,typed,written", CHECK_VALUES)
def test_the_calculators_check_values(command, typed, written):
    conversion = getattr(normcalc, command)
    assert normcalc.write_number(conversion(normcalc.read_number(typed))) == written


@pytest.mark.parametrize("table", [False, True], ids=["true", "table"])
def test_nan_in_nan_out(table):
    functions = ALL_OF_X + ALL_OF_Q if not table else TABLE_OF_X + ALL_OF_Q
    for function in functions:
        assert math.isnan(function(math.nan, table=table)), function.__name__
        answers = function(np.array([math.nan, 0.5, math.nan]), table=table)
        assert np.isnan(answers[[0, 2]]).all() and not np.isnan(answers[1]), function.__name__
        assert math.isnan(function(0.5, loc=math.nan, table=table)), function.__name__
        assert math.isnan(function(0.5, scale=math.nan, table=table)), function.__name__
    assert math.isnan(normcalc.between(math.nan, 1.0, table=table))
    assert math.isnan(normcalc.between(0.0, math.nan, table=table))
    assert math.isnan(normcalc.x2p(math.nan)) and math.isnan(normcalc.p2x(math.nan))


@pytest.mark.parametrize("table", [False, True], ids=["true", "table"])
def test_probabilities_outside_0_1_answer_nan(table):
    for function in ALL_OF_Q:
        answers = function(np.array([-1e-300, -1.0, 1.0000000000000002, 2.0, -math.inf, math.inf]),
                           table=table)
        assert np.isnan(answers).all(), function.__name__


@pytest.mark.parametrize("table", [False, True], ids=["true", "table"])
def test_infinities_answer_their_limits(table):
    limits = [(normcalc.cdf, (0.0, 1.0)), (normcalc.sf, (1.0, 0.0)),
              (normcalc.two_sided, (0.0, 0.0)), (normcalc.pdf, (0.0, 0.0))]
    for function, (at_minus, at_plus) in limits:
        assert list(function(np.array([-math.inf, math.inf]), table=table)) == [at_minus, at_plus]
    assert list(normcalc.ppf(np.array([0.0, 1.0]), table=table)) == [-math.inf, math.inf]
    assert list(normcalc.isf(np.array([0.0, 1.0]), table=table)) == [math.inf, -math.inf]
    assert normcalc.between(-math.inf, math.inf, table=table) == 1.0
    assert list(normcalc.logcdf(np.array([-math.inf, math.inf]))) == [-math.inf, 0.0]


def test_empty_arrays_stay_empty():
    for shape in [(0,), (3, 0), (0, 2, 2)]:
        for function in ALL_OF_X + ALL_OF_Q + [normcalc.x2p, normcalc.p2x]:
            answers = function(np.empty(shape))
            assert answers.shape == shape and answers.dtype == np.float64
        assert normcalc.between(np.empty(shape), 1.0).shape == shape
        assert normcalc.sf(np.empty(shape), loc=np.empty(shape), scale=2.0).shape == shape


@pytest.mark.parametrize("scale", [0.0, -1.0, -0.0, math.inf, -math.inf, 5e-324 * -1])
def test_a_bad_scale_raises_value_error(scale):
    for function in ALL_OF_X + ALL_OF_Q:
        with pytest.raises(ValueError, match="scale"):
            function(1.0, scale=scale)
        with pytest.raises(ValueError, match="scale"):
            function(np.array([0.1, 0.2]), scale=np.array([1.0, scale]))
    with pytest.raises(ValueError, match="scale"):
        normcalc.between(0.0, 1.0, scale=scale)


def test_an_infinite_loc_raises_value_error():
    for loc in (math.inf, -math.inf):
        with pytest.raises(ValueError, match="loc"):
            normcalc.cdf(1.0, loc=loc)


def test_arguments_that_do_not_broadcast_raise_value_error():
    with pytest.raises(ValueError):
        normcalc.sf(np.zeros(3), loc=np.zeros(2))
    with pytest.raises(ValueError):
        normcalc.between(np.zeros(3), np.zeros(4))


@pytest.mark.parametrize("function", [normcalc.logcdf, normcalc.logsf])
def test_the_table_gives_no_logarithms(function):
    with pytest.raises(ValueError, match="no logarithms"):
        function(1.0, table=True)


def test_the_table_stops_at_its_last_row_and_the_true_values_do_not():
    """The reason table=False is the default: sf 4, 5 and 6 are one number in
    the table."""
    table = normcalc.sf(np.array([4.0, 5.0, 6.0]), table=True)
    assert table[0] == table[1] == table[2]
    true = normcalc.sf(np.array([4.0, 5.0, 6.0]))
    assert true[0] > true[1] > true[2] > 0


def exactly(function, x):
    """A double's exact image under function, in 60-digit arithmetic."""
    with mpmath.workdps(60):
        return function(mpmath.mpf(float(x)))


def units_off(actual, exact):
    """How many units in the last place actual lies from exact."""
    spacing = math.ulp(float(exact))
    with mpmath.workdps(60):
        return abs(float((mpmath.mpf(float(actual)) - exact) / spacing))


def test_log_probabilities_within_2_units_of_the_exact_value():
    def log_sf(x):
        return mpmath.log(mpmath.erfc(x / mpmath.sqrt(2)) / 2)

    def log_cdf(x):
        # log(1 - sf) without losing the tiny sf to the 1.
        return mpmath.log1p(-mpmath.erfc(x / mpmath.sqrt(2)) / 2) if x > 0 else log_sf(-x)

    xs = [-1e10, -300.0, -40.0, -38.5, -8.0, -1.96, -0.5, 0.5, 1.0, 1.96, 5.0, 8.0, 37.5,
          40.0, 300.0, 1e10]
    for x, answer in zip(xs, normcalc.logsf(np.array(xs))):
        assert units_off(answer, exactly(log_sf, x)) <= 2, x
    for x, answer in zip(xs, normcalc.logcdf(np.array(xs))):
        if x > 37.5:  # the answer, -sf(x), underflows past the subnormals
            continue
        assert units_off(answer, exactly(log_cdf, x)) <= 2, x


def test_critical_values_within_2_units_of_the_exact_value():
    levels = [0.5, 0.9, 0.95, 0.99, 0.999, 1 - 1e-10, 1e-10]
    for level in levels:
        with mpmath.workdps(60):
            two_sided = mpmath.sqrt(2) * mpmath.erfinv(mpmath.mpf(level))
            one_sided = mpmath.sqrt(2) * mpmath.erfinv(2 * mpmath.mpf(level) - 1)
        assert units_off(normcalc.critical(level), two_sided) <= 2, level
        assert units_off(normcalc.critical(level, one_sided=True), one_sided) <= 2, level
    assert normcalc.critical(0.95, True, loc=10.0, scale=2.0) == normcalc.ppf(0.95, 10.0, 2.0)


def test_number_text():
    assert normcalc.read_number("1,5") == 1.0
    assert normcalc.read_number("  -2.5e3xyz") == -2500.0
    # Past the extended range, where the calculator reports an overflow.
    with pytest.raises(OverflowError, match="floating-point overflow"):
        normcalc.read_number("2e4932")
    assert normcalc.write_number(0.5, ",") == "0,5"
    assert normcalc.write_number(1e15) == "1E15"
    with pytest.raises(ValueError, match="decimal_mark"):
        normcalc.write_number(0.5, ",,")
    with pytest.raises(ValueError, match="decimal_mark"):
        normcalc.write_number(0.5, "\u00b7")


def test_the_examples_in_the_documentation_hold():
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    globs = {"normcalc": normcalc, "np": np}
    tests = finder.find(normcalc, "normcalc", globs=globs)
    for test in tests:
        runner.run(test)
    assert runner.failures == 0
    for name in normcalc.__all__[:-1]:
        assert ">>> " in getattr(normcalc, name).__doc__, name


def test_the_examples_in_the_user_guide_and_the_readme_hold():
    import pathlib
    top = pathlib.Path(__file__).resolve().parents[2]
    for document in ("docs/user-guide.md", "README.md"):
        failed, tried = doctest.testfile(str(top / document), module_relative=False,
                                         optionflags=doctest.NORMALIZE_WHITESPACE)
        assert tried > 0 and failed == 0, document


def test_help_shows_signature_sections_and_example():
    text = pydoc.render_doc(normcalc.sf, renderer=pydoc.plaintext)
    assert "sf(x, loc=0.0, scale=1.0, *, table=False)" in text
    for heading in ("Parameters", "Returns", "Raises", "Examples"):
        assert f"    {heading}\n    ----" in text, heading
    assert "3.2849" in text  # where the table's tail holds three digits


def test_the_version_is_the_projects():
    import pathlib
    import re
    top = pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt"
    version = re.search(r"project\(normcalc VERSION ([0-9.]+)", top.read_text()).group(1)
    assert normcalc.__version__ == version

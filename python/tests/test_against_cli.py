"""Every function against normcalc-cli's answers to the same inputs, bit for
bit: the true values and the table's, standard and with a mean and sd, as
scalars and in arrays of several shapes and layouts."""

import math

import numpy as np
import pytest

import normcalc
from conftest import cli_answers, cli_has, cli_read, run_cli

# Values of X: the middle, the table's last row and past it, the far tails
# where the upper tail underflows, the smallest doubles, infinities, NaN.
X_TEXTS = ["0", "-0", "0.5", "1", "-1", "1.96", "-1.96", "2.5", "3.3", "-3.3",
           "3.98466366361372", "4", "5", "-6", "8.25", "-9.5", "37.5", "38.5", "40", "-40",
           "1e-300", "-4.9e-324", "inf", "-inf", "nan"]
# Probabilities: both ends, the smallest, the tails, the middle, and outside [0, 1].
Q_TEXTS = ["0", "4.9e-324", "1e-300", "1e-10", "5e-5", "0.001", "0.025", "0.3", "0.5", "0.7",
           "0.975", "0.999", "0.9999999999", "1", "-0.25", "1.5", "nan"]
# Interval ends, each pair one row.
PAIRS = [("-1.96", "1.96"), ("0", "1"), ("4", "5"), ("-inf", "1"), ("1", "inf"),
         ("-inf", "inf"), ("2", "1"), ("1", "1"), ("-40", "-38.5"), ("nan", "1"), ("3.3", "3.5")]

# (loc, scale) as normcalc-cli's --mean and --sd take them.
PARAMETERS = [(None, None), (100.0, 15.0), (-1.25, 0.5)]

# function, normcalc-cli command, the texts it reads
READINGS = [
    (normcalc.cdf, "cdf", X_TEXTS),
    (normcalc.sf, "sf", X_TEXTS),
    (normcalc.two_sided, "two-sided", X_TEXTS),
    (normcalc.pdf, "pdf", X_TEXTS),
    (normcalc.ppf, "ppf", Q_TEXTS),
    (normcalc.isf, "isf", Q_TEXTS),
]


def inputs(texts, table):
    """The doubles normcalc-cli answers for: texts read correctly rounded for
    the true values, by the calculator's reader for the table's (but NaN and
    infinities, which both take as such)."""
    values = [float(text) for text in texts]
    if table:
        finite = [text for text, value in zip(texts, values) if math.isfinite(value)]
        read = iter(cli_read(finite))
        values = [next(read) if math.isfinite(value) else value for value in values]
    return values


def same_bits(actual, expected):
    """actual holds the doubles that normcalc-cli wrote as expected. The tool,
    like the calculator, writes -0 as 0, so a zero's sign is not compared."""
    assert np.asarray(actual).dtype == np.float64
    actual = np.asarray(actual, dtype=np.float64) + 0.0
    expected = np.asarray(expected, dtype=np.float64) + 0.0
    assert actual.shape == expected.shape
    # NaN is NaN whatever its payload; everything else by its bits.
    nan = np.isnan(expected)
    assert np.array_equal(np.isnan(actual), nan), (actual, expected)
    assert actual[~nan].tobytes() == expected[~nan].tobytes(), (actual, expected)


@pytest.mark.parametrize("table", [False, True], ids=["true", "table"])
@pytest.mark.parametrize("loc,scale", PARAMETERS, ids=["standard", "100,15", "-1.25,0.5"])
@pytest.mark.parametrize("function,command,texts", READINGS, ids=[r[1] for r in READINGS])
def test_each_value_as_the_tool_answers_it(function, command, texts, loc, scale, table):
    expected = cli_answers(command, texts, table, loc, scale)
    values = inputs(texts, table)
    keywords = {} if loc is None else {"loc": loc, "scale": scale}
    # One array, and each value alone as a Python float.
    same_bits(function(np.array(values), **keywords, table=table), expected)
    for value, answer in zip(values, expected):
        alone = function(value, **keywords, table=table)
        assert isinstance(alone, np.float64)
        same_bits(alone, answer)


@pytest.mark.parametrize("table", [False, True], ids=["true", "table"])
@pytest.mark.parametrize("loc,scale", PARAMETERS, ids=["standard", "100,15", "-1.25,0.5"])
def test_between_as_the_tool_answers_it(loc, scale, table):
    texts = [text for pair in PAIRS for text in pair]
    # normcalc-cli answers each pair with one line.
    expected = cli_answers("between", texts, table, loc, scale, answers=len(PAIRS))
    values = inputs(texts, table)
    a = np.array(values[0::2])
    b = np.array(values[1::2])
    keywords = {} if loc is None else {"loc": loc, "scale": scale}
    same_bits(normcalc.between(a, b, **keywords, table=table), expected)


def test_arrays_keep_their_shape_and_layout():
    """Shapes from 0 to 3 dimensions, a strided and a transposed view, an
    array at an address no double is aligned to (as unpickling a buffer makes
    them), and float32 and integer input answer each element as it answers
    alone."""
    values = np.array(inputs(X_TEXTS[:24], False))  # 24 values: 2 x 3 x 4
    expected = np.array(cli_answers("sf", X_TEXTS[:24], False))
    cases = [
        (values.reshape(2, 3, 4), expected.reshape(2, 3, 4)),
        (values.reshape(4, 6), expected.reshape(4, 6)),
        (values.reshape(4, 6).T, expected.reshape(4, 6).T),
        (values[::3], expected[::3]),
        (values.reshape(4, 6)[1:, ::2], expected.reshape(4, 6)[1:, ::2]),
        (values[:0].reshape(0, 3), expected[:0].reshape(0, 3)),
    ]
    unaligned = np.zeros(values.nbytes + 1, dtype=np.uint8)[1:].view(np.float64)
    unaligned[:] = values
    assert not unaligned.flags.aligned
    cases.append((unaligned, expected))
    for given, wanted in cases:
        same_bits(normcalc.sf(given), np.ascontiguousarray(wanted))
    whole = np.array([-3, -1, 0, 2, 7])
    halves = np.array([0.5, -1.25, 3.75, 40.0], dtype=np.float32)  # exact in float32
    for narrow in (whole, whole.astype(np.int8), halves):
        same_bits(normcalc.sf(narrow), normcalc.sf(narrow.astype(np.float64)))
        same_bits(normcalc.sf(narrow),
                  cli_answers("sf", [repr(float(v)) for v in narrow], False))


def test_loc_and_scale_broadcast_as_numpy_broadcasts():
    x = np.array([[90.0], [130.0]])
    loc = np.array([100.0, 110.0, 120.0])
    answers = normcalc.cdf(x, loc, 15.0)
    assert answers.shape == (2, 3)
    for row in range(2):
        for column in range(3):
            same_bits(answers[row, column], normcalc.cdf(x[row, 0], loc[column], 15.0))


def test_conversions_as_the_tool_answers_them():
    """x2p and p2x are the calculator's conversions; the tool reads their
    texts with the calculator's reader."""
    x_texts = ["0", "0.5", "1", "1.96", "3.98466366361372", "4", "-1", "1e-300", "1e400"]
    p_texts = ["0", "0.1", "0.25", "0.475", "0.49996719678728", "0.5", "-0.1", "1"]
    for function, command, texts in ((normcalc.x2p, "x2p", x_texts),
                                     (normcalc.p2x, "p2x", p_texts)):
        expected = [float(line) for line in run_cli(command, "--digits", "17", "--", *texts)]
        values = [normcalc.read_number(text) for text in texts]
        same_bits(function(np.array(values)), expected)
        for value, answer in zip(values, expected):
            same_bits(function(value), answer)


@pytest.mark.skipif(not cli_has("sf", "--log"), reason="this normcalc-cli has no --log")
@pytest.mark.parametrize("function,command", [(normcalc.logcdf, "cdf"), (normcalc.logsf, "sf")])
def test_log_probabilities_as_the_tool_answers_them(function, command):
    texts = [text for text in X_TEXTS if text != "nan"] + ["1e10", "-1e10"]
    expected = cli_answers(command, texts, False, extra=("--log",))
    same_bits(function(np.array([float(text) for text in texts])), expected)


@pytest.mark.skipif(not cli_has("critical"), reason="this normcalc-cli has no critical")
@pytest.mark.parametrize("one_sided", [False, True], ids=["two-sided", "one-sided"])
def test_critical_values_as_the_tool_answers_them(one_sided):
    texts = ["0", "0.5", "0.9", "0.95", "0.99", "0.999999", "1", "1.5", "-0.5"]
    extra = ("--one-sided",) if one_sided else ()
    expected = cli_answers("critical", texts, False, extra=extra)
    same_bits(normcalc.critical(np.array([float(t) for t in texts]), one_sided), expected)

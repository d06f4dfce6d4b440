"""The explorer under the panel: each region both ways against the tool's
true values and its table, the drawing against the values, Enter, the link
and the history."""
import decimal
import pathlib

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from .browser import ARGS, PHONE, PageCase, cli_answer, open_page, page_url, serious_violations

# The explorer's answers as drawn: one row per answer, its name, the true
# figure, the one at 4 decimals, the table's (empty where the window's table
# does not answer) and the note.
ANSWERS = """
    return Array.from(document.querySelectorAll('#ExplorerAnswers > li')).map((row) => {
      const text = (selector) => row.querySelector(selector) ? row.querySelector(selector).textContent : '';
      return {name: text('.reading-name'), exact: text('.figure-exact'), four: text('.figure-four'),
              table: text('.figure-table'), note: text('.reading-note')};
    });"""

# The drawing: the linear map from z to the drawing's x, taken from the tick
# marks at z = -3..3; the shaded polygons' extents in x; every label's box
# and the drawing's box.
DRAWING = """
    const svg = document.getElementById(arguments[0]);
    const ticks = Array.from(svg.querySelectorAll('.curve-tick-mark'));
    const shaded = Array.from(svg.querySelectorAll('.curve-area, .curve-area-hatched')).map((area) => {
      const xs = area.getAttribute('points').trim().split(/\\s+/).map((p) => Number(p.split(',')[0]));
      return [Math.min(...xs), Math.max(...xs)];
    });
    const labels = Array.from(svg.querySelectorAll('.curve-label')).map((label) => {
      const box = label.getBBox();
      return {text: label.textContent, left: box.x, right: box.x + box.width, top: box.y,
              bottom: box.y + box.height};
    });
    const marks = Array.from(svg.querySelectorAll('.curve-mark')).map((m) => Number(m.getAttribute('x1')));
    return {ticks: ticks.map((t) => [Number(t.dataset.z), Number(t.getAttribute('x1'))]), shaded, labels,
            marks, width: svg.viewBox.baseVal.width, height: svg.viewBox.baseVal.height};"""

REACH = 4  # the drawing shows z from -4 to 4


def exact_sf(x):
    """The upper tail of N(0,1) at x >= 30 to 30 digits, from its asymptotic
    series phi(x)/x * sum (-1)^k (2k-1)!! / x^(2k), whose terms fall far
    below that before they grow: an oracle independent of the page."""
    with decimal.localcontext() as context:
        context.prec = 50
        x = decimal.Decimal(x)
        pi = decimal.Decimal("3.14159265358979323846264338327950288419716939937510")
        density = (-(x * x) / 2).exp() / (2 * pi).sqrt()
        total, term, k = decimal.Decimal(0), decimal.Decimal(1), 0
        while abs(term) > decimal.Decimal("1e-40"):
            total += term
            k += 1
            term = -term * (2 * k - 1) / (x * x)
        return density / x * total


def z_text(value, mean, sd):
    """The z of a value as the page forms it, (value - mean) / sd in double
    arithmetic, written so that the tool reads back the same double."""
    return repr((float(value) - float(mean)) / float(sd))


def accurate(command, *texts):
    return float(cli_answer([command, "--accurate", *texts[:-1]], texts[-1])[0])


def table_arguments(command, texts):
    # The statistics commands answer from the table with --table; the
    # calculator's conversions always do.
    return [command, *(() if command in ("x2p", "p2x") else ("--table",)), *texts[:-1]]


def table(command, *texts):
    return float(cli_answer(table_arguments(command, texts), texts[-1])[0])


def doubtful(command, *texts):
    """Whether the tool says its table's answer holds fewer than three
    correct digits there."""
    return cli_answer(table_arguments(command, texts), texts[-1])[1]


def relative_distance(text, expected):
    value = float(text)
    return abs(value - expected) / max(abs(expected), 1e-300)


class Explorer(PageCase):
    def set_field(self, element_id, text):
        box = self.el(element_id)
        box.clear()
        if text:
            box.send_keys(text)

    def explore(self, region, x="", b="", area="", mean="", sd="", to_value=False, submit=Keys.ENTER,
                field="ExplorerX"):
        Select(self.el("ExplorerRegion")).select_by_value(region)
        self.el("ExplorerFindValue" if to_value else "ExplorerFindArea").click()
        for element_id, text in (("ExplorerX", x), ("ExplorerB", b), ("ExplorerArea", area),
                                 ("ExplorerMean", mean), ("ExplorerSd", sd)):
            if self.el(element_id).is_displayed():
                self.set_field(element_id, text)
        if submit:
            target = self.el(field) if self.el(field).is_displayed() else self.el("ExplorerArea")
            target.send_keys(submit)

    def answers(self):
        return self.driver.execute_script(ANSWERS)

    def drawing(self, svg_id="ExplorerCurve"):
        return self.driver.execute_script(DRAWING, svg_id)

    def z_of(self, drawing, x):
        (z1, x1), (z2, x2) = drawing["ticks"][0], drawing["ticks"][-1]
        return z1 + (x - x1) * (z2 - z1) / (x2 - x1)

    def assert_labels_inside(self, drawing):
        for label in drawing["labels"]:
            self.assertGreaterEqual(label["left"], 0, label)
            self.assertLessEqual(label["right"], drawing["width"], label)
            self.assertLessEqual(label["bottom"], drawing["height"], label)

    def assert_shaded(self, drawing, edges):
        """The shaded polygons span exactly the given z intervals, cut at
        the drawing's reach."""
        clipped = [(max(-REACH, a), min(REACH, b)) for a, b in edges]
        self.assertEqual(len(drawing["shaded"]), len(clipped), drawing["shaded"])
        for (left, right), (a, b) in zip(sorted(drawing["shaded"]), sorted(clipped)):
            self.assertAlmostEqual(self.z_of(drawing, left), a, delta=2e-3)
            self.assertAlmostEqual(self.z_of(drawing, right), b, delta=2e-3)

    def test_the_area_of_each_region_is_the_tools_true_value_and_its_table_beside_it(self):
        # (region, X or A, B, mean, sd): the true area from normcalc-cli
        # --accurate for the same z, and the table's from normcalc-cli where
        # the window's table answers the same question.
        cases = [
            ("left", "1.96", "", "", ""),
            ("left", "-3.5", "", "", ""),
            ("right", "1.2", "", "", ""),
            ("right", "130", "", "100", "15"),
            ("between", "-1", "2", "", ""),
            ("between", "85", "115", "100", "15"),
            ("central", "1.96", "", "", ""),
            ("outside", "-2.575829", "", "", ""),
            ("outside", "3.5", "", "", ""),
            ("zero", "1.96", "", "", ""),
            ("zero", "-0.5", "", "", ""),
        ]
        for region, x, b, mean, sd in cases:
            with self.subTest(region=region, x=x, b=b, mean=mean, sd=sd):
                self.explore(region, x=x, b=b, mean=mean, sd=sd)
                rows = self.answers()
                area = rows[0]
                z = z_text(x, mean or 0, sd or 1)
                z_abs = z.lstrip("-")
                few = False
                if region in ("left", "right", "outside"):
                    command = {"left": "cdf", "right": "sf", "outside": "two-sided"}[region]
                    expected, window, few = accurate(command, z), table(command, z), doubtful(command, z)
                elif region == "between":
                    zb = z_text(b, mean or 0, sd or 1)
                    expected, window = accurate("between", z, zb), table("between", z, zb)
                    few = doubtful("between", z, zb)
                elif region == "central":
                    expected = 1 - accurate("two-sided", z)
                    window = 2 * table("x2p", z_abs)
                else:
                    expected = 0.5 - accurate("sf", z_abs)
                    window = table("x2p", z_abs)
                self.assertLess(relative_distance(area["exact"], expected), 1e-14, area)
                self.assertLess(relative_distance(area["table"], window), 1e-14, area)
                # Four decimals as printed tables give them.
                self.assertEqual(area["four"], f"{expected:.4f}", area)
                if mean:
                    z_name = "z of A" if region == "between" else "z = (X − mean) / sd"
                    z_row = next(row for row in rows if row["name"] == z_name)
                    self.assertEqual(float(z_row["exact"]), float(z))
                self.assertEqual("fewer than three" in area["note"], few, area)
                self.assertEqual("|X|, the curve" in area["note"], region == "zero" and x == "-0.5", area)
                drawing = self.drawing()
                self.assert_labels_inside(drawing)
                zf, zv = float(z), float(z_text(b, mean or 0, sd or 1)) if b else 0.0
                edges = {
                    "left": [(-REACH, zf)], "right": [(zf, REACH)], "between": [(zf, zv)],
                    "central": [(-abs(zf), abs(zf))], "outside": [(-REACH, -abs(zf)), (abs(zf), REACH)],
                    "zero": [(min(0, zf), max(0, zf))],
                }[region]
                self.assert_shaded(drawing, edges)

    def test_the_value_for_an_area_in_each_region(self):
        # (region, area, A, mean, sd): the true value from normcalc-cli
        # --accurate, and the table's where the window's table answers.
        cases = [
            ("left", "0.975", "", "", ""),
            ("left", "0.05", "", "", ""),
            ("right", "0.025", "", "", ""),
            ("right", "0.1", "", "100", "15"),
            ("central", "0.95", "", "", ""),
            ("central", "0.99", "", "", ""),
            ("outside", "0.05", "", "", ""),
            ("zero", "0.475", "", "", ""),
            ("between", "0.5", "-1", "", ""),
            ("between", "0.3", "0.5", "", ""),
        ]
        for region, area, a, mean, sd in cases:
            with self.subTest(region=region, area=area, a=a):
                self.explore(region, x=a, area=area, mean=mean, sd=sd, to_value=True, field="ExplorerArea")
                rows = self.answers()
                value = rows[0]
                m, s = float(mean or 0), float(sd or 1)
                q = decimal.Decimal(float(area))
                if region == "left":
                    z, window = accurate("ppf", area), table("ppf", area)
                elif region == "right":
                    z, window = accurate("isf", area), table("isf", area)
                elif region == "outside":
                    half = repr(float(area) / 2)
                    z, window = accurate("isf", half), table("isf", half)
                elif region == "central":
                    tail = format(decimal.Decimal("0.5") - q / 2, "f")
                    z, window = accurate("isf", tail), table("p2x", repr(float(area) / 2))
                elif region == "zero":
                    tail = format(decimal.Decimal("0.5") - q, "f")
                    z, window = accurate("isf", tail), table("p2x", area)
                else:
                    z, window = None, None
                if z is None:
                    # B, checked by the tool's own true area between A and it.
                    self.assertEqual(value["table"], "")
                    back = accurate("between", a, value["exact"])
                    self.assertLess(abs(back - float(area)) / float(area), 1e-13, (value, back))
                    continue
                self.assertLess(relative_distance(value["exact"], m + s * z), 1e-14, value)
                self.assertLess(relative_distance(value["table"], m + s * window), 1e-14, value)
                self.assertEqual(value["four"], f"{m + s * z:.4f}", value)
                if region in ("central", "outside"):
                    lower = next(row for row in rows if row["name"].startswith("−|X|"))
                    self.assertLess(relative_distance(lower["exact"], m - s * z), 1e-14, lower)
        # A confidence level of 0.95 gives 1.95996...
        self.explore("central", area="0.95", to_value=True, field="ExplorerArea")
        self.assertTrue(self.answers()[0]["exact"].startswith("1.95996398454005"))
        self.assertEqual(self.answers()[0]["four"], "1.9600")

    def test_a_tail_beyond_the_smallest_double_is_written_from_its_logarithm(self):
        # The upper tail at 40 is about 3.66E-350: every digit shown holds.
        for x in ("40", "38.5"):
            with self.subTest(x=x):
                self.explore("right", x=x)
                area = self.answers()[0]
                mantissa, exponent = area["exact"].split("E")
                digits = len(mantissa.replace(".", "").lstrip("0"))
                self.assertGreaterEqual(digits, 3, area)
                expected = exact_sf(x)
                shown = decimal.Decimal(area["exact"])
                self.assertLess(abs(shown - expected) / expected,
                                decimal.Decimal(5) * decimal.Decimal(10) ** -digits, (area, expected))
                self.assertIn("logarithm", area["note"])
                if x == "40":
                    self.assertTrue(area["exact"].startswith("3.65"), area)
        # The same tail in the panel's readings of the window's X.
        self.explore("right", x="40")
        self.select_mode(0)
        self.type_into("Edit1", "40")
        self.el("Button2").click()
        sf = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#Readings .figure-exact')).map((e) => e.textContent)")
        self.assertIn(self.answers()[0]["exact"], sf)

    def test_enter_in_any_field_computes_and_a_bad_field_is_named(self):
        for element_id in ("ExplorerX", "ExplorerMean", "ExplorerSd"):
            with self.subTest(field=element_id):
                open_page(self.driver)
                self.explore("left", x="1", submit=None)
                self.el(element_id).send_keys(Keys.ENTER)
                self.assertEqual(self.answers()[0]["exact"], "0.841344746068543")
        for fields, message in (
            ({"x": "1.9abc"}, "X: “1.9abc” is not a number."),
            ({"x": "1", "sd": "0"}, "the standard deviation must be greater than 0"),
            ({"x": ""}, "X: give a number."),
        ):
            with self.subTest(fields=fields):
                self.explore("left", **fields)
                error = self.el("ExplorerError")
                self.assertTrue(error.is_displayed())
                self.assertIn(message, error.text)
                self.assertFalse(self.el("ExplorerResult").is_displayed())
        self.explore("right", area="1.5", to_value=True, field="ExplorerArea")
        self.assertIn("an area lies between 0 and 1", self.el("ExplorerError").text)
        self.assertEqual(self.el("ExplorerArea").get_attribute("aria-invalid"), "true")

    def test_the_link_carries_the_whole_state_and_back_and_forward_restore_it(self):
        d = self.driver
        states = [
            dict(region="between", x="85", b="115", mean="100", sd="15"),
            dict(region="outside", area="0.01", to_value=True, field="ExplorerArea"),
            dict(region="left", x="-1.5"),
        ]
        shown = []
        for state in states:
            self.explore(**state)
            shown.append((d.execute_script("return location.hash"), self.answers(),
                          self.el("ExplorerCaption").text))
        self.assertEqual(shown[0][0], "#x=85&b=115&mean=100&sd=15&region=between")
        self.assertEqual(shown[1][0], "#area=0.01&region=outside&find=value")
        self.assertEqual(self.el("ExplorerLink").get_attribute("href"), page_url() + shown[2][0])
        # Back twice, then forward: each state comes back whole.
        for step, index in (("back", 1), ("back", 0), ("forward", 1)):
            d.execute_script(f"history.{step}()")
            WebDriverWait(d, 5).until(lambda d: d.execute_script("return location.hash") == shown[index][0])
            WebDriverWait(d, 5).until(lambda d: self.answers() == shown[index][1])
            self.assertEqual(self.el("ExplorerCaption").text, shown[index][2])
        self.assertEqual(Select(self.el("ExplorerRegion")).first_selected_option.get_attribute("value"), "outside")
        self.assertTrue(self.el("ExplorerFindValue").is_selected())
        self.assertEqual(self.el("ExplorerArea").get_property("value"), "0.01")
        # Opened afresh from the link.
        d.get("about:blank")
        open_page(d, page_url() + shown[0][0])
        self.assertEqual(self.answers(), shown[0][1])
        self.assertEqual(self.el("ExplorerMean").get_property("value"), "100")
        self.assertEqual(self.el("ExplorerB").get_property("value"), "115")
        # The window's own links keep their meaning.
        d.get("about:blank")
        open_page(d, page_url() + "#x=1.96")
        self.assertEqual(self.value("Edit2"), "0.475001646084327")
        self.assertFalse(self.el("ExplorerResult").is_displayed())

    def test_the_windows_chart_keeps_a_long_x_inside(self):
        # P->X at the table's end writes X = 3.98466366361372 at the right edge.
        self.select_mode(1)
        self.type_into("Edit2", "0.5")
        self.el("Button2").click()
        drawing = self.drawing("Curve")
        self.assertEqual([label["text"] for label in drawing["labels"]], ["X = 3.98466366361372"])
        self.assert_labels_inside(drawing)

    def test_no_serious_accessibility_violation_in_its_states(self):
        self.explore("between", x="85", b="115", mean="100", sd="15")
        self.assertEqual(serious_violations(self.driver, "explorer-area"), [])
        self.explore("central", area="0.95", to_value=True, field="ExplorerArea")
        self.assertEqual(serious_violations(self.driver, "explorer-value"), [])
        self.explore("left", x="abc")
        self.assertEqual(serious_violations(self.driver, "explorer-error"), [])
        self.explore("right", x="40")
        pathlib.Path(ARGS.screenshots, "explorer-desktop.png").write_bytes(self.driver.get_screenshot_as_png())


class PhoneExplorer(Explorer):
    mobile = PHONE

    def test_no_serious_accessibility_violation_in_its_states(self):
        self.assertEqual(self.driver.execute_script("return innerWidth"), 360)
        super().test_no_serious_accessibility_violation_in_its_states()

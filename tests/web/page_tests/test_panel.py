"""The panel under the window that says what the answer means."""
import decimal
import pathlib
import re
import struct

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from .browser import (
    ARGS, ROOT, INVALID_OP, OVERFLOW, PageCase, cli_answer, close_to, native_cli, open_page,
    page_url,
)


# The panel's readings as drawn: one row per reading, its name, the table's
# figure, the true one and the note.
READINGS = """
    return Array.from(document.querySelectorAll('#Readings > li')).map((row) => ({
      name: row.querySelector('.reading-name').textContent,
      table: row.querySelector('.figure-table').textContent,
      exact: row.querySelector('.figure-exact').textContent,
      note: row.querySelector('.reading-note') ? row.querySelector('.reading-note').textContent : ''}));"""


class Panel(PageCase):
    """The panel below the window that says what the answer means."""

    def execute(self, mode, text):
        self.select_mode(mode)
        self.type_into("Edit1" if mode == 0 else "Edit2", text)
        self.el("Button2").click()

    def readings(self):
        rows = self.driver.execute_script(READINGS)
        return {row["name"].split(",")[0].split(":")[0]: row for row in rows}

    def read_notes(self):
        return self.driver.execute_script(
            "const list = document.getElementById('ReadNotes');"
            "return list.hidden ? [] : Array.from(list.children).map((item) => item.textContent)")

    def check_tails(self, rows, x_text, relative=0.0):
        """Phi, the upper tail and the two-sided p-value against the tool's
        table and --accurate answers for the same X; the note where the
        tool says the table's answer is doubtful, and only there."""
        for name, command in (("Φ(X) = P(Z < X)", "cdf"), ("1 − Φ(X) = P(Z > X)", "sf"),
                              ("P(|Z| > |X|)", "two-sided")):
            with self.subTest(reading=name):
                table, doubtful = cli_answer([command, "--table"], x_text)
                exact, _ = cli_answer([command, "--accurate"], x_text)
                row = rows[name]
                if relative:
                    self.assertTrue(close_to(row["table"], table, relative), (row, table))
                    self.assertTrue(close_to(row["exact"], exact, relative), (row, exact))
                else:
                    self.assertEqual((row["table"], row["exact"]), (table, exact))
                self.assertEqual(row["note"] != "", doubtful, row)

    def test_x_to_p_figures_are_the_tools_table_and_true_answers(self):
        # Inside the table, a tail with fewer than three correct digits, and
        # beyond the table's last row.
        for text in ("1.96", "0.5", "3.5", "5"):
            with self.subTest(x=text):
                self.execute(0, text)
                rows = self.readings()
                area = rows["P(0 < Z < X)"]
                self.assertEqual(area["table"], native_cli("x2p", [text])[0])
                self.assertEqual(area["table"], self.value("Edit2"))
                # The true area from 0 is one half less the true upper tail.
                tail, _ = cli_answer(["sf", "--accurate"], text)
                self.assertTrue(close_to(area["exact"], 0.5 - float(tail), 1e-14), (area, tail))
                self.assertEqual(area["note"] != "", text == "5", area)
                self.check_tails(rows, text)

    def test_p_to_x_figures_are_the_tools_table_and_true_answers(self):
        # 0.4999 gives an X whose tails hold fewer than three digits; 0.49999
        # lies beyond the table's last row.
        for text in ("0.475", "0.25", "0.4999", "0.49999"):
            with self.subTest(p=text):
                self.execute(1, text)
                rows = self.readings()
                x = rows["X"]
                self.assertEqual(x["table"], native_cli("p2x", [text])[0])
                self.assertEqual(x["table"], self.value("Edit1"))
                # The true X for the P read is the one whose upper tail is
                # 0.5 - P, exactly: P as the double the tool reads.
                bits = int(native_cli("read", [text])[0].split("\t")[0], 16)
                read = struct.unpack("<d", bits.to_bytes(8, "little"))[0]
                tail_text = format(decimal.Decimal("0.5") - decimal.Decimal(read), "f")
                exact, doubtful = cli_answer(["isf", "--accurate"], tail_text)
                self.assertTrue(close_to(x["exact"], exact, 1e-14), (x, exact))
                _, doubtful = cli_answer(["isf", "--table"], tail_text)
                self.assertEqual(x["note"] != "", doubtful, x)
                self.assertEqual(rows["P(0 < Z < X)"]["table"], text)
                # The readings of the window's X, which the tool reads back
                # from its 15 digits.
                self.check_tails(rows, x["table"], relative=1e-12)

    def test_what_was_read_when_it_was_not_the_whole_text(self):
        cases = [
            (0, "1.9abc", ["Read as 1.9; the rest, “abc”, was ignored."]),
            (0, "abc", ["No number starts the text “abc”, so it was read as 0."]),
            (0, "", ["The X box was empty, so it was read as 0."]),
            (0, "1,5", ["Read as 1; the rest, “,5”, was ignored. The calculator's decimal point is “.”."]),
            (0, " 1.96 ", []),
            (0, "5", ["Beyond the table: X = 5 lies past its last row, X = 3.98466366361372, so the window gives the last row's P."]),
            (0, "-2", ["Below the table: it begins at X = 0, so every negative X gives P = 0."]),
            (1, "0.7", ["Beyond the table: P = 0.7 lies past its last row, P = 0.49996719678728, so the window gives the last row's X."]),
            (1, "-0.1x", ["Read as -0.1; the rest, “x”, was ignored.",
                          "Below the table: it begins at P = 0, so every negative P gives X = 0."]),
        ]
        for mode, text, notes in cases:
            with self.subTest(mode=mode, text=text):
                self.execute(mode, text)
                self.assertEqual(self.read_notes(), notes)
        # No X has a P of 0.7: the true value is none.
        self.execute(1, "0.7")
        x = self.readings()["X"]
        self.assertEqual((x["table"], x["exact"]), ("3.98466366361372", "none"))
        self.assertIn("No X has this P", x["note"])

    def test_an_error_box_is_told_in_english(self):
        for mode, text, message, meaning in ((0, "+NAN", INVALID_OP, "invalid floating-point operation"),
                                             (1, "2e4932", OVERFLOW, "floating-point overflow")):
            with self.subTest(text=text):
                self.execute(mode, text)
                self.el("ErrorBoxOK").click()
                self.assertFalse(self.el("MeaningAnswer").is_displayed())
                self.assertEqual(self.el("MeaningErrorText").text, message)
                self.assertEqual(self.el("MeaningErrorText").get_attribute("lang"), "ja")
                self.assertIn(meaning, self.el("MeaningErrorMeaning").text)
                self.assertFalse(self.el("CopyAnswer").is_enabled())

    def test_the_panel_changes_only_on_execute(self):
        panel = self.el("Meaning")
        self.assertIn("Press EXECUTE", panel.text)
        self.assertFalse(self.el("MeaningAnswer").is_displayed())
        self.execute(0, "1.96")
        answered = panel.text
        self.assertIn("0.475001646084327", answered)
        self.type_into("Edit1", "2")
        self.select_mode(1)
        self.type_into("Edit2", "0.25")
        self.assertEqual(panel.text, answered)
        self.el("Button2").click()
        self.assertNotEqual(panel.text, answered)
        self.assertIn("0.674491219192245", panel.text)

    def test_the_curve_shades_from_0_to_x_on_either_side_and_marks_x(self):
        d = self.driver
        shape = ("const svg = document.getElementById('Curve');"
                 "const mark = svg.querySelector('.curve-mark').getBBox();"
                 "const area = svg.querySelector('.curve-area, .curve-area-hatched');"
                 "const zero = svg.querySelector('.curve-line').getBBox();"
                 "return {mark: mark.x, area: area ? [area.getBBox().x, area.getBBox().width,"
                 " area.getAttribute('class')] : null, middle: zero.x + zero.width / 2,"
                 " label: svg.querySelector('.curve-label').textContent,"
                 " name: svg.getAttribute('role') + ' ' + document.getElementById("
                 "svg.getAttribute('aria-labelledby')).textContent}")
        self.execute(0, "1.96")
        right = d.execute_script(shape)
        self.assertAlmostEqual(right["area"][0], right["middle"], delta=0.5)
        self.assertAlmostEqual(right["area"][0] + right["area"][1], right["mark"], delta=0.5)
        self.assertEqual((right["area"][2], right["label"]), ("curve-area", "X = 1.96"))
        self.assertIn("img The bell curve", right["name"])
        # P->X: the X of the answer, marked where the same X is.
        self.execute(1, "0.475")
        answer = d.execute_script(shape)
        self.assertAlmostEqual(answer["mark"], right["mark"], delta=0.5)
        self.assertEqual(answer["label"], "X = 1.95997183815153")
        true_area = self.readings()["P(0 < Z < X)"]["exact"]
        self.assertIn(f"the P read is 0.475, the true area up to this X {true_area}.",
                      self.el("CurveCaption").text)
        # A negative X: the area between X and 0 hatched, as far left.
        self.execute(0, "-1.96")
        left = d.execute_script(shape)
        self.assertAlmostEqual(left["area"][0], left["mark"], delta=0.5)
        self.assertAlmostEqual(left["middle"] - left["mark"], right["mark"] - right["middle"], delta=0.5)
        self.assertEqual(left["area"][2], "curve-area-hatched")
        # Off the chart: marked at its edge, with an arrow.
        self.execute(0, "+INF")
        self.assertEqual(d.execute_script(shape)["label"], "X = INF →")
        pathlib.Path(ARGS.screenshots, "panel.png").write_bytes(d.get_screenshot_as_png())

    def test_copy_puts_the_answer_on_the_clipboard(self):
        self.execute(0, "1.96")
        self.el("CopyAnswer").click()
        WebDriverWait(self.driver, 5).until(lambda d: self.el("CopyStatus").text != "")
        self.assertEqual(self.el("CopyStatus").text, "Copied 0.475001646084327.")
        # Pasted where a user would paste it.
        self.type_into("Edit2", "")
        self.el("Edit2").send_keys(Keys.CONTROL, "v")
        self.assertEqual(self.value("Edit2"), "0.475001646084327")

    def test_the_link_reopens_the_page_in_the_same_state(self):
        d = self.driver
        for mode, text, fragment in ((0, "1.96", "#x=1.96"), (1, "0.475", "#p=0.475"),
                                     (0, "1.9 abc", "#x=1.9%20abc")):
            with self.subTest(fragment=fragment):
                open_page(d)
                self.execute(mode, text)
                shown = self.el("Meaning").text
                href = self.el("AnswerLink").get_attribute("href")
                self.assertEqual(href, page_url() + fragment)
                d.get("about:blank")
                open_page(d, href)
                self.assertEqual(self.el("Meaning").text, shown)
                self.assertEqual(self.value("Edit1" if mode == 0 else "Edit2"), text)

    def test_the_panel_is_in_the_accessibility_tree_and_the_footer_has_the_version(self):
        d = self.driver
        self.execute(0, "3.5")
        tree = d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {(node.get("role", {}).get("value"), node.get("name", {}).get("value")) for node in tree
                 if not node.get("ignored")}
        self.assertIn(("region", "What the answer means"), named)
        self.assertIn(("heading", "What the answer means"), named)
        self.assertIn(("list", "Readings of the answer"), named)
        self.assertIn(("button", "Copy the answer"), named)
        self.assertTrue(any(role in ("image", "img") and name and name.startswith("The bell curve")
                            for role, name in named), named)
        root = (ROOT / "CMakeLists.txt").read_text()
        version = re.search(r"project\(normcalc VERSION ([0-9.]+)", root).group(1)
        self.assertIn(f"normcalc {version}.", self.driver.find_element(By.CSS_SELECTOR, "footer").text)

"""What screen readers and keyboard users meet, axe-core in each state, the
colour schemes and Lighthouse's audits."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from .browser import (
    ARGS, PHONE, PageCase, WINDOW_FACE, count_colour, open_page, png_pixels, serious_violations,
    serve_site,
)


class Readers(PageCase):
    def test_each_text_carries_its_language(self):
        d = self.driver
        self.assertEqual(d.find_element(By.TAG_NAME, "html").get_attribute("lang"), "en")
        spoken = d.execute_script(
            "return Array.from(document.querySelectorAll('#Form1 *'))"
            ".filter((e) => e.childElementCount === 0 && e.textContent.trim())"
            ".map((e) => [e.id || e.getAttribute('for') || e.tagName, e.textContent,"
            " e.closest('[lang]').getAttribute('lang')])")
        for element, text, language in spoken:
            with self.subTest(element=element, text=text):
                japanese = any("\u3000" <= c <= "\u9fff" for c in text)
                self.assertEqual(language, "ja" if japanese else "en")
        self.assertIn(["Label3", "標準正規分布N(0,1)\u3000", "ja"], spoken)
        self.type_into("Edit1", "+NAN")
        self.el("Button2").click()
        self.assertEqual(self.el("ErrorBoxText").get_attribute("lang"), "ja")

    def announced(self):
        return WebDriverWait(self.driver, 5).until(
            lambda d: d.execute_script("return document.getElementById('Announcer').textContent"))

    def test_answers_are_announced_and_the_error_box_is_an_alert_that_gives_the_focus_back(self):
        announcer = self.el("Announcer")
        self.assertEqual((announcer.get_attribute("role"), announcer.get_attribute("aria-live")), ("status", "polite"))
        self.type_into("Edit1", "1")
        self.el("Button2").click()
        self.assertEqual(self.announced(), "P= 0.341344279839592")
        self.select_mode(1)
        self.type_into("Edit2", "0.475")
        self.el("Button2").click()
        self.assertEqual(self.announced(), "X= 1.95997183815153")
        self.type_into("Edit2", "2e4932")
        self.el("Edit2").send_keys(Keys.TAB)
        self.assertEqual(self.active_id(), "Button2")
        self.press(Keys.SPACE)
        box = self.el("ErrorBox")
        self.assertEqual(box.get_attribute("role"), "alertdialog")
        self.assertEqual(self.active_id(), "ErrorBoxOK")
        self.press(Keys.ENTER)
        self.assertEqual(self.active_id(), "Button2")

    def ring_pixels(self, element_id):
        """The pixels around a control, its ring's width and more, as drawn."""
        rect = self.el(element_id).rect
        rows = png_pixels(self.driver.get_screenshot_as_png())
        top, left = int(rect["y"]) - 4, int(rect["x"]) - 4
        return [row[left:left + int(rect["width"]) + 8] for row in rows[top:top + int(rect["height"]) + 8]]

    def test_every_control_shows_a_ring_when_it_has_the_focus(self):
        d = self.driver
        for element_id in ("Button1", "RadioGroup1_0", "Edit1", "Edit2", "Button2"):
            with self.subTest(control=element_id):
                d.execute_script("document.getElementById('Label1').click(); document.activeElement.blur()")
                unfocused = self.ring_pixels(element_id)
                # By the keyboard, as a keyboard user meets it.
                d.execute_script("document.getElementById(arguments[0]).focus()", element_id)
                self.press(Keys.SHIFT)
                self.assertEqual(self.active_id(), element_id)
                focused = self.ring_pixels(element_id)
                changed = sum(a != b for r1, r2 in zip(unfocused, focused) for a, b in zip(r1, r2))
                self.assertGreater(changed, 20)


class Accessibility(PageCase):
    """axe-core's rules on the page in each of its states: no serious or
    critical violation in any."""

    def violations(self, state):
        return serious_violations(self.driver, state)

    def test_fresh_answered_error_and_closed(self):
        self.assertEqual(self.violations("fresh"), [])
        self.type_into("Edit1", "1.96")
        self.el("Button2").click()
        self.assertEqual(self.violations("answered"), [])
        # The panel's other states: notes beyond the table, a hatched area,
        # P->X with no true X.
        for mode, text in ((0, "5abc"), (0, "-1.96"), (1, "0.7")):
            self.driver.find_element(By.CSS_SELECTOR, f"label[for='RadioGroup1_{mode}']").click()
            self.type_into("Edit1" if mode == 0 else "Edit2", text)
            self.el("Button2").click()
            self.assertEqual(self.violations(f"panel {text}"), [])
        self.driver.find_element(By.CSS_SELECTOR, "label[for='RadioGroup1_0']").click()
        self.type_into("Edit1", "+NAN")
        self.el("Button2").click()
        self.assertTrue(self.error_box_open())
        self.assertEqual(self.violations("error"), [])
        self.el("ErrorBoxOK").click()
        self.assertEqual(self.violations("panel error"), [])
        self.el("Button1").click()
        self.assertTrue(self.el("Closed").is_displayed())
        self.assertFalse(self.el("Meaning").is_displayed())
        self.assertEqual(self.violations("closed"), [])


class PhoneAccessibility(Accessibility):
    mobile = PHONE

    def test_fresh_answered_error_and_closed(self):
        self.assertEqual(self.driver.execute_script("return innerWidth"), 360)
        super().test_fresh_answered_error_and_closed()


class DarkMode(PageCase):
    def scheme(self, value):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": value}]})

    def tearDown(self):
        self.scheme("")

    def test_the_page_follows_the_system_scheme_and_the_window_keeps_its_look(self):
        d = self.driver
        face = {}
        for value in ("light", "dark"):
            with self.subTest(scheme=value):
                self.scheme(value)
                open_page(d)
                shot = d.get_screenshot_as_png()
                pathlib.Path(ARGS.screenshots, f"scheme-{value}.png").write_bytes(shot)
                rows = png_pixels(shot)
                face[value] = count_colour(rows, WINDOW_FACE)
                corner = rows[2][2]  # the page, outside the window
                self.assertEqual(sum(corner) < 3 * 64, value == "dark", corner)
                self.assertEqual(self.el("Label1").value_of_css_property("color"), "rgba(0, 0, 0, 1)")
        self.assertEqual(face["light"], face["dark"])
        # The panel is written in the scheme's own colours too.
        self.type_into("Edit1", "1.96")
        self.el("Button2").click()
        self.assertEqual(self.el("Meaning").value_of_css_property("color"), "rgba(232, 232, 227, 1)")
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.querySelector('#Curve .curve-line')).stroke"), "rgb(232, 232, 227)")
        d.execute_script("document.getElementById('Meaning').scrollIntoView()")
        pathlib.Path(ARGS.screenshots, "panel-dark.png").write_bytes(d.get_screenshot_as_png())
        # The closed notice is written in the scheme's own text colour.
        self.el("Button1").click()
        self.assertEqual(self.el("Closed").value_of_css_property("color"), "rgba(232, 232, 227, 1)")


class Lighthouse(unittest.TestCase):
    """Lighthouse on its mobile and its desktop profile over http.
    Performance is printed, not judged (it measures time on a shared
    machine); every other audit that counts towards a score must pass, but
    for the ones listed here. The desktop profile draws the window at its own
    size, with its small radio buttons; the mobile one draws the column."""

    KNOWN = set()

    def scores(self, profile_flags):
        tools = pathlib.Path(ARGS.node_tools).resolve()
        name = "desktop" if profile_flags else "mobile"
        out = pathlib.Path(ARGS.screenshots).resolve() / f"lighthouse-{name}.json"
        profile = tempfile.mkdtemp(prefix="normcalc-lighthouse-")
        server, origin = serve_site()
        try:
            flags = ("--headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                     "--disable-background-networking --disable-component-update --disable-sync "
                     f"--user-data-dir={profile}")
            subprocess.run(
                ["node", str(tools / "node_modules/lighthouse/cli/index.js"), f"{origin}/index.html",
                 *profile_flags, f"--chrome-flags={flags}", "--output=json", f"--output-path={out}",
                 "--quiet"],
                env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"},
                check=True, timeout=600)
        finally:
            server.shutdown()
            server.server_close()
            shutil.rmtree(profile, ignore_errors=True)
        report = json.loads(out.read_text())
        scores = {key: round(category["score"] * 100) for key, category in report["categories"].items()}
        print(f"\nweb: Lighthouse ({name}) {scores}", file=sys.stderr)
        failing = set()
        for key, category in report["categories"].items():
            for ref in category["auditRefs"]:
                audit = report["audits"][ref["id"]]
                if key != "performance" and ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                    failing.add(ref["id"])
        return failing

    def test_scores_on_the_mobile_and_the_desktop_profile(self):
        for name, profile_flags in (("mobile", []), ("desktop", ["--preset=desktop"])):
            with self.subTest(profile=name):
                self.assertEqual(self.scores(profile_flags) - self.KNOWN, set())

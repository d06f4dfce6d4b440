#!/usr/bin/python3
"""The calculator's web page in headless Chromium, driven as a user drives it.

    page_test.py --site build/web/site --cli build/asan/cli/normcalc-cli

Every control is found by its id; clicks and keys go through WebDriver. The
expected answers are the design's check values and, for a batch of random
texts, what the x86-64 normcalc-cli prints for the same texts.
"""
import argparse
import decimal
import functools
import http.server
import json
import os
import pathlib
import random
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None  # set in main()

OVERFLOW = "浮動小数点数のオーバーフロー."
INVALID_OP = "不正な浮動小数点数演算命令."


# A phone as Chromium emulates one: 360 x 740 CSS pixels at 3 device pixels
# each, with touch.
PHONE = {
    "deviceMetrics": {"width": 360, "height": 740, "pixelRatio": 3.0, "touch": True},
    "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 "
    "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
}


def start_browser(language="en-US", mobile=None, window_size="600,400", network_log=False):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in (
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--hide-scrollbars",
        f"--lang={language}",
        f"--window-size={window_size}",
    ):
        options.add_argument(flag)
    if mobile:
        options.add_experimental_option("mobileEmulation", mobile)
    if network_log:
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    profile = tempfile.mkdtemp(prefix="normcalc-chromium-")
    options.add_argument(f"--user-data-dir={profile}")
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(30)
    driver.profile_dir = profile
    return driver


def stop_browser(driver):
    driver.quit()
    shutil.rmtree(driver.profile_dir, ignore_errors=True)


def page_url():
    return (pathlib.Path(ARGS.site) / "index.html").resolve().as_uri()


def wait_ready(driver):
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script(
            "return document.getElementById('Form1Client').classList.contains('ready')"
        )
    )


def open_page(driver, url=None):
    driver.get(url or page_url())
    wait_ready(driver)


def png_pixels(png):
    """The rows of (r, g, b) pixels of an 8-bit, non-interlaced RGB or RGBA PNG,
    as Chromium's screenshots are."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks, header = 8, [], None
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        kind, body = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    previous = bytearray(stride)
    rows = []
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, step)])
        previous = line
    return rows


def count_colour(rows, colour, outside=None):
    """How many pixels have the colour, leaving out the CSS-pixel rectangle
    `outside` (a WebDriver rect) when given; screenshots here are at one
    device pixel per CSS pixel."""
    count = 0
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel == colour and not (
                outside
                and outside["x"] <= x < outside["x"] + outside["width"]
                and outside["y"] <= y < outside["y"] + outside["height"]
            ):
                count += 1
    return count


# The window's face colour (#ece9d8): wherever the window is drawn, there is
# much of it; the page around the window has none.
WINDOW_FACE = (0xEC, 0xE9, 0xD8)


def native_cli(command, texts):
    """What the x86-64 build prints for each text, one line each."""
    result = subprocess.run(
        [ARGS.cli, command],
        input="".join(text + "\n" for text in texts).encode(),
        capture_output=True,
        check=False,
    )
    lines = result.stdout.decode().split("\n")[:-1]
    if len(lines) != len(texts):
        raise AssertionError(f"normcalc-cli {command} printed {len(lines)} lines for {len(texts)}")
    return lines


def cli_answer(arguments, text):
    """What normcalc-cli prints for one text, and whether it says on standard
    error that the table's answer there is from beyond the table or holds
    fewer than three correct digits."""
    result = subprocess.run([ARGS.cli, *arguments, text], capture_output=True, check=True)
    return result.stdout.decode().strip(), "fewer than three correct" in result.stderr.decode()


def close_to(text, expected, relative):
    """Whether a written number lies within a relative distance of another."""
    value, other = float(text), float(expected)
    return abs(value - other) <= relative * max(abs(other), 1e-300)


# The panel's readings as drawn: one row per reading, its name, the table's
# figure, the true one and the note.
READINGS = """
    return Array.from(document.querySelectorAll('#Readings > li')).map((row) => ({
      name: row.querySelector('.reading-name').textContent,
      table: row.querySelector('.figure-table').textContent,
      exact: row.querySelector('.figure-exact').textContent,
      note: row.querySelector('.reading-note') ? row.querySelector('.reading-note').textContent : ''}));"""


class PageCase(unittest.TestCase):
    language = "en-US"
    mobile = None

    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser(cls.language, cls.mobile)

    @classmethod
    def tearDownClass(cls):
        stop_browser(cls.driver)

    def setUp(self):
        open_page(self.driver)

    def el(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def active_id(self):
        return self.driver.execute_script("return document.activeElement.id")

    def select_mode(self, index):
        # A click on the item's text, as a user picks it.
        self.driver.find_element(By.CSS_SELECTOR, f"label[for='RadioGroup1_{index}']").click()

    def value(self, element_id):
        return self.el(element_id).get_property("value")

    def type_into(self, element_id, text):
        box = self.el(element_id)
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.DELETE)
        if text:
            box.send_keys(text)

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def error_box_open(self):
        return self.driver.execute_script("return document.getElementById('ErrorBox').open")


class StartAndLayout(PageCase):
    def test_starts_with_x_to_p_empty_boxes_and_the_focus_on_exit(self):
        d = self.driver
        self.assertEqual(d.title, "normcalc")
        self.assertEqual(self.el("Form1Caption").text, "Form1")
        self.assertTrue(self.el("RadioGroup1_0").is_selected())
        self.assertFalse(self.el("RadioGroup1_1").is_selected())
        self.assertEqual(self.value("Edit1"), "")
        self.assertEqual(self.value("Edit2"), "")
        self.assertEqual(self.active_id(), "Button1")
        # Opened from disk, the page asks for nothing it cannot have.
        self.assertEqual([e for e in d.get_log("browser") if e["level"] == "SEVERE"], [])

    def test_controls_carry_their_field_names_and_texts(self):
        d = self.driver
        self.assertEqual(self.el("Button1").text, "EXIT")
        self.assertEqual(self.el("Button2").text, "EXECUTE")
        self.assertEqual(self.el("RadioGroup1").tag_name, "fieldset")
        legend = d.find_element(By.CSS_SELECTOR, "#RadioGroup1 > legend")
        self.assertEqual(legend.text, "MODE")
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "label[for='RadioGroup1_0']").text, "X→P")
        self.assertEqual(d.find_element(By.CSS_SELECTOR, "label[for='RadioGroup1_1']").text, "P→X")
        self.assertEqual(self.el("Label2").get_attribute("for"), "Edit1")
        self.assertEqual(self.el("Label4").get_attribute("for"), "Edit2")
        self.assertEqual(self.el("Label3").text, "標準正規分布N(0,1)")  # the trailing U+3000 is blank
        self.assertEqual(self.el("Label1").text, "f(0<x<X)=P")

    def test_controls_stand_where_the_description_puts_them_for_the_measured_face(self):
        d = self.driver
        form = json.loads(self.el("FormDescription").get_attribute("textContent"))
        measured = int(self.el("Form1Client").get_attribute("data-measured-text-height"))
        self.assertGreater(measured, 0)
        designed = form["textHeight"]

        def scaled(v):  # v * measured / designed, halves away from zero
            return (2 * v * measured + designed) // (2 * designed)

        for control in form["controls"]:
            rect = d.execute_script(
                "const c = document.getElementById('Form1Client').getBoundingClientRect();"
                "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                "return [r.left - c.left, r.top - c.top, r.width, r.height,"
                " parseFloat(getComputedStyle(document.getElementById(arguments[0])).fontSize)];",
                control["name"],
            )
            left, top = scaled(control["left"]), scaled(control["top"])
            with self.subTest(control=control["name"]):
                self.assertAlmostEqual(rect[0], left, delta=0.01)
                self.assertAlmostEqual(rect[1], top, delta=0.01)
                if control["kind"] == "Label":
                    self.assertEqual(rect[4], scaled(control["fontHeight"]))
                else:
                    self.assertAlmostEqual(rect[2], scaled(control["left"] + control["width"]) - left, delta=0.01)
                    self.assertAlmostEqual(rect[3], scaled(control["top"] + control["height"]) - top, delta=0.01)
        # The whole window keeps its outer size.
        outer = self.el("Form1").rect
        self.assertEqual((outer["width"], outer["height"]), (form["width"], form["height"]))


class Commands(PageCase):
    # The design's table of commands: mode, typed text, box written, text written.
    CASES = [
        (0, "", "Edit2", "0"),
        (0, "1", "Edit2", "0.341344279839592"),
        (1, "0.475", "Edit1", "1.95997183815153"),
        (1, "0.25", "Edit1", "0.674491219192245"),
        (0, "0.000001", "Edit2", "3.98892280401339E-7"),
        (0, "-2", "Edit2", "0"),
        (1, "0.5", "Edit1", "3.98466366361372"),
        (1, "1", "Edit1", "3.98466366361372"),
        (0, "abc", "Edit2", "0"),
        (0, "+INF", "Edit2", "0.49996719678728"),
        (0, "1e400", "Edit2", "0.49996719678728"),
        (0, "-INF", "Edit2", "0"),
        (0, "0.0114", "Edit2", "0.00454737199657526"),
        (0, "0.74", "Edit2", "0.270349535532154"),
        (1, "0.0018", "Edit1", "0.00451249645189664"),
    ]

    def test_execute_writes_the_other_box_and_keeps_the_typed_text(self):
        for mode, typed, written, expected in self.CASES:
            read = "Edit1" if written == "Edit2" else "Edit2"
            with self.subTest(mode=mode, typed=typed):
                self.select_mode(mode)
                self.type_into(written, "old text")
                self.type_into(read, typed)
                self.el("Button2").click()
                self.assertEqual(self.value(written), expected)
                self.assertEqual(self.value(read), typed)
                self.assertFalse(self.error_box_open())

    def test_switching_the_mode_changes_no_box_and_execute_twice_gives_the_same_text(self):
        self.type_into("Edit1", "1")
        self.type_into("Edit2", "0.25")
        self.select_mode(1)
        self.select_mode(0)
        self.assertEqual((self.value("Edit1"), self.value("Edit2")), ("1", "0.25"))
        self.el("Button2").click()
        first = self.value("Edit2")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), first)
        self.assertEqual(first, "0.341344279839592")

    def test_answers_have_the_bits_of_the_x86_64_program(self):
        rng = random.Random(20261210)
        x_texts = [f"{rng.uniform(-0.1, 4.2):.{rng.randint(1, 17)}f}" for _ in range(150)]
        x_texts += [f"{rng.uniform(0, 10):.{rng.randint(0, 18)}f}e{rng.randint(-30, 9)}" for _ in range(50)]
        p_texts = [f"{rng.uniform(-0.01, 0.51):.{rng.randint(1, 17)}f}" for _ in range(200)]
        # Through the page's own controls and handlers, fast: the text is set,
        # EXECUTE is clicked, the other box is read.
        run = """
            const [mode, texts] = arguments;
            document.getElementById('RadioGroup1_' + mode).click();
            const from = document.getElementById(mode === 0 ? 'Edit1' : 'Edit2');
            const to = document.getElementById(mode === 0 ? 'Edit2' : 'Edit1');
            return texts.map((text) => {
              from.value = text;
              document.getElementById('Button2').click();
              return to.value;
            });"""
        self.assertEqual(self.driver.execute_script(run, 0, x_texts), native_cli("x2p", x_texts))
        self.assertEqual(self.driver.execute_script(run, 1, p_texts), native_cli("p2x", p_texts))


class ErrorBox(PageCase):
    CASES = [
        # mode, box read, text, box that would be written, message
        (0, "Edit1", "+NAN", "Edit2", INVALID_OP),
        (1, "Edit2", "2e4932", "Edit1", OVERFLOW),
    ]

    def test_a_failed_execute_shows_the_modal_box_and_leaves_the_form_as_it_was(self):
        d = self.driver
        for mode, read, text, written, message in self.CASES:
            with self.subTest(text=text):
                open_page(d)
                self.select_mode(mode)
                self.type_into(written, "keep me")
                self.type_into(read, text)
                self.el("Button2").click()

                self.assertTrue(self.error_box_open())
                self.assertTrue(d.execute_script("return document.getElementById('ErrorBox').matches(':modal')"))
                self.assertEqual(self.el("ErrorBoxCaption").text, d.title)
                self.assertEqual(self.el("ErrorBoxText").text, message)
                self.assertTrue(self.el("ErrorBoxIcon").is_displayed())
                buttons = d.find_elements(By.CSS_SELECTOR, "#ErrorBox button")
                self.assertEqual([b.text for b in buttons], ["OK"])
                self.assertEqual(self.active_id(), "ErrorBoxOK")

                # Nothing behind the box takes a click or a key.
                for target in ("Button2", "Button1", "RadioGroup1_1", written):
                    ActionChains(d).move_to_element(self.el(target)).click().perform()
                self.press("x", Keys.TAB)
                self.assertTrue(self.error_box_open())
                self.assertEqual(self.active_id(), "ErrorBoxOK")
                self.assertTrue(self.el(f"RadioGroup1_{mode}").is_selected())
                self.assertEqual(self.value(written), "keep me")
                self.assertEqual(self.value(read), text)

                self.el("ErrorBoxOK").click()
                self.assertFalse(self.error_box_open())
                self.assertEqual(self.value(written), "keep me")
                self.assertEqual(self.value(read), text)
                self.assertEqual(self.active_id(), "Button2")

                # The page works as before: a second click fails the same way,
                # and a number converts.
                self.el("Button2").click()
                self.assertEqual(self.el("ErrorBoxText").text, message)
                self.press(Keys.ENTER)
                self.assertFalse(self.error_box_open())
                self.type_into(read, "0.25" if mode else "1")
                self.el("Button2").click()
                self.assertEqual(self.value(written), "0.674491219192245" if mode else "0.341344279839592")


class Keyboard(PageCase):
    def test_tab_goes_exit_mode_x_p_execute_then_out_and_shift_tab_goes_back(self):
        form = json.loads(self.el("FormDescription").get_attribute("textContent"))
        stops = sorted((c for c in form["controls"] if c["tabOrder"] >= 0), key=lambda c: c["tabOrder"])
        # The group's stop is its selected item.
        order = [c["name"] if c["kind"] != "RadioGroup" else f"{c['name']}_0" for c in stops]
        self.assertEqual(order, ["Button1", "RadioGroup1_0", "Edit1", "Edit2", "Button2"])
        # Something to take the focus before and after the window, as the
        # rest of a page (or the browser's own bar) would.
        self.driver.execute_script(
            "for (const [id, where] of [['Before', 'beforebegin'], ['After', 'afterend']]) {"
            "  const b = document.createElement('button'); b.id = id; b.textContent = id;"
            "  document.getElementById('Form1').insertAdjacentElement(where, b); }")
        self.assertEqual(self.active_id(), order[0])
        for expected in order[1:]:
            self.press(Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        self.press(Keys.TAB)
        self.assertEqual(self.active_id(), "After")
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active_id(), order[-1])
        for expected in reversed(order[:-1]):
            self.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active_id(), "Before")
        self.select_mode(1)
        self.driver.execute_script("document.getElementById('Button1').focus()")
        self.press(Keys.TAB)
        self.assertEqual(self.active_id(), "RadioGroup1_1")

    def test_plain_enter_and_space_click_the_focused_button(self):
        self.type_into("Edit1", "1")
        self.el("Button2").click()
        for keys in ([Keys.ENTER], [Keys.SPACE]):
            with self.subTest(keys=keys):
                self.type_into("Edit2", "")
                self.driver.execute_script("document.getElementById('Button2').focus()")
                self.press(*keys)
                self.assertEqual(self.value("Edit2"), "0.341344279839592")

    def test_enter_with_a_modifier_esc_and_enter_in_a_box_or_the_group_click_nothing(self):
        self.type_into("Edit1", "1")
        cases = [
            ("Button2", Keys.SHIFT, Keys.ENTER),
            ("Button2", Keys.CONTROL, Keys.ENTER),
            ("Button2", Keys.ALT, Keys.ENTER),
            ("Button2", None, Keys.ESCAPE),
            ("Button1", None, Keys.ESCAPE),
            ("Edit1", None, Keys.ENTER),
            ("Edit2", None, Keys.ENTER),
            ("RadioGroup1_0", None, Keys.ENTER),
        ]
        for focus, modifier, key in cases:
            with self.subTest(focus=focus, modifier=modifier, key=key):
                self.type_into("Edit2", "")
                self.driver.execute_script(f"document.getElementById('{focus}').focus()")
                if modifier:
                    self.chord(modifier, key)
                else:
                    self.press(key)
                self.assertEqual(self.value("Edit2"), "")
                self.assertEqual(self.value("Edit1"), "1")
                self.assertTrue(self.el("Form1").is_displayed())
                self.assertEqual(self.active_id(), focus)

    def test_enter_at_start_clicks_exit_and_shows_the_form_closed(self):
        # A tab with history of its own may not be closed by the page.
        self.driver.execute_script("history.pushState(null, '', location.href)")
        self.press(Keys.ENTER)
        self.assertFalse(self.el("Form1").is_displayed())
        self.assertTrue(self.el("Closed").is_displayed())
        self.assertEqual(self.active_id(), "Reopen")
        self.press(Keys.ENTER)  # open a new form
        self.assertTrue(self.el("Form1").is_displayed())
        self.assertEqual(self.active_id(), "Button1")
        self.assertEqual((self.value("Edit1"), self.value("Edit2")), ("", ""))
        self.assertTrue(self.el("RadioGroup1_0").is_selected())

    def test_exit_closes_a_tab_that_a_script_opened(self):
        d = self.driver
        first = d.current_window_handle
        d.execute_script("window.open(arguments[0], 'calculator')", page_url())
        WebDriverWait(d, 10).until(lambda d: len(d.window_handles) == 2)
        d.switch_to.window([h for h in d.window_handles if h != first][0])
        wait_ready(d)
        self.el("Button1").click()
        WebDriverWait(d, 10).until(lambda d: len(d.window_handles) == 1)
        d.switch_to.window(first)

    def test_the_decimal_mark_follows_a_language_change(self):
        d = self.driver
        self.type_into("Edit1", "1")
        d.execute_script(
            "Object.defineProperty(navigator, 'languages', {get: () => ['de-DE'], configurable: true});"
            "window.dispatchEvent(new Event('languagechange'));"
        )
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "0,341344279839592")


class Closing(PageCase):
    CONTROLS = ["Form1", "Button1", "Button2", "Edit1", "Edit2", "RadioGroup1_0", "RadioGroup1_1", "Label3"]

    def test_exit_takes_the_window_off_the_screen_and_offers_to_open_it_again(self):
        d = self.driver
        d.execute_script("history.pushState(null, '', location.href)")
        face_before = count_colour(png_pixels(d.get_screenshot_as_png()), WINDOW_FACE)
        self.assertGreater(face_before, 20000)  # the 397 x 231 window, mostly face
        execute_at = self.el("Button2").rect
        self.el("Button1").click()

        for element_id in self.CONTROLS:
            with self.subTest(element=element_id):
                self.assertFalse(self.el(element_id).is_displayed())
        notice = self.el("Closed")
        self.assertTrue(notice.is_displayed())
        # The notice's own button is drawn in the face colour; nothing else is.
        shot = d.get_screenshot_as_png()
        pathlib.Path(ARGS.screenshots, "closed.png").write_bytes(shot)
        self.assertEqual(count_colour(png_pixels(shot), WINDOW_FACE, outside=notice.rect), 0)
        self.assertIn("normcalc is closed", notice.text)
        # Where EXECUTE stood, the page answers nothing.
        hit = d.execute_script(
            "const e = document.elementFromPoint(arguments[0], arguments[1]);"
            "return e ? e.closest('#Form1') !== null : false",
            execute_at["x"] + execute_at["width"] / 2, execute_at["y"] + execute_at["height"] / 2)
        self.assertFalse(hit)

        self.el("Reopen").click()
        self.assertTrue(self.el("Form1").is_displayed())
        self.assertFalse(notice.is_displayed())
        self.assertGreater(count_colour(png_pixels(d.get_screenshot_as_png()), WINDOW_FACE), 20000)


class SafeAndPlain(PageCase):
    # Every violation of the page's policy, from the first line of the page on.
    RECORD_VIOLATIONS = """
        window.policyViolations = [];
        document.addEventListener('securitypolicyviolation',
            (e) => window.policyViolations.push(e.violatedDirective + ' ' + e.blockedURI));"""

    def setUp(self):
        self.scripts = []

    def tearDown(self):
        for identifier in self.scripts:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})

    def before_the_page(self, source):
        result = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
        self.scripts.append(result["identifier"])

    def test_the_policy_forbids_eval_and_other_origins_and_the_page_keeps_it(self):
        d = self.driver
        self.before_the_page(self.RECORD_VIOLATIONS)
        open_page(d)
        policy = d.find_element(By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]').get_attribute("content")
        directives = dict(part.strip().split(" ", 1) for part in policy.split(";"))
        self.assertEqual(directives["default-src"], "'none'")
        self.assertNotIn("unsafe-eval", directives["script-src"].replace("'wasm-unsafe-eval'", ""))
        self.assertNotIn("unsafe-inline", policy)
        self.assertNotRegex(policy, r"https?:|\*")
        # The calculator runs under it...
        self.type_into("Edit1", "1")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "0.341344279839592")
        self.assertEqual(d.execute_script("return window.policyViolations"), [])
        # ...and it stops what it forbids: a script put into the page, and a
        # request to another origin. (Eval cannot be tried from here: the
        # driver's own scripts are not bound by the page's policy.)
        d.execute_script(
            "const script = document.createElement('script');"
            "script.textContent = 'window.injected = true';"
            "const image = document.createElement('img');"
            "image.src = 'http://127.0.0.2:9/x';"
            "document.body.append(script, image);")
        WebDriverWait(d, 10).until(lambda d: len(d.execute_script("return window.policyViolations")) == 2)
        self.assertEqual(sorted(d.execute_script("return window.policyViolations")),
                         ["img-src http://127.0.0.2:9/x", "script-src-elem inline"])
        self.assertIsNone(d.execute_script("return window.injected"))

    def test_with_scripts_off_the_page_says_what_it_needs(self):
        self.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
        self.driver.get(page_url())
        notice = self.driver.find_element(By.CSS_SELECTOR, "noscript p")
        self.assertTrue(notice.is_displayed())
        self.assertIn("turn JavaScript on", notice.text)
        self.assertFalse(self.el("Form1").is_displayed())

    def test_without_webassembly_or_decompression_the_page_says_so(self):
        for name in ("DecompressionStream", "WebAssembly"):
            with self.subTest(missing=name):
                self.before_the_page(f"delete window.{name};")
                self.driver.get(page_url())
                notice = WebDriverWait(self.driver, 20).until(
                    lambda d: d.find_element(By.ID, "CannotRun") if d.find_element(By.ID, "CannotRun").is_displayed() else None)
                self.assertIn(f"normcalc cannot start: this browser lacks {name}.", notice.text)
                self.assertEqual(notice.get_attribute("role"), "alert")
                self.assertFalse(self.el("Form1").is_displayed())
                self.tearDown()
                self.scripts = []

    def test_a_box_holds_at_most_32767_characters_of_a_paste(self):
        open_page(self.driver)
        for box in ("Edit1", "Edit2"):
            with self.subTest(box=box):
                self.el(box).click()
                self.driver.execute_cdp_cmd("Input.insertText", {"text": "1" + "0" * 1_000_000})
                self.assertEqual(self.driver.execute_script(f"return document.getElementById('{box}').value.length"), 32767)
        # The page goes on and reads what the box kept as the desktop program does.
        self.select_mode(0)
        self.el("Button2").click()
        self.assertFalse(self.error_box_open())
        self.assertEqual(self.value("Edit2"), native_cli("x2p", ["1" + "0" * 32766])[0])

    def test_a_box_that_execute_reads_keeps_its_text_exactly(self):
        open_page(self.driver)
        # A lone surrogate of either half, and a pair, after the number; as
        # UTF-16 code units, which the driver passes on unchanged.
        read_units = ("const v = document.getElementById('Edit1').value;"
                      "return Array.from({length: v.length}, (_, i) => v.charCodeAt(i));")
        for typed in ([0x31, 0xDC00], [0x31, 0xD800], [0x31, 0xD83D, 0xDE00]):
            with self.subTest(typed=[hex(u) for u in typed]):
                self.driver.execute_script(
                    "document.getElementById('Edit1').value = String.fromCharCode(...arguments[0])", typed)
                self.el("Button2").click()
                self.assertEqual(self.driver.execute_script(read_units), typed)
                self.assertEqual(self.value("Edit2"), "0.341344279839592")


class Phone(PageCase):
    mobile = PHONE
    # The controls in the order the window is read, row by row; one column
    # on a phone shows them in this order from top to bottom.
    READING_ORDER = ["Label3", "Button1", "Button2", "RadioGroup1", "Label1", "Edit1", "Edit2"]
    TARGETS = ["CloseBox", "Button1", "Button2", "Edit1", "Edit2", "RadioGroup1_0_item", "RadioGroup1_1_item"]

    def viewport(self, width, height=740):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})

    def tearDown(self):
        self.viewport(360)

    def sideways_overflow(self):
        return self.driver.execute_script(
            "return document.documentElement.scrollWidth - document.documentElement.clientWidth")

    def test_one_column_for_touch_with_no_sideways_scrolling(self):
        d = self.driver
        self.assertEqual(d.execute_script("return [innerWidth, devicePixelRatio]"), [360, 3])
        self.assertEqual(self.sideways_overflow(), 0)
        tops = [self.el(name).rect["y"] for name in self.READING_ORDER]
        self.assertEqual(tops, sorted(tops))
        self.assertEqual(len(set(tops)), len(tops), "one control a row")
        for name in self.TARGETS:
            rect = self.el(name).rect
            with self.subTest(target=name):
                self.assertGreaterEqual(min(rect["width"], rect["height"]), 24)
        # A radio item is a target as a whole: a tap on its text selects it.
        self.el("RadioGroup1_1_item").click()
        self.assertTrue(self.el("RadioGroup1_1").is_selected())
        for box in ("Edit1", "Edit2"):
            with self.subTest(box=box):
                self.assertEqual(self.el(box).get_attribute("inputmode"), "decimal")
                self.assertGreaterEqual(float(self.el(box).value_of_css_property("font-size")[:-2]), 16)
        for width in (320, 390):
            with self.subTest(width=width):
                self.viewport(width, 844)
                self.assertEqual(self.sideways_overflow(), 0)
                self.assertLessEqual(self.el("Form1").rect["width"], width)

    def test_the_panel_fits_without_sideways_scrolling(self):
        d = self.driver
        for width in (360, 320):
            for mode, text in ((0, "5" + "x" * 200), (1, "0.7"), (0, "-1.96")):
                with self.subTest(width=width, text=text[:8]):
                    self.viewport(width)
                    self.select_mode(mode)
                    self.type_into("Edit1" if mode == 0 else "Edit2", text)
                    self.el("Button2").click()
                    self.assertEqual(self.sideways_overflow(), 0)
                    panel = self.el("Meaning").rect
                    self.assertLessEqual(panel["x"] + panel["width"], width)
                    self.assertGreaterEqual(min(self.el("CopyAnswer").rect["height"],
                                                self.el("CopyAnswer").rect["width"]), 24)
        self.viewport(360)
        self.type_into("Edit1", "1.96")
        self.select_mode(0)
        self.el("Button2").click()
        d.execute_script("document.getElementById('Meaning').scrollIntoView()")
        pathlib.Path(ARGS.screenshots, "phone-panel.png").write_bytes(d.get_screenshot_as_png())

    def test_the_p_box_shows_its_whole_answer_and_the_page_computes(self):
        self.type_into("Edit1", "0.000001")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "3.98892280401339E-7")
        widths = self.driver.execute_script(
            "const box = document.getElementById('Edit2'); return [box.scrollWidth, box.clientWidth]")
        self.assertLessEqual(widths[0], widths[1])
        pathlib.Path(ARGS.screenshots, "phone.png").write_bytes(self.driver.get_screenshot_as_png())


class FingerOrMouse(unittest.TestCase):
    """Which layout a user meets: under a finger the one column at any width,
    with a mouse the window's own wherever it fits."""

    # A phone of Lighthouse's size, 412 x 915 CSS pixels, with touch: the
    # window would fit it.
    TOUCH = {**PHONE, "deviceMetrics": {"width": 412, "height": 915, "pixelRatio": 2.625, "touch": True}}
    # What a finger must be able to hit, and the controls in reading order.
    TARGETS = ["RadioGroup1_0_item", "RadioGroup1_1_item", "Button1", "Button2", "Edit1", "Edit2"]
    READING_ORDER = Phone.READING_ORDER

    def setUp(self):
        self.drivers = {"touch": start_browser(mobile=self.TOUCH), "mouse": start_browser()}

    def tearDown(self):
        for driver in self.drivers.values():
            stop_browser(driver)

    def meet(self, pointer, width, height):
        """The page as the user with that pointer sees it on that screen."""
        d = self.drivers[pointer]
        # Loaded first: chromedriver puts its phone's size back on every load.
        open_page(d)
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 2.625 if pointer == "touch" else 1,
            "mobile": pointer == "touch"})
        return d

    def test_a_finger_gets_one_column_at_any_width_a_mouse_the_window_where_it_fits(self):
        form = json.loads(self.meet("mouse", 1280, 800).find_element(
            By.ID, "FormDescription").get_attribute("textContent"))
        window = form["width"]
        # (pointer, viewport width, height, one column)
        cases = [
            ("touch", 412, 915, True),  # the window fits, but its radio buttons are 13 pixels
            ("touch", 820, 1180, True),  # a tablet
            ("touch", 1180, 820, True),  # the same, held sideways
            ("mouse", 412, 915, False),
            ("mouse", window, 740, False),
            ("mouse", window - 1, 740, True),
            ("mouse", 1280, 800, False),
        ]
        for pointer, width, height, one_column in cases:
            with self.subTest(pointer=pointer, width=width):
                d = self.meet(pointer, width, height)
                self.assertEqual(d.execute_script("return innerWidth"), width)
                self.assertEqual(
                    d.execute_script("return document.documentElement.scrollWidth - innerWidth"), 0)
                rect = d.find_element(By.ID, "Form1").rect
                if not one_column:
                    self.assertEqual((rect["width"], rect["height"]), (window, form["height"]))
                    self.assertEqual(
                        d.find_element(By.ID, "Edit1").value_of_css_property("position"), "absolute")
                    continue
                # On a phone the column fills the screen; on a tablet it stays
                # a window no wider than a phone held sideways.
                self.assertLessEqual(rect["width"], min(width, 480))
                tops = [d.find_element(By.ID, name).rect["y"] for name in self.READING_ORDER]
                self.assertEqual(tops, sorted(tops))
                self.assertEqual(len(set(tops)), len(tops), "one control a row")
                for name in self.TARGETS:
                    self.assertGreaterEqual(d.find_element(By.ID, name).rect["height"], 44, name)
                    self.assertLessEqual(d.find_element(By.ID, name).rect["width"], rect["width"], name)
                for name in ("RadioGroup1_0", "RadioGroup1_1"):
                    self.assertGreaterEqual(d.find_element(By.ID, name).rect["width"], 20, name)
                # A tap on the text of the other item picks it.
                d.find_element(By.ID, "RadioGroup1_1_item").click()
                self.assertTrue(d.find_element(By.ID, "RadioGroup1_1").is_selected())
            if pointer == "touch":
                pathlib.Path(ARGS.screenshots, f"touch-{width}x{height}.png").write_bytes(
                    d.get_screenshot_as_png())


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

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.axe = (pathlib.Path(ARGS.node_tools) / "node_modules/axe-core/axe.min.js").read_text()

    def violations(self, state):
        d = self.driver
        d.execute_script(self.axe)
        found = d.execute_async_script(
            "const done = arguments[0];"
            "axe.run(document).then((r) => done(r.violations.map((v) => ({id: v.id, impact: v.impact,"
            " nodes: v.nodes.map((n) => n.target.join(' '))}))), (e) => done(String(e)));")
        self.assertIsInstance(found, list, found)
        pathlib.Path(ARGS.screenshots, f"axe-{state}.json").write_text(json.dumps(found, indent=1))
        return [v for v in found if v["impact"] in ("serious", "critical")]

    def test_fresh_answered_error_and_closed(self):
        d = self.driver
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
        d.execute_script("history.pushState(null, '', location.href)")
        self.el("Button1").click()
        self.assertTrue(self.el("Closed").is_displayed())
        self.assertFalse(self.el("Meaning").is_displayed())
        self.assertEqual(self.violations("closed"), [])


class PhoneAccessibility(Accessibility):
    mobile = PHONE

    def test_fresh_answered_error_and_closed(self):
        self.assertEqual(self.driver.execute_script("return innerWidth"), 360)
        super().test_fresh_answered_error_and_closed()


class Links(PageCase):
    def setUp(self):
        pass

    def test_a_link_fills_the_box_selects_the_mode_and_presses_execute(self):
        d = self.driver
        # 5 is beyond the table's last row; "1.96abc" reads as 1.96.
        cases = [("x", "1.96"), ("p", "0.475"), ("x", "5"), ("p", "0.25"), ("x", "1.96abc")]
        expected = {
            "x": native_cli("x2p", [v for k, v in cases if k == "x"]),
            "p": native_cli("p2x", [v for k, v in cases if k == "p"]),
        }
        for key, text in cases:
            with self.subTest(link=f"#{key}={text}"):
                d.get("about:blank")  # a new load, not a change of the hash
                open_page(d, f"{page_url()}#{key}={text}")
                read, written, mode = ("Edit1", "Edit2", 0) if key == "x" else ("Edit2", "Edit1", 1)
                self.assertTrue(self.el(f"RadioGroup1_{mode}").is_selected())
                self.assertEqual(self.value(read), text)
                self.assertEqual(self.value(written), expected[key].pop(0))
                self.assertEqual(self.active_id(), "Button2")

    def test_a_new_link_in_the_same_page_and_percent_encoded_text(self):
        d = self.driver
        open_page(d)
        d.execute_script("location.hash = arguments[0]", "#p=0%2E475")
        WebDriverWait(d, 5).until(lambda d: self.value("Edit1") == "1.95997183815153")
        self.assertEqual(self.value("Edit2"), "0.475")
        self.assertTrue(self.el("RadioGroup1_1").is_selected())
        # A link that fails shows the error box, as EXECUTE does.
        d.execute_script("location.hash = '#x=%2BNAN'")
        WebDriverWait(d, 5).until(lambda d: self.error_box_open())
        self.assertEqual(self.el("ErrorBoxText").text, INVALID_OP)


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
                table, doubtful = cli_answer([command], x_text)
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
                _, doubtful = cli_answer(["isf"], tail_text)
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
            (0, "1,5", ["Read as 1; the rest, “,5”, was ignored. The calculator's decimal point is “.” in every language."]),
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
        root = (pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt").read_text()
        version = re.search(r"project\(normcalc VERSION ([0-9.]+)", root).group(1)
        self.assertIn(f"normcalc {version}.", self.driver.find_element(By.CSS_SELECTOR, "footer").text)


class GermanLocale(PageCase):
    language = "de-DE"

    def test_results_are_written_with_the_browsers_decimal_comma(self):
        self.assertEqual(self.driver.execute_script("return navigator.language"), "de-DE")
        self.type_into("Edit1", "1")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit2"), "0,341344279839592")
        self.select_mode(1)
        self.type_into("Edit2", "0.475")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), "1,95997183815153")
        # Read back, a written number stops at the comma: "0,475" reads as 0.
        self.type_into("Edit2", "0,475")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), "0")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requested = []

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        QuietHandler.requested.append(self.path)


class FromALocalServer(PageCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=str(pathlib.Path(ARGS.site).resolve()))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.origin = f"http://127.0.0.1:{cls.server.server_address[1]}"
        cls.driver = start_browser(cls.language, network_log=True)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        QuietHandler.requested.clear()
        self.driver.get_log("performance")  # what earlier tests asked for
        open_page(self.driver, f"{self.origin}/index.html")

    def requested_urls(self):
        """Every URL the browser asked for on behalf of the page since the
        last call, from its log (the browser's own pages are left out)."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                if params.get("documentURL", "").startswith(f"{self.origin}/"):
                    urls.append(params["request"]["url"])
        return urls

    def test_the_page_works_served_and_loads_nothing_but_itself(self):
        self.assertEqual(self.active_id(), "Button1")
        self.select_mode(1)
        self.type_into("Edit2", "0.475")
        self.el("Button2").click()
        self.assertEqual(self.value("Edit1"), "1.95997183815153")
        urls = self.requested_urls()
        self.assertIn(f"{self.origin}/index.html", urls)
        for url in urls:
            with self.subTest(url=url[:80]):
                self.assertTrue(url.startswith((f"{self.origin}/", "data:")))
        site = pathlib.Path(ARGS.site)
        for path in QuietHandler.requested:
            with self.subTest(path=path):
                served = site / path.lstrip("/")
                self.assertTrue((served / "index.html" if path.endswith("/") else served).is_file())


class Offline(PageCase):
    """Served over http, the page keeps its site: with the server gone and the
    browser offline, a reload still brings a calculator that computes."""

    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser(cls.language)

    def setUp(self):
        handler = functools.partial(QuietHandler, directory=str(pathlib.Path(ARGS.site).resolve()))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def tearDown(self):
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.server_close()

    def test_load_go_offline_reload_and_compute(self):
        d = self.driver
        origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        open_page(d, f"{origin}/index.html")
        manifest = d.find_element(By.CSS_SELECTOR, 'link[rel="manifest"]').get_attribute("href")
        self.assertEqual(manifest, f"{origin}/manifest.webmanifest")
        # The worker has kept the site and looks after the page.
        d.execute_async_script(
            "const done = arguments[0];"
            "navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller ? done()"
            " : navigator.serviceWorker.addEventListener('controllerchange', () => done()))")
        self.server.shutdown()
        self.server.server_close()
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        for url in (f"{origin}/index.html", f"{origin}/", f"{origin}/index.html?from=home"):
            with self.subTest(url=url):
                open_page(d, url)
                self.select_mode(1)
                self.type_into("Edit2", "0.475")
                self.el("Button2").click()
                self.assertEqual(self.value("Edit1"), "1.95997183815153")

    def test_the_manifest_makes_an_app_that_stands_alone(self):
        d = self.driver
        origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        open_page(d, f"{origin}/index.html")
        manifest = json.loads((pathlib.Path(ARGS.site) / "manifest.webmanifest").read_text())
        self.assertEqual((manifest["name"], manifest["display"], manifest["start_url"]), ("normcalc", "standalone", "./"))
        self.assertEqual(sorted(icon["sizes"] for icon in manifest["icons"]), ["192x192", "512x512"])
        for icon in manifest["icons"]:
            png = (pathlib.Path(ARGS.site) / icon["src"]).read_bytes()
            rows = png_pixels(png)
            self.assertEqual(f"{len(rows[0])}x{len(rows)}", icon["sizes"])
        # Chromium's own check of what "Add to home screen" needs.
        errors = d.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [])
        self.server.shutdown()


def serve_site():
    """The site over http on 127.0.0.1, on a port of its own; the caller
    shuts it down."""
    handler = functools.partial(QuietHandler, directory=str(pathlib.Path(ARGS.site).resolve()))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"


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
        d.execute_script("history.pushState(null, '', location.href)")
        self.el("Button1").click()
        self.assertEqual(self.el("Closed").value_of_css_property("color"), "rgba(232, 232, 227, 1)")


class Quick(PageCase):
    def test_size_and_time_to_ready_with_a_4x_slower_processor(self):
        site = pathlib.Path(ARGS.site)
        size = sum(f.stat().st_size for f in site.iterdir() if f.is_file())
        print(f"\nweb: the site holds {size} bytes", file=sys.stderr)
        self.assertLess(size, 300_000)
        server, origin = serve_site()
        try:
            d = self.driver
            d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
            times = []
            for _ in range(5):
                open_page(d, f"{origin}/index.html")
                times.append(d.execute_script(
                    "return performance.getEntriesByName('normcalc-ready')[0].startTime"))
            d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
        finally:
            server.shutdown()
            server.server_close()
        # Printed, not judged: the figure depends on the machine and its load.
        print(f"web: time to ready at 4x CPU slowdown, over http: median {statistics.median(times):.0f} ms "
              f"of {', '.join(f'{t:.0f}' for t in times)}", file=sys.stderr)


class Lighthouse(unittest.TestCase):
    """Lighthouse on its mobile profile over http. Performance is printed,
    not judged (it measures time on a shared machine); every other audit that
    counts towards a score must pass, but for the ones listed here."""

    KNOWN = set()

    def test_scores_on_the_mobile_profile(self):
        tools = pathlib.Path(ARGS.node_tools).resolve()
        out = pathlib.Path(ARGS.screenshots).resolve() / "lighthouse.json"
        profile = tempfile.mkdtemp(prefix="normcalc-lighthouse-")
        server, origin = serve_site()
        try:
            flags = ("--headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                     "--disable-background-networking --disable-component-update --disable-sync "
                     f"--user-data-dir={profile}")
            subprocess.run(
                ["node", str(tools / "node_modules/lighthouse/cli/index.js"), f"{origin}/index.html",
                 f"--chrome-flags={flags}", "--output=json", f"--output-path={out}", "--quiet"],
                env={**os.environ, "CHROME_PATH": "/usr/bin/chromium"},
                check=True, timeout=600)
        finally:
            server.shutdown()
            server.server_close()
            shutil.rmtree(profile, ignore_errors=True)
        report = json.loads(out.read_text())
        scores = {key: round(category["score"] * 100) for key, category in report["categories"].items()}
        print(f"\nweb: Lighthouse (mobile) {scores}", file=sys.stderr)
        failing = set()
        for key, category in report["categories"].items():
            for ref in category["auditRefs"]:
                audit = report["audits"][ref["id"]]
                if key != "performance" and ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                    failing.add(ref["id"])
        self.assertEqual(failing - self.KNOWN, set())


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--cli", required=True, help="the x86-64 normcalc-cli")
    parser.add_argument("--node-tools", required=True,
                        help="a folder whose node_modules holds axe-core and lighthouse")
    parser.add_argument("--screenshots", default=tempfile.gettempdir(),
                        help="where the screenshots the tests take are left, to be looked at")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()

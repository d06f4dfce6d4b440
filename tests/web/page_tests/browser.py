"""The shared harness of the page's browser tests: Chromium started headless
as a desktop or an emulated phone, the site opened from disk or served on
127.0.0.1, screenshots read as pixels, axe-core's rules run on a state, and
normcalc-cli asked for the expected answers."""
import argparse
import functools
import http.server
import json
import pathlib
import shutil
import subprocess
import tempfile
import threading
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# The command line's answers (--site, --cli, --node-tools, --screenshots),
# filled in by __main__ before any test runs.
ARGS = argparse.Namespace()

# The repository's root.
ROOT = pathlib.Path(__file__).resolve().parents[3]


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
    as Chromium's screenshots are, or of one with an 8-bit palette."""
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks, header, palette = 8, [], None, None
    while pos < len(png):
        length = int.from_bytes(png[pos:pos + 4], "big")
        kind, body = png[pos + 4:pos + 8], png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    if depth != 8 or colour not in (2, 3, 6) or interlace:
        raise ValueError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    step = {2: 3, 3: 1, 6: 4}[colour]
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
        if colour == 3:
            rows.append([palette[index] for index in line])
        else:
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


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    requested = []

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        QuietHandler.requested.append(self.path)


def serve_site():
    """The site over http on 127.0.0.1, on a port of its own; the caller
    shuts it down."""
    handler = functools.partial(QuietHandler, directory=str(pathlib.Path(ARGS.site).resolve()))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}"


@functools.cache
def axe_source():
    return (pathlib.Path(ARGS.node_tools) / "node_modules/axe-core/axe.min.js").read_text()


def serious_violations(driver, state):
    """axe-core's rules on the page as it stands: every violation is left
    in axe-<state>.json beside the screenshots, the serious and critical
    ones are returned. The rule on the size of what a pointer aims at is off
    by default in axe-core and on in Lighthouse; it is on here."""
    driver.execute_script(axe_source())
    found = driver.execute_async_script(
        "const done = arguments[0];"
        "axe.run(document, {rules: {'target-size': {enabled: true}}}).then((r) => done(r.violations.map((v) => ({id: v.id, impact: v.impact,"
        " nodes: v.nodes.map((n) => n.target.join(' '))}))), (e) => done(String(e)));")
    if not isinstance(found, list):
        raise AssertionError(f"axe-core failed: {found}")
    pathlib.Path(ARGS.screenshots, f"axe-{state}.json").write_text(json.dumps(found, indent=1))
    return [v for v in found if v["impact"] in ("serious", "critical")]

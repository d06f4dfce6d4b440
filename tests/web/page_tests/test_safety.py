"""The page's policy, what it says when it cannot run, and texts it must keep
exactly."""
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from .browser import PageCase, native_cli, open_page, page_url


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
